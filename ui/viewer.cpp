/*
 * Holds the war shown, the record, the comparison, the look and the marks, and emits the matching
 * signal after each change. takeWar replaces the war and ends any comparison before it emits
 * warChanged and recordChanged, so listeners of either never see a comparison from the old war.
 */
#include "ui/viewer.h"

#include <algorithm>
#include <utility>

namespace senki {

Viewer::Viewer(QObject* parent) : QObject(parent)
{
}

void Viewer::takeWar(HistoryStore history, WarSummary summary, const QString& save, std::int32_t record)
{
    history_ = std::move(history);
    summary_ = std::move(summary);
    save_ = save;
    endComparison();
    // std::max keeps the upper bound at least 0, so clamp always gets low <= high even when
    // lastIndex is negative.
    record_ = std::clamp(record, 0, std::max(history_.lastIndex(), 0));
    emit warChanged();
    emit recordChanged();
}

void Viewer::show(std::int32_t record)
{
    if (!loaded())
        return;
    // The record under a comparison ended is shown again.
    const bool compared = comparison_.has_value();
    endComparison();
    record = std::clamp(record, 0, history_.lastIndex());
    // The only silent return is an unchanged record with no comparison ended: showing 5 while 5 is
    // shown does nothing.
    if (record == record_ && !compared)
        return;
    record_ = record;
    emit recordChanged();
}

void Viewer::showAgain()
{
    if (!loaded())
        return;
    endComparison();
    emit recordChanged();
}

void Viewer::compare(RecordComparison comparison)
{
    comparison_ = std::move(comparison);
    emit comparisonChanged();
}

void Viewer::endComparison()
{
    if (!comparison_)
        return;
    comparison_.reset();
    emit comparisonChanged();
}

void Viewer::setLook(OwnerLook look)
{
    look_ = std::move(look);
    emit lookChanged();
}

void Viewer::setMarks(MapMarks marks)
{
    if (marks == marks_)
        return;
    marks_ = marks;
    emit marksChanged();
}

}  // namespace senki
