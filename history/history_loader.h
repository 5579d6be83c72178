#pragma once
// Reads a save file and finds its history area, without touching any store:
// the caller replaces its store only when a history was found. Only what is
// needed is read: the counts at the start of the fixed part and the history
// area behind it.

#include "base/error.h"
#include "history/facts.h"
#include "history/history_record.h"
#include "history/save_layout.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace senki {

// The loader's message for a file that holds no history, its box's caption
// and the most records a history may hold (kNoHistoryMessage,
// kNoHistoryCaption, kMaxRecords) are in history/facts.h. A larger history
// comes from a damaged save (counts that put the fixed part's end far too
// early) rather than a game. At the limit the store holds 12.3 MB and the
// movie of the whole war runs for 14 hours; past it the viewer would hold
// ever more memory for nothing it could show.

struct SaveFileContents {
    std::int64_t fileLength = 0;
    std::int64_t historyOffset = 0;         // F; meaningful when the file is longer than its fixed part
    std::vector<std::uint8_t> historyArea;  // the bytes from F to the end of the file
    // At least one whole record follows the fixed part. A history area
    // shorter than one record holds nothing to show and counts as none.
    bool hasHistory() const { return !historyArea.empty(); }
};

// caughtHalfWritten (history/save_layout.h) of a save read again.
bool caughtHalfWritten(const SaveFileContents& reread, std::size_t shownHistoryBytes);

// Reads the counts of the fixed part only. Fails when the file cannot be
// opened or read, or is no plain file (a folder, a named pipe, a device, a
// socket), with the file's name and the reason; never waits on such a file.
Result<SaveLayout> inspectSaveFile(const std::filesystem::path& path);

// Why a history of this layout is too large to load; nothing when it is not.
Result<> checkHistorySize(const SaveLayout& layout, const std::filesystem::path& path);

// The layout and the whole history area; fails as inspectSaveFile does, and
// for a history of more than kMaxRecords records.
Result<SaveFileContents> readSaveFile(const std::filesystem::path& path);

}  // namespace senki
