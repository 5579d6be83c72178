// senki-export movie as a player runs it: bad requests refused before
// anything is written, interrupts that leave nothing behind, a small disk.

#include "support/movie_probe.h"
#include "support/run_program.h"
#include "support/scratch_disk.h"
#include "support/temp_dir.h"
#include "tools/savegen/synthetic_save.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace senki {
namespace {

// Each test gets a fresh 256-record synthetic save kept in saves_, apart from dir_, so listings of
// dir_ show only what the program itself wrote.
class MovieRequestCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savegen::SaveOptions options;
        options.records = 256;
        std::string error;
        // A save that cannot be generated stops the test here, before any command runs against a
        // missing file.
        ASSERT_TRUE(savegen::writeSaveFile(save_, options, error)) << error;
    }
    testing::ProgramRun movie(const std::string& args)
    {
        // Only the save path is quoted here; args is pasted into the shell line as given, so each
        // caller quotes its own paths.
        return testing::runProgram(std::string(SENKI_EXPORT_PROGRAM) + " movie '" + save_ + "' " + args);
    }

    testing::TempDir dir_;
    testing::TempDir saves_;
    // Declared after saves_ because members initialize in declaration order, so saves_ already
    // exists when its file name is taken.
    std::string save_ = saves_.file("war.sav");
};

