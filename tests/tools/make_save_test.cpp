// senki-makesave as the tests, the demo and the fuzzer call it: its numbers
// checked like senki-export's, its file written whole or not at all.

#include "support/run_program.h"
#include "support/scratch_disk.h"
#include "support/temp_dir.h"
#include "tools/savegen/synthetic_save.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace senki {
namespace {

// Runs the senki-makesave program with `arguments` appended after a single space; callers wrap
// each path in single quotes so that one with spaces stays one argument.
testing::ProgramRun makeSave(const std::string& arguments)
{
    return testing::runProgram(std::string(SENKI_MAKESAVE_PROGRAM) + " " + arguments);
}

TEST(MakeSaveTest, WritesTheSaveOfItsOptions)
{
    testing::TempDir dir;
    // The "0x10" count must be read as 16 and the negative block544 count as given, since the
    // expected save below is built from records 16, block544Count -3, trailing 7 and seed 9.
    const auto made = makeSave("--records 0x10 --block544 -3 --trailing 7 --seed 9 '" + dir.file("war.sav") + "'");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // The same options given to makeSaveFile in this process give the bytes the program must have
    // written, compared whole.
    const auto expected = savegen::makeSaveFile({.records = 16, .block544Count = -3, .trailingBytes = 7, .seed = 9});
    EXPECT_TRUE(testing::fileBytes(dir.file("war.sav")) == std::string(expected.begin(), expected.end()));

    // Help is printed to standard output with exit code 0 and nothing on standard error.
    const auto help = makeSave("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: senki-makesave"), std::string::npos);
    EXPECT_EQ(help.err, "");
}

TEST(MakeSaveTest, BadNumbersAndTargetsAreRefusedAndNothingIsMade)
{
    testing::TempDir dir;
    const std::string out = " '" + dir.file("war.sav") + "'";
    // Each case: the command line, the exit code expected (2 for refused arguments, 1 for a target
    // that cannot be written) and a piece of text that must appear on standard error.
    const struct {
        std::string arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {"--records 99999999999" + out, 2, "--records takes a whole number from 0 to 1000000"},
        {"--records abc" + out, 2, "not \"abc\""},
        {"--records -1" + out, 2, "--records takes"},
        {"--block720 4294967296" + out, 2, "--block720 takes"},
        {"--seed -x" + out, 2, "--seed takes"},
        {"--block544 2147483647" + out, 2, "at most 1073741824 are made"},
        {"--records 3", 2, "one OUT.sav is needed"},
        {"--frames 3" + out, 2, "Unknown option 'frames'"},
        {"--records 3 '" + dir.file("no/such/war.sav") + "'", 1, "no/such/war.sav\": No such file or directory"},
    };
    for (const auto& c : cases) {
        const auto run = makeSave(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\n" << run.err;
    }
    // Checked once after every case: the recursive tree is empty, so no run left a file, a hidden
    // temporary or a folder such as "no/such".
    EXPECT_TRUE(dir.tree().empty());
}

// A war of campaigns goes on: provinces change hands in most tenths of its
// span, it rests a year somewhere, and its last tenth stands still.
TEST(MakeSaveTest, ACampaignWarMovesOverTheWholeSpanWithQuietYearsBetween)
{
    // Worked: with 600 records, t * 10 / 600 puts records 0 to 59 in tenth 0 and 540 to 599 in
    // tenth 9.
    constexpr int kRecords = 600;
    for (const std::uint64_t seed : {1, 2, 3, 4, 5}) {
        const auto war = savegen::syntheticWar(kRecords, seed, savegen::WarKind::Campaigns);
        ASSERT_EQ(war.size(), std::size_t(kRecords));
        std::vector<int> changes;  // the records whose owners differ from the one before
        for (int t = 1; t < kRecords; ++t)
            if (war[std::size_t(t)].ownerCodes != war[std::size_t(t) - 1].ownerCodes)
                changes.push_back(t);
        // Only tenths 0 to 8 are counted as moving; the last tenth is checked apart, by the last
        // change lying before record 540.
        int tenthsMoving = 0, longestRest = 0;
        for (int tenth = 0; tenth < 9; ++tenth)
            tenthsMoving +=
                std::any_of(changes.begin(), changes.end(), [&](int t) { return t * 10 / kRecords == tenth; });
        // The longest rest is the widest gap between two consecutive changes, which must reach 24
        // records.
        for (std::size_t i = 1; i < changes.size(); ++i)
            longestRest = std::max(longestRest, changes[i] - changes[i - 1]);
        EXPECT_GE(tenthsMoving, 7) << "seed " << seed;
        EXPECT_GE(longestRest, 24) << "seed " << seed;
        EXPECT_LT(changes.back(), kRecords * 9 / 10) << "seed " << seed;
    }
    // An unknown --war kind is refused with exit code 2.
    EXPECT_EQ(makeSave("--war sideways x.sav").exitCode, 2);
}

TEST(MakeSaveTest, AFullDiskLeavesNoPartOfTheSave)
{
    testing::TempDir dir;
    // A scratch disk of "1m"; the test is skipped, with the reason, when it cannot be mounted.
    const testing::ScratchDisk disk(dir.path() / "disk", "1m");
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot();
    // 20000 records must overflow that disk: the program exits 1 with the system's message, and
    // the disk's folder is left empty.
    const auto run = makeSave("--records 20000 '" + (disk.folder() / "war.sav").string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(disk.folder()));
}

}  // namespace
}  // namespace senki
