#pragma once
// What the window shows, held in one place: the war (its history, its
// summary and the save it was read from), the record shown or two records
// compared, how the owners are named and coloured, and what is marked on
// the map. It says when each changes; the views and the controllers listen
// to it, the timeline follows it, and the commands take it whole.

#include "export/record_comparison.h"
#include "history/history_store.h"
#include "map/owner_look.h"
#include "map/war_summary.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace senki {

// What is drawn on the map besides the owners.
struct MapMarks {
    bool changes = false;     // the provinces that changed hands at the record shown (変化を強調)
    bool frontLines = false;  // the borders between owners (前線を強調)
    bool operator==(const MapMarks&) const = default;
};

class Viewer : public QObject {
    Q_OBJECT
public:
    explicit Viewer(QObject* parent = nullptr);

    // The war shown; none until a save with a history is taken.
    bool loaded() const { return history_.loaded(); }
    const HistoryStore& history() const { return history_; }
    const WarSummary& summary() const { return summary_; }
    const QString& save() const { return save_; }
    // Shows the war of `save` at `record` (brought within its history).
    // Says warChanged, then recordChanged; a comparison has ended first.
    void takeWar(HistoryStore history, WarSummary summary, const QString& save, std::int32_t record);

    std::int32_t record() const { return record_; }
    // Shows `record` of the war, brought within its history. Says
    // recordChanged when another record is shown; showAgain() says it for
    // the same one, after what is drawn of it changed elsewhere. Either
    // ends a comparison first.
    void show(std::int32_t record);
    void showAgain();

    // Two records of the war compared, shown in place of the record until
    // a record is shown again. Says comparisonChanged as one begins, is
    // replaced or ends.
    const std::optional<RecordComparison>& comparison() const { return comparison_; }
    void compare(RecordComparison comparison);

    const OwnerLook& look() const { return look_; }
    void setLook(OwnerLook look);

    const MapMarks& marks() const { return marks_; }
    void setMarks(MapMarks marks);

signals:
    void warChanged();
    void recordChanged();
    void lookChanged();
    void marksChanged();
    void comparisonChanged();

private:
    void endComparison();

    HistoryStore history_;
    WarSummary summary_;
    QString save_;
    std::int32_t record_ = 0;
    OwnerLook look_;
    MapMarks marks_;
    std::optional<RecordComparison> comparison_;
};

}  // namespace senki
