#pragma once
// A war as the page replays it: the owner codes of every record one after
// another, and each chart value's series, decoded from a history area by the
// store's own reading of a record.

#include "history/history_store.h"

#include <cstdint>
#include <vector>

namespace senki {

struct WarColumns {
    std::int32_t records = 0;
    std::vector<std::uint8_t> owners;  // kProvinceCount codes a record
    std::vector<std::int32_t> values;  // kSeriesCount series of `records` values, one after another
    std::int32_t trailingBytes = 0;    // of a cut record behind the last whole one
};

// The war of a store that holds a history.
WarColumns warColumns(const HistoryStore& store);

}  // namespace senki
