#pragma once
// Save files holding exactly the records a test chose: a fixed part without
// blocks, then the records.

#include "history/history_record.h"
#include "history/save_layout.h"
#include "support/temp_dir.h"

#include <string>
#include <vector>

namespace senki::testing {

inline std::vector<std::uint8_t> saveFileOf(const std::vector<HistoryRecord>& records)
{
    std::vector<std::uint8_t> bytes(std::size_t(fixedPartLength(0, 0)) + records.size() * kRecordSize, 0);
    std::uint8_t* area = bytes.data() + fixedPartLength(0, 0);
    for (std::size_t i = 0; i < records.size(); ++i)
        encodeRecord(records[i], area + i * kRecordSize);
    return bytes;
}

inline void writeSave(const std::string& path, const std::vector<HistoryRecord>& records)
{
    writeBytes(path, saveFileOf(records));
}

}  // namespace senki::testing
