// The loader against files of any shape: random counts and lengths around the
// fixed part, extreme counts, and a file of several gigabytes. Run under the
// sanitizers, an out-of-bounds read here fails the build's test run.

#include "history/history_loader.h"
#include "history/history_record.h"
#include "history/history_store.h"
#include "history/save_layout.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace senki {
namespace {

std::vector<std::uint8_t> headWithCounts(std::int32_t block720, std::int32_t block544, std::size_t length)
{
    std::vector<std::uint8_t> bytes(length, 0x3C);
    auto put = [&](std::size_t offset, std::int32_t value) {
        for (int b = 0; b < 4 && offset + b < length; ++b)
            bytes[offset + b] = std::uint8_t(std::uint32_t(value) >> (8 * b));
    };
    put(376, block720);
    put(380, block544);
    return bytes;
}

TEST(LoaderRobustnessTest, RandomFilesGiveAConsistentResult)
{
    testing::TempDir dir;
    std::mt19937_64 random(20261211);
    const std::int32_t interesting[] = {0, 1, 2, -1, INT32_MIN, INT32_MAX, 0x7fff, 3};
    for (int round = 0; round < 200; ++round) {
        const std::int32_t b720 = interesting[random() % 8];
        const std::int32_t b544 = interesting[random() % 8];
        const std::int64_t f = fixedPartLength(b544, b720);
        std::int64_t length;
        switch (random() % 3) {
        case 0: length = std::int64_t(random() % 1000); break;            // too short for anything
        case 1: length = f + std::int64_t(random() % 1000) - 500; break;  // around F
        default: length = f + 123 * std::int64_t(random() % 40) + std::int64_t(random() % 123); break;
        }
        if (length < 0 || length > 4'000'000)
            length = std::int64_t(random() % 1000);
        const std::string path = dir.file("random.sav");
        testing::writeBytes(path, headWithCounts(b720, b544, std::size_t(length)));

        const Result<SaveFileContents> contents = readSaveFile(path);
        SCOPED_TRACE("round " + std::to_string(round) + " length " + std::to_string(length));
        ASSERT_TRUE(contents) << contents.error().message;
        const bool hasRecord = length >= kCountsEnd && length - f >= kRecordSize;
        ASSERT_EQ(contents->hasHistory(), hasRecord);
        if (!hasRecord)
            continue;
        ASSERT_EQ(std::int64_t(contents->historyArea.size()), length - f);
        HistoryStore store;
        store.replace(contents->historyArea);
        EXPECT_EQ(store.lastIndex(), (length - f) / kRecordSize - 1);
        EXPECT_NO_THROW(store.readRecord(store.lastIndex()));
    }
}

// A sparse file of 3 GiB whose counts put the history area in its last
// kilobytes: offsets beyond 32 bits, and only the history is read.
TEST(LoaderRobustnessTest, HistoryBehindAFixedPartOfSeveralGigabytes)
{
    testing::TempDir dir;
    const std::string path = dir.file("huge.sav");
    const std::int32_t b720 = 4'400'000;  // 3.17 GB of 720-byte blocks
    const std::int64_t f = fixedPartLength(0, b720);
    const std::int64_t length = f + 5 * kRecordSize + 9;
    testing::writeBytes(path, headWithCounts(b720, 0, kCountsEnd));
    {
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t(length)), 0);
        std::uint8_t record[kRecordSize] = {};
        record[1] = 42;
        ASSERT_EQ(::pwrite(fd, record, sizeof record, off_t(f + 4 * kRecordSize)), ssize_t(sizeof record));
        ::close(fd);
    }
    const Result<SaveFileContents> contents = readSaveFile(path);
    ASSERT_TRUE(contents) << contents.error().message;
    EXPECT_EQ(contents->historyOffset, f);
    ASSERT_EQ(contents->historyArea.size(), std::size_t(5 * kRecordSize + 9));
    HistoryStore store;
    store.replace(contents->historyArea);
    EXPECT_EQ(store.lastIndex(), 4);
    EXPECT_EQ(store.seriesTable()[0][4], 42);
}

// A history of more records than can be used is refused with a message that
// says so, before any of it is read; one at the limit loads whole.
TEST(LoaderRobustnessTest, AHistoryPastTheLimitIsTooLargeToUse)
{
    testing::TempDir dir;
    const std::string path = dir.file("long.sav");
    for (const std::int64_t records : {kMaxRecords, kMaxRecords + 1}) {
        SCOPED_TRACE(records);
        testing::writeBytes(path, headWithCounts(0, 0, kCountsEnd));
        ASSERT_EQ(::truncate(path.c_str(), off_t(kFixedPartBase + records * kRecordSize + 7)), 0);
        const Result<SaveLayout> layout = inspectSaveFile(path);
        ASSERT_TRUE(layout) << layout.error().message;
        EXPECT_EQ(layout->records(), records);
        EXPECT_EQ(layout->trailingBytes(), 7);
        const Result<SaveFileContents> contents = readSaveFile(path);
        if (records == kMaxRecords) {
            ASSERT_TRUE(contents) << contents.error().message;
            EXPECT_EQ(std::int64_t(contents->historyArea.size()), records * kRecordSize + 7);
        } else {
            ASSERT_FALSE(contents);
            EXPECT_EQ(contents.error().message, "Cannot load file \"" + path +
                                                    "\": its history is too large to use (100001 records, at most "
                                                    "100000)");
        }
    }
}

TEST(LoaderRobustnessTest, ExtremeCountsLeaveNoHistory)
{
    testing::TempDir dir;
    for (const std::int32_t count : {INT32_MAX, INT32_MIN}) {
        testing::writeBytes(dir.file("c.sav"), headWithCounts(count, count, 800'000));
        const auto contents = readSaveFile(dir.file("c.sav"));
        ASSERT_TRUE(contents);
        // INT32_MIN counts as no blocks, so the history begins at 746824.
        EXPECT_EQ(contents->hasHistory(), count < 0);
    }
}

}  // namespace
}  // namespace senki
