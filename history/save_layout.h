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

// Where the history lies, found from the file's length and the counts of its
// fixed part; nothing of the history itself is read.
struct SaveLayout {
    std::int64_t fileLength = 0;
    std::int64_t historyOffset = 0;  // F; meaningful when the file is longer than its fixed part
    std::int64_t historyLength = 0;  // the bytes from F to the end; 0 when they hold no whole record
    std::int64_t records() const { return historyLength / kRecordSize; }
    std::int64_t trailingBytes() const { return historyLength % kRecordSize; }
    bool hasHistory() const { return historyLength > 0; }
    // More than kMaxRecords records (history/history_loader.h says why).
    bool tooLarge() const { return records() > kMaxRecords; }
};

// The layout of a file of `fileLength` bytes whose first bytes are `head`, as
// locateHistory finds it. A history area shorter than one record holds
// nothing to show, so it counts as none: a store is never left without
// record 0.
SaveLayout layoutOfSave(const std::uint8_t* head, std::size_t headLength, std::int64_t fileLength);

// Whether a save read again while the game may be writing it, its history
// area now `rereadHistoryBytes` long, was caught half written: it has no
// history, or its last record is cut where the history on screen
// (`shownHistoryBytes` long) had whole records only. A save that is simply
// shorter, or longer, is a save of its own.
bool caughtHalfWritten(std::int64_t rereadHistoryBytes, std::int64_t shownHistoryBytes);

}  // namespace senki
