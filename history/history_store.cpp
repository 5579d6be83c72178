/*
 * Holds one loaded history area. replace takes ownership of the bytes, sets the last whole
 * record's index, and then copies the series values of the first records into a fixed table for
 * the charts. readRecord decodes any whole record on demand, bounded by that index.
 */
#include "history/history_store.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace senki {

std::int32_t HistoryStore::lastChartIndex() const
{
    // A history of 300 records has lastIndex_ 299 but chart values only for 0..255. Before any
    // load this gives -1.
    return std::min(lastIndex_, kSeriesTableLength - 1);
}

HistoryRecord HistoryStore::readRecord(std::int32_t index) const
{
    if (!holdsRecord(index))
        throw std::out_of_range("record " + std::to_string(index) + " is not in the history");
    return decodeRecord(historyData_.data() + std::size_t(index) * kRecordSize);
}

void HistoryStore::replace(std::vector<std::uint8_t> historyArea)
{
    // Whole records only: 370 bytes give 3 records and lastIndex_ 2, and the 1 trailing byte stays
    // in historyData_.
    const std::size_t count = historyArea.size() / kRecordSize;
    if (count == 0)
        throw std::invalid_argument("a history area without a whole record cannot be stored");
    if (count > std::size_t(INT32_MAX))
        throw std::length_error("the history holds more records than can be indexed");
    // The data and lastIndex_ must be set before the loop, because readRecord checks each index
    // against the new lastIndex_.
    historyData_ = std::move(historyArea);
    lastIndex_ = std::int32_t(count - 1);
    for (std::int32_t i = 0; i <= lastChartIndex(); ++i) {
        const HistoryRecord record = readRecord(i);
        for (int s = 0; s < kSeriesCount; ++s)
            seriesTable_[s][i] = record.seriesValues[s];
    }
    loaded_ = true;
}

}  // namespace senki
