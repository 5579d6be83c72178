/*
 * Marks each record of first..last as a change, an event's beginning or quiet. Each record's
 * painted provinces are compared with the record before it, and then the events' starting records
 * are laid over those marks.
 */
#include "export/record_moments.h"

#include "map/facts.h"
#include "map/war_summary.h"

#include <algorithm>

namespace senki {

std::vector<Moment> recordMoments(const HistoryStore& history, std::int32_t first, std::int32_t last,
                                  const std::vector<WarEvent>& events)
{
    // One mark per record. A range whose last comes before its first gives a size of zero and
    // returns empty.
    std::vector<Moment> moments(std::size_t(std::max(0, last - first + 1)), Moment::Quiet);
    if (moments.empty())
        return moments;
    // The first record has no record before it to compare with, so it counts as a beginning.
    moments.front() = Moment::EventBegins;
    HistoryRecord before = history.readRecord(first);
    for (std::int32_t record = first + 1; record <= last; ++record) {
        const HistoryRecord now = history.readRecord(record);
        for (int p = kFirstPaintedProvince; p <= kLastPaintedProvince; ++p)
            if (!paintAlike(before.ownerCodes[std::size_t(p)], now.ownerCodes[std::size_t(p)])) {
                moments[std::size_t(record - first)] = Moment::Change;
                break;
            }
        before = now;
    }
    // Events that begin outside the range are skipped. An event's beginning overrides a change at
    // the same record.
    for (const WarEvent& event : events)
        if (event.from >= first && event.from <= last)
            moments[std::size_t(event.from - first)] = Moment::EventBegins;
    return moments;
}

}  // namespace senki
