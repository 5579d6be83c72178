#pragma once
// Save files holding exactly the records a test chose: a fixed part without
// blocks, then the records.

#include "history/history_record.h"
#include "history/save_layout.h"
#include "support/temp_dir.h"

#include <string>
#include <vector>

namespace senki::testing {

// The records as a save's history area stores them.
inline std::vector<std::uint8_t> historyAreaOf(const std::vector<HistoryRecord>& records)
{
    std::vector<std::uint8_t> area(records.size() * kRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i)
        encodeRecord(records[i], area.data() + i * kRecordSize);
    return area;
}

inline std::vector<std::uint8_t> saveFileOf(const std::vector<HistoryRecord>& records)
{
    std::vector<std::uint8_t> bytes(std::size_t(fixedPartLength(0, 0)), 0);
    const std::vector<std::uint8_t> area = historyAreaOf(records);
    bytes.insert(bytes.end(), area.begin(), area.end());
    return bytes;
}

inline void writeSave(const std::string& path, const std::vector<HistoryRecord>& records)
{
    writeBytes(path, saveFileOf(records));
}

}  // namespace senki::testing