TEST_F(MovieRequestCommandTest, BadRequestsAreUsageErrorsAndWriteNothing)
{
    // The trailing space lets each case append its options straight after the output name.
    const std::string out = "-o '" + dir_.file("war.mp4") + "' ";
    // With 256 records the last is 255, so --to 256 is out of range; the two GIF timing cases
    // differ only in --fps, 120 giving each frame less than a hundredth of a second and 100
    // exactly one.
    const struct {
        std::string args;
        const char* message;
    } cases[] = {
        {"-o '" + dir_.file("war.mov") + "'", "names no movie format"},
        {"-o '" + dir_.file("war%d.jpg") + "'", "names no movie format"},
        {out + "--scale 0", "--scale takes a whole number from 1 to 8"},
        {out + "--scale 9", "--scale takes a whole number from 1 to 8"},
        {out + "--scale two", "not \"two\""},
        {out + "--fps 0", "--fps takes a whole number from 1"},
        {out + "--fps 99999999999999999999", "--fps takes a whole number"},
        {out + "--frames-per-record -3", "--frames-per-record takes"},
        {out + "--hold nan", "--hold takes a number"},
        {out + "--length 0", "--length takes a number from 0.01"},
        {out + "--length 2 --hold 2", "a movie of 2 seconds has no time for its records after the hold of the last"},
        {out + "--pace fast", "--pace takes even or action, not \"fast\""},
        {out + "--from 20 --to 10", "the first record comes after the last"},
        {out + "--to 256", "record 256 is not in the history"},
        {out + "--from 1950/06/上旬", "is not in the history"},
        {out + "--from 1940/02/中旬", "neither a record number nor a half month"},
        {out + "--max-size 0.1", "less than 40 kbit/s"},
        {out + "--codec mjpeg", "--codec applies to AVI movies only"},
        {"-o '" + dir_.file("war.gif") + "' --max-size 5", "needs an MP4 or WebM"},
        {"-o '" + dir_.file("war.gif") + "' --to 10 --fps 120 --frames-per-record 1",
         "a GIF shows each picture for at least 2 hundredths of a second"},
        {"-o '" + dir_.file("war.gif") + "' --to 10 --fps 100 --frames-per-record 1",
         "a record needs at least 2 frames"},
        {"-o ''", "-o needs the name of the file to write"},
        {out + "--frames 3", "Unknown option 'frames'."},
        {out + "--scael 2", "Unknown option 'scael'. Did you mean --scale?"},
    };
    for (const auto& c : cases) {
        const auto run = movie(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << "\n" << run.err;
        EXPECT_NE(run.err.find("See `senki-export movie --help`."), std::string::npos) << c.args;
        // Two newlines: the error's own line and the help hint, so a message that spills onto a
        // second line fails here.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << "one line and the hint:\n" << run.err;
    }
    // Checked once after every case has run: no refused request may leave even a partial file
    // behind.
    EXPECT_TRUE(dir_.listing().empty());
}

TEST_F(MovieRequestCommandTest, ARangeByHalfMonthsAndOptionsAfterTheSave)
{
    // The save path sits between options, with --from before it and --to after it, so options are
    // taken on either side of it.
    const auto run =
        testing::runProgram(std::string(SENKI_EXPORT_PROGRAM) + " movie -o '" + dir_.file("war.gif") +
                            "' --from 1940/03/上旬 '" + save_ + "' --to 1940/04/下旬 --frames-per-record 2");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The GIF holds one picture per record, 4 for records 11 to 14, while the program reports 8
    // frames, 4 records times 2 frames each.
    EXPECT_EQ(testing::probeVideo(dir_.file("war.gif"))["nb_read_frames"], "4") << "records 11 to 14";
    EXPECT_NE(run.out.find("8 frames"), std::string::npos) << run.out;

    // A length fits the whole range, at either pace.
    for (const char* pace : {"even", "action"}) {
        // Both paces must fill 3.5 seconds with 105 frames, 30 per second, so the pace does not
        // change the frame count.
        const auto fitted = movie("-o '" + dir_.file("fitted.gif") + "' --length 3.5 --pace " + pace);
        ASSERT_EQ(fitted.exitCode, 0) << fitted.err;
        EXPECT_NE(fitted.out.find("105 frames"), std::string::npos) << pace << ": " << fitted.out;
    }
}

// Ctrl+C or SIGTERM while the movie is being written: the program ends with
// 128 + the signal, the movie that was there stays, and nothing new is left.
TEST_F(MovieRequestCommandTest, AnInterruptLeavesNothingBehind)
{
    // The image-sequence case writes into frames/, which must exist beforehand and must be empty
    // again after each interrupt.
    std::filesystem::create_directory(dir_.path() / "frames");
    // Exit codes follow the shell's 128 plus the signal number: HUP is 1, PIPE 13, TERM 15.
    const struct {
        const char* signal;
        std::string output;
        int exitCode;
    } cases[] = {
        {"HUP", dir_.file("war.mp4"), 129},
        {"TERM", dir_.file("war.gif"), 143},
        {"TERM", dir_.file("frames/%05d.png"), 143},
        {"PIPE", dir_.file("war.avi"), 141},
    };
    // A movie already at war.mp4 that the first case would replace; after its interrupt the bytes
    // must still read "old".
    testing::writeBytes(dir_.file("war.mp4"), {'o', 'l', 'd'});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        // Started in the background, and interrupted once its new file is
        // there (a shell's background job keeps INT and QUIT ignored).
        const std::string script = "'" + std::string(SENKI_EXPORT_PROGRAM) + "' movie '" + save_ + "' -o '" + c.output +
                                   "' --scale 2 & pid=$!; "
                                   "for i in $(seq 400); do ls -aR '" +
                                   dir_.path().string() +
                                   "' | grep -q part && break; sleep 0.05; done; "
                                   "kill -" +
                                   c.signal + " $pid; wait $pid; echo $?";
        // The script polls up to 400 times, 0.05 s apart, for any name containing "part" anywhere
        // under dir_, then sends the signal and prints the status wait reports; if no such name
        // appears within 20 s it signals anyway.
        const auto run = testing::runProgram(script);
        EXPECT_EQ(run.out, std::to_string(c.exitCode) + "\n") << run.err;
        // The listing must be exactly frames and war.mp4: no temporary file or new output survives
        // the signal.
        EXPECT_EQ(dir_.listing(), (std::vector<std::string>{"frames", "war.mp4"}));
        EXPECT_TRUE(std::filesystem::is_empty(dir_.path() / "frames"));
        EXPECT_EQ(testing::fileBytes(dir_.file("war.mp4")), "old");
    }
}

// A 256-record movie with only 64 MB free where it is written and where
// temporary files go: nothing uncompressed ever reaches the disk.
TEST_F(MovieRequestCommandTest, A256RecordMp4OnA64MegabyteDisk)
{
    // A 64 MB file system under dir_; where one cannot be mounted the test is skipped rather than
    // failed.
    const testing::ScratchDisk disk(dir_.path() / "disk", "64m");
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot();
    // TMPDIR points at the same small disk, so temporary files count against the 64 MB as well.
    const auto run = testing::runProgram("TMPDIR='" + disk.folder().string() + "' '" + SENKI_EXPORT_PROGRAM +
                                         "' movie '" + save_ + "' -o '" + (disk.folder() / "war.mp4").string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // 3840 frames over 256 records is 15 frames per record.
    EXPECT_EQ(testing::probeVideo((disk.folder() / "war.mp4").string())["nb_read_frames"], "3840");
}

}  // namespace
}  // namespace senki
