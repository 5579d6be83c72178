/*
 * Tests how a save is laid out: a fixed part whose length F depends on two block counts, followed
 * by a history area of whole records. Each file case builds a valid save with
 * savegen::makeSaveFile in a TempDir, then cuts, pads or alters it before readSaveFile reads it
 * back. Paths that are not regular files must be refused quickly, and inspectSaveFile must give
 * the same message as readSaveFile.
 */
#include "history/history_loader.h"
#include "history/history_record.h"
#include "history/save_layout.h"
#include "support/temp_dir.h"
#include "tools/savegen/synthetic_save.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <ostream>

namespace senki {
namespace {

struct FixedPartCase {
    std::int32_t block544;
    std::int32_t block720;
    std::int64_t expected;
    friend std::ostream& operator<<(std::ostream& out, const FixedPartCase& c)
    {
        return out << "B544 " << c.block544 << ", B720 " << c.block720;
    }
};

class FixedPartLengthTest : public ::testing::TestWithParam<FixedPartCase> {};

TEST_P(FixedPartLengthTest, AddsEachPositiveCountTimesItsBlockSize)
{
    const auto& c = GetParam();
    EXPECT_EQ(fixedPartLength(c.block544, c.block720), c.expected);
}

// Expected lengths are 746824 plus 544 per 544-byte block and 720 per 720-byte block, and counts
// below zero add nothing; the last case sums to 746824 + 1264 × INT32_MAX, about 2.7e12, which
// only a 64-bit sum holds.
INSTANTIATE_TEST_SUITE_P(Counts, FixedPartLengthTest,
                         ::testing::Values(FixedPartCase{0, 0, 746824},                 // no variable blocks
                                           FixedPartCase{2, 3, 750072},                 // 746824 + 1088 + 2160
                                           FixedPartCase{3, 2, 746824 + 1632 + 1440},   // swapped counts move F
                                           FixedPartCase{-1, -7, 746824},               // negative counts add nothing
                                           FixedPartCase{INT32_MIN, 5, 746824 + 3600},  //
                                           FixedPartCase{INT32_MAX, INT32_MAX,          // no 32-bit overflow
                                                         746824 + 1264LL * INT32_MAX}));

// The counts are read from 376 (720-byte blocks) and 380 (544-byte blocks).
TEST(SaveLayoutTest, CountAt376SizesTheLargerBlocks)
{
    // Every byte except the two counts is 0xAB, so only the counts can decide the result; one
    // 720-byte block gives F = 746824 + 720.
    std::vector<std::uint8_t> head(kCountsEnd, 0xAB);
    const std::uint8_t one[4] = {1, 0, 0, 0}, zero[4] = {0, 0, 0, 0};
    std::copy_n(one, 4, head.begin() + 376);
    std::copy_n(zero, 4, head.begin() + 380);
    EXPECT_EQ(locateHistory(head.data(), head.size(), 1 << 30), 746824 + 720);
    std::copy_n(zero, 4, head.begin() + 376);
    std::copy_n(one, 4, head.begin() + 380);
    EXPECT_EQ(locateHistory(head.data(), head.size(), 1 << 30), 746824 + 544);
}

TEST(SaveLayoutTest, DecodesUnalignedLittleEndianValuesAndOwnerCodes)
{
    // The record holds byte 0, then three little-endian int32 series values at the unaligned
    // offsets 1, 5 and 9, then one owner code per province from byte 13.
    std::uint8_t bytes[kRecordSize] = {};
    bytes[0] = 0xFF;  // not interpreted
    // E8 03 00 00 is 1000, FF FF FF FF is -1 and 00 00 00 80 is INT32_MIN, which covers a positive
    // value, sign extension and the lowest value.
    const std::uint8_t values[12] = {0xE8, 0x03, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80};
    std::copy_n(values, 12, bytes + 1);
    for (int p = 0; p < kProvinceCount; ++p)
        bytes[13 + p] = std::uint8_t(p * 7);

    const HistoryRecord record = decodeRecord(bytes);
    EXPECT_EQ(record.seriesValues[0], 1000);
    EXPECT_EQ(record.seriesValues[1], -1);
    EXPECT_EQ(record.seriesValues[2], INT32_MIN);
    for (int p = 0; p < kProvinceCount; ++p)
        EXPECT_EQ(record.ownerCodes[p], std::uint8_t(p * 7)) << "province " << p;

    // Encoding into a zeroed buffer must give back all kRecordSize bytes, so the 0xFF in byte 0
    // must come back too, even though it is given no meaning.
    std::uint8_t again[kRecordSize] = {};
    encodeRecord(record, again);
    EXPECT_TRUE(std::equal(bytes, bytes + kRecordSize, again));
}

struct LengthCase {
    const char* name;
    std::int64_t length;  // relative to F when `afterFixedPart`, else absolute
    bool afterFixedPart;
    bool hasHistory;
    std::size_t records;
    friend std::ostream& operator<<(std::ostream& out, const LengthCase& c) { return out << c.name; }
};

class HistoryLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(HistoryLengthTest, FindsTheWholeRecordsBehindTheFixedPart)
{
    const auto& c = GetParam();
    testing::TempDir dir;
    savegen::SaveOptions options;
    options.block544Count = 2;
    options.block720Count = 3;
    options.records = 3;
    // The save has 2 blocks of 544 bytes and 3 of 720, so F = 746824 + 1088 + 2160 = 750072,
    // followed by three records; resize then cuts the file or pads it with 0x5C to the case's
    // length.
    auto bytes = savegen::makeSaveFile(options);
    const std::int64_t f = 750072;
    bytes.resize(std::size_t(c.afterFixedPart ? f + c.length : c.length), 0x5C);
    testing::writeBytes(dir.file("save.sav"), bytes);

