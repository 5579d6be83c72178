#pragma once
// One half month of the campaign history, as the save file stores it.

#include "history/facts.h"

#include <array>
#include <cstdint>

namespace senki {

// The packed 123-byte record: an uninterpreted byte, three signed 32-bit
// little-endian values at offsets 1, 5 and 9, and one owner code per province
// 0..109 at offsets 13..122.
struct HistoryRecord {
    std::uint8_t leadingByte = 0;
    std::array<std::int32_t, kSeriesCount> seriesValues{};
    std::array<std::uint8_t, kProvinceCount> ownerCodes{};
};

// Decodes the kRecordSize bytes at `bytes`.
HistoryRecord decodeRecord(const std::uint8_t* bytes);

// The inverse of decodeRecord, for tools and tests that write save files.
void encodeRecord(const HistoryRecord& record, std::uint8_t* bytes);

}  // namespace senki
