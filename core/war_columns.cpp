/*
 * Turns a store's history into the page's replay columns, reading each whole record with the
 * store's own readRecord and copying its owner codes and series values out.
 */
#include "core/war_columns.h"

#include <algorithm>

namespace senki {

WarColumns warColumns(const HistoryStore& store)
{
    WarColumns war;
    war.records = store.lastIndex() + 1;
    war.owners.resize(std::size_t(war.records) * kProvinceCount);
    war.values.resize(std::size_t(war.records) * kSeriesCount);
    for (std::int32_t r = 0; r < war.records; ++r) {
        const HistoryRecord record = store.readRecord(r);
        std::copy(record.ownerCodes.begin(), record.ownerCodes.end(),
                  war.owners.begin() + std::ptrdiff_t(r) * kProvinceCount);
        for (int s = 0; s < kSeriesCount; ++s)
            war.values[std::size_t(s) * std::size_t(war.records) + std::size_t(r)] = record.seriesValues[s];
    }
    war.trailingBytes = std::int32_t(store.historyData().size() % kRecordSize);
    return war;
}

}  // namespace senki
