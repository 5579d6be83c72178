#pragma once
// Two moments of the war side by side: what changed hands between two
// records, and the picture of it at the second one, where the provinces that
// changed hands show their owners' colours and every other province is muted.

#include "base/error.h"
#include "map/owner_comparison.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

namespace senki {

class HistoryStore;
class TerritoryPainter;

// The headings of a comparison's table of owners: the owner, its provinces
// at the earlier and the later record, what it gained and what it lost.
inline constexpr std::array<const char*, 5> kOwnerTableHeadings = {"所有者", "前", "後", "獲得", "喪失"};

struct RecordComparison {
    std::int32_t from = 0;  // may be later than `to`: the comparison then runs back in time
    std::int32_t to = 0;
    OwnerComparison holdings;
};

// Compares records `from` and `to` of `history`; fails when it does not hold both.
Result<RecordComparison> compareRecords(const HistoryStore& history, std::int32_t from, std::int32_t to);

// The two dates as the picture's corner shows them: "1940/03/上旬 → 1941/09/下旬".
QString comparisonDates(const RecordComparison& comparison);

// The map of record `to` painted by `painter`: the provinces that changed
// hands in their owners' colours, every other province muted, the two dates
// in the bottom-left corner in the movies' letters, outlined so that they
// stay readable on the muted land, all scaled by the
// whole factor `scale` with every pixel a sharp square. Needs a
// QGuiApplication (fonts).
QImage comparisonPicture(const RecordComparison& comparison, const TerritoryPainter& painter, int scale = 1);

}  // namespace senki
