#pragma once
// A short war whose changes are known by heart, for the comparison's tests.
//
// Record 0: owner 8 holds the drawn provinces, but for 40 (owner 4), 41
// (owner 200, past the palette), 50 (owner 0, painted white) and 77 (owner 13);
// the undrawn provinces belong to owners 1 and 2.
// Record 1: 40 goes to 13, 41 to 9, 60 to 22 and 90 to 200; the undrawn
// province 5 goes from 1 to 2, which is no change on the map.
// Record 2 is record 1 again.

#include "history/history_record.h"
#include "map/province_tables.h"
#include "support/save_files.h"

#include <cstdint>
#include <vector>

namespace senki::testing {

inline std::vector<HistoryRecord> knownChangesWar()
{
    HistoryRecord first;
    first.ownerCodes.fill(8);
    for (int p = 0; p < kFirstPaintedProvince; ++p)
        first.ownerCodes[std::size_t(p)] = 1;
    for (int p = kLastPaintedProvince + 1; p < kProvinceCount; ++p)
        first.ownerCodes[std::size_t(p)] = 2;
    first.ownerCodes[40] = 4;
    first.ownerCodes[41] = 200;
    first.ownerCodes[50] = 0;
    first.ownerCodes[77] = 13;

    HistoryRecord second = first;
    second.ownerCodes[40] = 13;
    second.ownerCodes[41] = 9;
    second.ownerCodes[60] = 22;
    second.ownerCodes[90] = 200;
    second.ownerCodes[5] = 2;
    return {first, second, second};
}

}  // namespace senki::testing
