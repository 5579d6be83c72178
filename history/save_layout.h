#pragma once
// Where the campaign history lies inside a save file.
//
// A save file is a fixed part holding the game's own state, followed by the
// history area: one 123-byte record per half month. Only two counts of the
// fixed part matter to us, because they size two of its variable segments.

// The offsets of the counts are in history/facts.h.

#include "history/facts.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace senki {

// Offset F at which the history area begins. A count of zero or less adds
// nothing. Computed in 64 bits: the counts may be anything a file holds.
std::int64_t fixedPartLength(std::int32_t block544Count, std::int32_t block720Count);

// Reads a signed 32-bit little-endian integer, whatever the host's byte order
// and whatever the pointer's alignment.
std::int32_t readInt32Le(const std::uint8_t* bytes);

// The offset of the history area in a file of `fileLength` bytes whose first
// bytes are `head` (at least the first kCountsEnd bytes when the file has that
// many). No value when the file has no byte after its fixed part.
std::optional<std::int64_t> locateHistory(const std::uint8_t* head, std::size_t headLength, std::int64_t fileLength);

}  // namespace senki
