/*
 * Converts between a record's packed bytes and HistoryRecord. decodeRecord reads the leading byte,
 * each series value through readInt32Le and the owner codes as they stand. encodeRecord writes the
 * same fields back at the same offsets, least significant byte first, so decoding what it wrote
 * gives the record again.
 */
#include "history/history_record.h"

#include "history/facts.h"
#include "history/save_layout.h"

#include <algorithm>

namespace senki {

HistoryRecord decodeRecord(const std::uint8_t* bytes)
{
    HistoryRecord record;
    record.leadingByte = bytes[0];
    for (int s = 0; s < kSeriesCount; ++s)
        record.seriesValues[s] = readInt32Le(bytes + kSeriesOffset + 4 * s);
    std::copy_n(bytes + kOwnerOffset, kProvinceCount, record.ownerCodes.begin());
    return record;
}

void encodeRecord(const HistoryRecord& record, std::uint8_t* bytes)
{
    bytes[0] = record.leadingByte;
    for (int s = 0; s < kSeriesCount; ++s) {
        // The unsigned copy makes the shifts defined for negative values and writes their
        // two's-complement bytes: -1 becomes FF FF FF FF.
        const auto value = static_cast<std::uint32_t>(record.seriesValues[s]);
        for (int b = 0; b < 4; ++b)
            bytes[kSeriesOffset + 4 * s + b] = std::uint8_t(value >> (8 * b));
    }
    std::copy(record.ownerCodes.begin(), record.ownerCodes.end(), bytes + kOwnerOffset);
}

}  // namespace senki
