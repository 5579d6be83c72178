/*
 * Checks one fuzz input against what the save loader promises. The bytes go into a memory file,
 * which is inspected and read through its /proc path. The layout and the contents must agree with
 * each other and with the input. When a history is found, checkStore fills a HistoryStore from it
 * and compares its records, chart values, bounds and last date with the raw bytes. The result is
 * empty when all of this holds, or else it names the first failure.
 */
#include "fuzz/loader_check.h"

#include "history/calendar.h"
#include "history/history_loader.h"
#include "history/history_store.h"
#include "history/save_layout.h"

#include <cstring>
#include <stdexcept>

#include <sys/mman.h>
#include <unistd.h>

namespace senki::fuzz {

namespace {

// A file in memory holding the input's bytes, named through /proc for the
// loader. One file serves every input: rewritten and cut to its length, it
// keeps its pages from one input to the next.
class MemoryFile {
public:
    // If memfd_create fails, fd_ is negative: the destructor skips close, and hold returns false.
    MemoryFile() : fd_(::memfd_create("save", MFD_CLOEXEC)) {}
    ~MemoryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // False when the file cannot take the bytes.
    bool hold(const std::uint8_t* data, std::size_t size) const
    {
        // Each pwrite goes to an explicit offset, and the loop runs until every byte is in, since
        // one call may write fewer bytes than asked; zero or an error ends it.
        for (std::size_t done = 0; done < size;) {
            const ssize_t written = ::pwrite(fd_, data + done, size - done, off_t(done));
            if (written <= 0)
                return false;
            done += std::size_t(written);
        }
        // Cutting to `size` drops any bytes left over from a longer earlier input, so the file is
        // exactly this input.
        return ::ftruncate(fd_, off_t(size)) == 0;
    }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

std::string checkStore(const std::vector<std::uint8_t>& area, const std::uint8_t* bytes)
{
    HistoryStore store;
    store.replace(area);
    // Only whole kRecordSize pieces count as records; trailing bytes short of a record are dropped
    // by the integer division.
    const std::int64_t records = std::int64_t(area.size()) / kRecordSize;
    if (store.lastIndex() != records - 1)
        return "the store's last index is " + std::to_string(store.lastIndex()) + " for " + std::to_string(records) +
               " records";
    // A charted record's series s sits as a little-endian int32 at byte 1 + 4*s of the record.
    for (std::int32_t i = 0; i <= store.lastChartIndex(); ++i)
        for (int s = 0; s < kSeriesCount; ++s)
            if (store.seriesTable()[s][i] != readInt32Le(bytes + std::size_t(i) * kRecordSize + 1 + 4 * s))
                return "chart value " + std::to_string(s) + " of record " + std::to_string(i) + " differs";
    const HistoryRecord last = store.readRecord(store.lastIndex());
    // The owner codes start at byte 13 of a record and run for kProvinceCount bytes.
    if (std::memcmp(last.ownerCodes.data(), bytes + std::size_t(store.lastIndex()) * kRecordSize + 13,
                    kProvinceCount) != 0)
        return "the owners of the last record differ from the file's";
    // Reading one record past the last must throw out_of_range; getting a record back is a
    // failure.
    try {
        store.readRecord(store.lastIndex() + 1);
        return "a record past the last one was read";
    } catch (const std::out_of_range&) {
    }
    // The last index's date text, parsed back, must name that same record.
    if (recordOfDateText(recordDateText(store.lastIndex())) != store.lastIndex())
        return "the last record's date does not name it";
    return {};
}

}  // namespace

std::string checkLoader(const std::uint8_t* data, std::size_t size)
{
    // Static, so one memory file serves every input of a run.
    static const MemoryFile file;
    if (!file.hold(data, size))
        return "no file in memory could hold the input";
    // Both results are taken from the same file before either one is judged.
    const Result<SaveLayout> layout = inspectSaveFile(file.path());
    const Result<SaveFileContents> contents = readSaveFile(file.path());
    if (!layout)
        return "inspecting failed: " + layout.error().message;
    if (layout->fileLength != std::int64_t(size))
        return "the file's length is " + std::to_string(layout->fileLength);
    if (!contents) {
        // A history past kMaxRecords may be refused as too large; that refusal is allowed and ends
        // the check.
        if (layout->records() > kMaxRecords && contents.error().message.find("too large") != std::string::npos)
            return {};
        return "loading failed: " + contents.error().message;
    }
    if (contents->fileLength != layout->fileLength || contents->historyOffset != layout->historyOffset ||
        contents->hasHistory() != layout->hasHistory())
        return "loading and inspecting disagree";
    const std::size_t offset = std::size_t(contents->historyOffset);
    if (!contents->hasHistory()) {
        // With no history found, the file must be too short to hold one whole record after the
        // fixed part, whose length comes from the two counts in the header; the kCountsEnd test
        // keeps those count reads inside the input.
        if (size >= std::size_t(kCountsEnd) &&
            fixedPartLength(readInt32Le(data + kBlock544CountOffset), readInt32Le(data + kBlock720CountOffset)) +
                    kRecordSize <=
                std::int64_t(size))
            return "a whole record behind the fixed part was not found";
        return {};
    }
    // The area must start no earlier than kFixedPartBase, run to the file's end, and hold at least
    // one whole record.
    if (contents->historyOffset < kFixedPartBase || offset + contents->historyArea.size() != size ||
        contents->historyArea.size() < std::size_t(kRecordSize))
        return "the history area lies outside the file's end or fixed part";
    if (std::int64_t(contents->historyArea.size()) != layout->historyLength)
        return "the history area's length differs from the layout's";
    if (std::memcmp(contents->historyArea.data(), data + offset, contents->historyArea.size()) != 0)
        return "the history area differs from the file's bytes";
    return checkStore(contents->historyArea, data + offset);
}

}  // namespace senki::fuzz
