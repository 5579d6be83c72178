#pragma once
// The timeline under the map: a slider over the records whose keys go back
// with Left, Up and Page Up and forward with Right, Down and Page Down, the
// thin strip along it that marks each record where the map changes, darker
// where more provinces changed, and the years beneath it.

#include <QSlider>

#include <vector>

namespace senki {

class TimelineSlider : public QSlider {
    Q_OBJECT
public:
    explicit TimelineSlider(QWidget* parent = nullptr);

    // Where on the slider its values lie: value v at x = start +
    // QStyle::sliderPositionFromValue(minimum, maximum, v, span).
    struct Track {
        int start;
        int span;
    };
    Track track() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class ChangeStrip : public QWidget {
    Q_OBJECT
public:
    // The strip along `slider`, which must lie right under it at its width.
    explicit ChangeStrip(const TimelineSlider* slider, QWidget* parent = nullptr);

    // How many provinces changed at each record (from the slider's minimum).
    void setChanges(std::vector<int> changes);
    const std::vector<int>& changes() const { return changes_; }
    // The records where an event of the chronicle begins, marked along the strip's top.
    void setEventRecords(std::vector<std::int32_t> records);
    const std::vector<std::int32_t>& eventRecords() const { return events_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TimelineSlider* slider_;
    std::vector<int> changes_;
    std::vector<std::int32_t> events_;
};

class YearScale : public QWidget {
    Q_OBJECT
public:
    // The years along `slider`, which must lie right above it at its width.
    explicit YearScale(const TimelineSlider* slider, QWidget* parent = nullptr);

    // The slider's values are records from the first half month of the war;
    // each year is marked where its January begins, labelled where there is room.
    void setRecords(int records);
    // The years labelled, as painted last.
    const std::vector<int>& labelledYears() const { return labelled_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TimelineSlider* slider_;
    int records_ = 0;
    std::vector<int> labelled_;
};

}  // namespace senki
