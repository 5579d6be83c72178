/*
 * Runs the exporter's movie command on a two-record synthetic save and checks the AVI files it
 * writes with a video probe. SetUp writes war.sav from options. expectedFrame() regenerates the
 * same war from options.records and options.seed, so options must not change before frames are
 * compared. Each codec must give 30 frames at 30 fps, 15 per record. Failures must leave no .avi
 * in the directory, and --list-codecs must work with or without a save.
 */
#include "support/dated_map.h"
#include "support/movie_probe.h"
#include "support/temp_dir.h"
#include "tools/savegen/synthetic_save.h"

#include <QDir>

#include <gtest/gtest.h>

namespace senki {
namespace {

class MovieCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        options.records = 2;
        std::string error;
        ASSERT_TRUE(savegen::writeSaveFile(dir.file("war.sav"), options, error));
    }
    testing::ProgramRun movie(const std::string& args)
    {
        return testing::runProgram(std::string(SENKI_EXPORT_PROGRAM) + " movie " + args);
    }
    // The map of `record` with its date, as a 16-bit frame decoded to rgb24.
    std::string expectedFrame(int record)
    {
        return testing::expectedRgb24From16Bits(testing::sharedReferenceMap(
            savegen::syntheticWar(options.records, options.seed)[record].ownerCodes, record));
    }
    QStringList filesInDir() const
    {
        // Only .avi files are listed, so the saves in the directory never count.
        return QDir(QString::fromStdString(dir.path().string())).entryList({"*.avi"}, QDir::Files);
    }
    testing::TempDir dir;
    savegen::SaveOptions options;
};

TEST_F(MovieCommandTest, FifteenFramesOfEachRecordsMapWithItsDate)
{
    const struct {
        const char* codec;
        const char* codecName;
        bool lossless;
    } cases[] = {{"none", "rawvideo", true}, {"mjpeg", "mjpeg", false}, {"ffv1", "ffv1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codec);
        const std::string out = dir.file(std::string("war-") + c.codec + ".avi");
        const auto run = movie("'" + dir.file("war.sav") + "' -o '" + out + "' --codec " + c.codec);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        auto video = testing::probeVideo(out);
        EXPECT_EQ(video["codec_name"], c.codecName);
        EXPECT_EQ(video["nb_read_frames"], "30");
        EXPECT_EQ(video["r_frame_rate"], "30/1");
        EXPECT_EQ(video["width"] + "x" + video["height"], "560x375");
        // mjpeg is lossy, so only the lossless codecs are compared pixel for pixel; frame 0 is the
        // first frame of record 0 and frame 29 the last frame of record 1.
        if (c.lossless) {
            EXPECT_TRUE(testing::decodeFrame(out, 0, "rgb24") == expectedFrame(0)) << "record 0";
            EXPECT_TRUE(testing::decodeFrame(out, 29, "rgb24") == expectedFrame(1)) << "record 1";
        }
    }
    // Exactly one file per codec case; any extra .avi, such as a temporary one, raises the count.
    EXPECT_EQ(filesInDir().size(), 3) << "no temporary file is left: " << filesInDir().join(", ").toStdString();
}

TEST_F(MovieCommandTest, FailuresLeaveNoMovieBehind)
{
    // war.sav was already written in SetUp with two records; these options shape only short.sav.
    options.records = 0;
    options.trailingBytes = 50;
    std::string error;
    ASSERT_TRUE(savegen::writeSaveFile(dir.file("short.sav"), options, error));
    const struct {
        std::string args;
        int exitCode;  // 1 a failed job, 2 a usage error
        const char* message;
    } cases[] = {
        {"'" + dir.file("war.sav") + "' -o '" + dir.file("a.avi") + "' --codec nosuch", 2, "not available"},
        {"'" + dir.file("short.sav") + "' -o '" + dir.file("a.avi") + "'", 1, "このデータは対応していません"},
        {"'" + dir.file("missing.sav") + "' -o '" + dir.file("a.avi") + "'", 1, "No such file or directory"},
        {"'" + dir.file("war.sav") + "' -o /proc/senki-cannot-write/a.avi --codec none", 1,
         "Cannot write file \"/proc/senki-cannot-write/a.avi\": No such file or directory"},
        {"'" + dir.file("war.sav") + "' --codec mjpeg", 2, "See `senki-export movie --help`."},
    };
    for (const auto& c : cases) {
        const auto run = movie(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << "\n" << run.err;
    }
    // No case, including the one writing under /proc, may leave a partial a.avi behind.
    EXPECT_TRUE(filesInDir().isEmpty()) << filesInDir().join(", ").toStdString();
}

// With or without a save before it, as a player types it after a movie.
TEST_F(MovieCommandTest, ListsTheCodecsThatCanBeChosen)
{
    for (const std::string& args : {std::string("--list-codecs"), "'" + dir.file("war.sav") + "' --list-codecs"}) {
        const auto run = movie(args);
        EXPECT_EQ(run.exitCode, 0) << args << "\n" << run.err;
        for (const char* name : {"none", "mjpeg", "libx264", "ffv1"})
            EXPECT_NE(run.out.find(name), std::string::npos) << args << ": " << name;
    }
}

}  // namespace
}  // namespace senki
