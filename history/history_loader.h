#pragma once
// Reads a save file and finds its history area, without touching any store:
// the caller replaces its store only when a history was found.

#include "base/error.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace senki {

// The loader's message for a file that holds no history, and its box's caption.
inline constexpr const char* kNoHistoryMessage = "このデータは対応していません";
inline constexpr const char* kNoHistoryCaption = "セーブデータエラー";

struct SaveFileContents {
    std::int64_t fileLength = 0;
    std::int64_t historyOffset = 0;         // F; meaningful when the file is longer than its fixed part
    std::vector<std::uint8_t> historyArea;  // the bytes from F to the end of the file
    // At least one whole record follows the fixed part. A history area
    // shorter than one record holds nothing to show and counts as none.
    bool hasHistory() const { return !historyArea.empty(); }
};

// Reads the counts of the fixed part and the whole history area behind it;
// the fixed part itself is skipped, not read. Fails when the file cannot be
// opened or read, with the file's name and the system's reason.
Result<SaveFileContents> readSaveFile(const std::filesystem::path& path);

}  // namespace senki
