#pragma once
// The value chart: three lines over the records from the first one up to the
// one shown, on the chart's panel colour or on a background picture stretched
// over the whole chart; a key names the lines once the player has named the
// values.

#include "history/history_store.h"

#include <QChartView>
#include <QImage>

#include <array>
#include <span>
#include <string>
#include <vector>

class QLineSeries;
class QValueAxis;

namespace senki {

// The three values of every record, one span a series.
using SeriesValues = std::array<std::span<const std::int32_t>, kSeriesCount>;

class ValueChart : public QChartView {
    Q_OBJECT
public:
    explicit ValueChart(QWidget* parent = nullptr);

    // The three lines, fed by columns 0, 1 and 2 of the table.
    QLineSeries* series(int s) const { return series_[std::size_t(s)]; }

    // The two steps of the chart refill. emptySeries removes every point.
    // fillSeries gives each series the points (i, values[s][i]) for i = 0..last
    // in one replacement and ranges the axes over them; for `last` 0 it adds
    // nothing, as the first record shows an empty chart. Filling right after
    // emptying is the fast order: the axes then change while no line is laid
    // out. A hidden chart lays out its lines only when it is shown again.
    void emptySeries();
    void fillSeries(const SeriesValues& values, int last);

    // The background becomes an independent copy of `picture`.
    void setBackgroundPicture(const QImage& picture);
    void removeBackgroundPicture();
    const QImage& backgroundPicture() const { return background_; }

    // Shown again, the chart lays out the lines it was given while hidden.
    void setVisible(bool visible) override;

    // The lines' names, in a key under the chart; no key without names.
    void setValueNames(const std::vector<std::string>& names);

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    void setAxisRange(QValueAxis* axis, double low, double high);
    void applyPoints();

    std::array<QLineSeries*, kSeriesCount> series_{};
    QValueAxis* axisX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    QImage background_;
    std::array<std::vector<std::int32_t>, kSeriesCount> values_;  // of records 0..last_
    int last_ = 0;
    bool pending_ = false;  // points given while hidden, not laid out yet
};

}  // namespace senki