    const Result<SaveFileContents> contents = readSaveFile(dir.file("save.sav"));
    ASSERT_TRUE(contents) << contents.error().message;
    EXPECT_EQ(contents->hasHistory(), c.hasHistory);
    EXPECT_EQ(contents->historyArea.size() / kRecordSize, c.records);
    // The area runs from F to the end of the file, so a tail shorter than a record stays in it:
    // 250 bytes give two records of 123 bytes plus four spare bytes.
    if (c.hasHistory) {
        EXPECT_EQ(contents->historyOffset, f);
        EXPECT_EQ(std::int64_t(contents->historyArea.size()), c.length) << "trailing bytes stay in the area";
    }
}

// Records are 123 bytes, so 122 bytes past F hold no history and 123 bytes hold one record; 383
// bytes end before the counts are complete.
INSTANTIATE_TEST_SUITE_P(Lengths, HistoryLengthTest,
                         ::testing::Values(LengthCase{"empty", 0, false, false, 0},
                                           LengthCase{"countsIncomplete", 383, false, false, 0},
                                           LengthCase{"exactlyFixedPart", 0, true, false, 0},
                                           LengthCase{"oneByteOfHistory", 1, true, false, 0},
                                           LengthCase{"partRecordOnly", 122, true, false, 0},
                                           LengthCase{"oneRecord", 123, true, true, 1},
                                           LengthCase{"twoRecordsAndFourBytes", 250, true, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveLayoutTest, OnlyTheCountsOfTheFixedPartMatter)
{
    testing::TempDir dir;
    savegen::SaveOptions options;
    options.records = 4;
    options.block544Count = 1;
    const auto original = savegen::makeSaveFile(options);
    auto changed = original;
    // Every byte of the fixed part is inverted except the counts at 376 to 383, so if anything
    // besides the counts moved F or shaped the records, the two areas would differ.
    for (std::size_t i = 0; i < std::size_t(fixedPartLength(1, 0)); ++i)
        if (i < 376 || i >= 384)
            changed[i] ^= 0xFF;
    testing::writeBytes(dir.file("a.sav"), original);
    testing::writeBytes(dir.file("b.sav"), changed);
    EXPECT_EQ(readSaveFile(dir.file("a.sav"))->historyArea, readSaveFile(dir.file("b.sav"))->historyArea);
}

// What is not a plain file is refused by its kind, at once: the loader never
// waits for a writer on a named pipe, nor reads from a device.
TEST(SaveLayoutTest, UnreadableFilesNameTheFileAndTheReason)
{
    testing::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe.sav").c_str(), 0644), 0);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", dir.file("socket.sav").c_str());
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    struct Case {
        std::string path;
        const char* reason;
    };
    std::vector<Case> cases = {
        {dir.file("missing.sav"), "No such file or directory"},
        {dir.path().string(), "Is a directory"},
        {dir.file("pipe.sav"), "it is a named pipe (FIFO), not a save file"},
        {"/dev/null", "it is a character device, not a save file"},
        {dir.file("socket.sav"), "it is a socket, not a save file"},
    };
    // Root can make a block device's node without touching the device.
    if (::mknod(dir.file("disk.sav").c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0)
        cases.push_back({dir.file("disk.sav"), "it is a block device, not a save file"});
    for (const Case& c : cases) {
        // Opening a FIFO for reading blocks until a writer appears, so the one-second limit
        // catches a loader that waits instead of refusing at once.
        const auto start = std::chrono::steady_clock::now();
        const Result<SaveFileContents> contents = readSaveFile(c.path);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.path;
        ASSERT_FALSE(contents) << c.path;
        const std::string& message = contents.error().message;
        // The message must hold the quoted path, then a colon, then the reason.
        EXPECT_NE(message.find("\"" + c.path + "\": "), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        const Result<SaveLayout> layout = inspectSaveFile(c.path);
        ASSERT_FALSE(layout);
        EXPECT_EQ(layout.error().message, message);
    }
    ::close(listening);
}

}  // namespace
}  // namespace senki
