/*
 * Finds the history area of a save without reading it. fixedPartLength sizes the fixed part from
 * two counts, locateHistory reads those counts from the file's head and accepts the offset only if
 * bytes follow it, and layoutOfSave records the offset and the usable length. caughtHalfWritten
 * judges a reread save by its history length alone.
 */
#include "history/save_layout.h"

namespace senki {

std::int64_t fixedPartLength(std::int32_t block544Count, std::int32_t block720Count)
{
    // Negative counts add nothing, and 64-bit products cannot overflow: 720 × INT32_MAX is about
    // 1.5e12.
    const std::int64_t b544 = block544Count > 0 ? block544Count : 0;
    const std::int64_t b720 = block720Count > 0 ? block720Count : 0;
    return kFixedPartBase + 544 * b544 + 720 * b720;
}

std::int32_t readInt32Le(const std::uint8_t* bytes)
{
    const std::uint32_t value = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
                                std::uint32_t(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int64_t> locateHistory(const std::uint8_t* head, std::size_t headLength, std::int64_t fileLength)
{
    // Without kCountsEnd bytes in both the file and the head, no count is read and no offset is
    // given.
    if (fileLength < kCountsEnd || headLength < std::size_t(kCountsEnd))
        return std::nullopt;
    const std::int64_t f =
        fixedPartLength(readInt32Le(head + kBlock544CountOffset), readInt32Le(head + kBlock720CountOffset));
    // A file that ends exactly at its fixed part has no history.
    if (fileLength <= f)
        return std::nullopt;
    return f;
}

SaveLayout layoutOfSave(const std::uint8_t* head, std::size_t headLength, std::int64_t fileLength)
{
    SaveLayout layout;
    layout.fileLength = fileLength;
    const auto offset = locateHistory(head, headLength, fileLength);
    if (!offset)
        return layout;
    layout.historyOffset = *offset;
    // With 100 bytes after F, historyLength stays 0 and hasHistory is false even though
    // historyOffset is set. With 250 bytes there are 2 records and 4 trailing bytes.
    if (fileLength - *offset >= kRecordSize)
        layout.historyLength = fileLength - *offset;
    return layout;
}

bool caughtHalfWritten(std::int64_t rereadHistoryBytes, std::int64_t shownHistoryBytes)
{
    const bool cut = rereadHistoryBytes % kRecordSize != 0;
    // A reread of 250 bytes (cut) over 246 shown (whole) is half written. The same reread over 247
    // shown is a save of its own, and a reread of 0 bytes always counts as half written.
    return rereadHistoryBytes == 0 || (cut && shownHistoryBytes % kRecordSize == 0);
}

}  // namespace senki
