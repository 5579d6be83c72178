/*
 * Runs the exporter's info command, and once its snapshot command, on synthetic saves written by
 * savegen, and checks what they print. Valid saves are described as JSON, or as text whose leading
 * lines are compared exactly. Broken, missing, directory and FIFO inputs must fail fast with
 * nothing on standard output. A 3.5 GB file checks that the description comes from the file length
 * and that both commands stay under 100 MB of resident memory.
 */
#include "support/child_process.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "tools/savegen/synthetic_save.h"

#include <gtest/gtest.h>

#include <chrono>

#include <sys/stat.h>
#include <unistd.h>

namespace senki {
namespace {

testing::ProgramRun info(const testing::TempDir&, const std::string& args)
{
    return testing::runProgram(std::string(SENKI_EXPORT_PROGRAM) + " info " + args);
}

TEST(InfoCommandTest, JsonDescribesTheHistory)
{
    testing::TempDir dir;
    savegen::SaveOptions options;
    options.records = 144;
    options.block544Count = 7;
    options.block720Count = 12;
    options.trailingBytes = 5;
    std::string error;
    ASSERT_TRUE(savegen::writeSaveFile(dir.file("war.sav"), options, error));

    const auto run = info(dir, "'" + dir.file("war.sav") + "' --json");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Only the prefix before the owners is compared. The numbers agree: 776989 - 759272 = 17717
    // bytes after the history offset, and less the 5 trailing bytes that is 17712 = 144 records of
    // 123 bytes; last_index is records - 1.
    EXPECT_EQ(run.out.substr(0, run.out.find(", \"owners_at_end\"")),
              "{\"records\": 144, \"history_offset\": 759272, \"last_index\": 143, \"file_length\": 776989, "
              "\"trailing_bytes\": 5, \"first\": \"1939/09/下旬\", \"last\": \"1945/09/上旬\"");
}

// What a player wants first: the war's half months and the owners at its end.
TEST(InfoCommandTest, TextLeadsWithTheWarAndItsOwners)
{
    testing::TempDir dir;
    savegen::SaveOptions options;
    options.records = 144;
    options.seed = 1939;
    std::string error;
    ASSERT_TRUE(savegen::writeSaveFile(dir.file("war.sav"), options, error));
    const auto run = info(dir, "'" + dir.file("war.sav") + "'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The 144 records are half months 0 to 143. The owners line lists 11 codes totalling 78
    // provinces, most provinces first, with ties such as 3 and 11 at 6 in ascending code.
    EXPECT_EQ(run.out.substr(0, run.out.find("history offset")),
              "half months     1939/09/下旬 to 1945/09/上旬 (144 records, 0 to 143)\n"
              "owners at end   11 on the map: 13 (18 provinces), 8 (16), 21 (11), 24 (9), 3 (6), 11 (6), 18 (4), "
              "23 (3), 17 (2), 30 (2), 10 (1)\n");
}

TEST(InfoCommandTest, FailuresGoToStandardErrorWithANonZeroExit)
{
    testing::TempDir dir;
    savegen::SaveOptions options;
    options.records = 0;
    options.trailingBytes = 100;  // less than one record behind the fixed part
    std::string error;
    ASSERT_TRUE(savegen::writeSaveFile(dir.file("short.sav"), options, error));

    const struct {
        std::string args;
        const char* message;
    } cases[] = {
        {"'" + dir.file("short.sav") + "'", "このデータは対応していません"},
        {"'" + dir.file("missing.sav") + "'", "No such file or directory"},
        {"'" + dir.path().string() + "' --json", "Is a directory"},
        {"'" + dir.file("pipe.sav") + "'", "it is a named pipe (FIFO), not a save file"},
    };
    // The pipe is made just before the loop. With no writer, a program that opened it for reading
    // could block, and the one-second bound below would catch that.
    ASSERT_EQ(::mkfifo(dir.file("pipe.sav").c_str(), 0644), 0);
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const auto run = info(dir, c.args);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "refused at once";
        EXPECT_NE(run.exitCode, 0) << c.args;
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// A save of 3.5 GB, nearly all of it history: described from its length
// without reading the history, so the program stays small, with a warning
// that the history is too large to use; the exporter refuses it as small.
TEST(InfoCommandTest, ASaveOfSeveralGigabytesIsDescribedWithoutReadingIt)
{
    testing::TempDir dir;
    savegen::SaveOptions options;
    options.records = 10;
    std::string error;
    ASSERT_TRUE(savegen::writeSaveFile(dir.file("huge.sav"), options, error));
    // truncate grows the 10-record save to 3.5 GB. From offset 746824, (3500000000 - 746824) / 123
    // gives 28449212 whole records with 100 bytes left over, far above the 100000 limit.
    ASSERT_EQ(::truncate(dir.file("huge.sav").c_str(), 3'500'000'000), 0);
    const std::string tooLarge = "its history is too large to use (28449212 records, at most 100000)";

    // ChildProcess is used here rather than runProgram because the test needs the child's peak
    // resident memory.
    testing::ChildProcess described({SENKI_EXPORT_PROGRAM, "info", dir.file("huge.sav"), "--json"});
    EXPECT_EQ(described.wait(), 0) << described.errorOutput();
    EXPECT_NE(described.output().find("\"records\": 28449212, \"history_offset\": 746824"), std::string::npos)
        << described.output();
    EXPECT_NE(described.errorOutput().find(tooLarge), std::string::npos) << described.errorOutput();
    EXPECT_LT(described.peakResidentKilobytes(), 100 * 1024);

    testing::ChildProcess refused(
        {SENKI_EXPORT_PROGRAM, "snapshot", dir.file("huge.sav"), "--record", "0", "-o", dir.file("map.png")});
    EXPECT_EQ(refused.wait(), 1);
    EXPECT_NE(refused.errorOutput().find("Cannot load file \"" + dir.file("huge.sav") + "\": " + tooLarge),
              std::string::npos)
        << refused.errorOutput();
    EXPECT_LT(refused.peakResidentKilobytes(), 100 * 1024);
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"huge.sav"});
}

}  // namespace
}  // namespace senki
