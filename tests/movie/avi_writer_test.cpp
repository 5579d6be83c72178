// The AVI writer: frames read back by FFmpeg's own tools, and every way an
// open or a write can fail.

#include "container/fourcc.h"
#include "movie/avi_writer.h"
#include "support/movie_probe.h"
#include "support/temp_dir.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace senki {
namespace {

using testing::decodeFrame;
using testing::probeVideo;
using testing::testPicture;

// Each test gets its own scratch folder and a writer that has not been opened.
class AviWriterTest : public ::testing::Test {
protected:
    // The writer set up for `name` in the scratch folder.
    void configure(const std::string& name, int width, int height)
    {
        // The path is kept in the fixture so the test can probe the finished file; width and
        // height are passed on as 16-bit values.
        path = dir.file(name);
        writer.setFileName(path);
        writer.setWidth(std::uint16_t(width));
        writer.setHeight(std::uint16_t(height));
    }

    testing::TempDir dir;
    AviWriter writer;
    std::string path;
};

TEST(AviWriterSettingsTest, DefaultsAndSetterRules)
{
    AviWriter writer;
    EXPECT_TRUE(writer.fileName().empty());
    EXPECT_EQ(writer.width(), 320);
    EXPECT_EQ(writer.height(), 240);
    EXPECT_EQ(writer.frameRate(), 30);
    EXPECT_EQ(writer.bitDepth(), 16);
    EXPECT_FALSE(writer.isOpen());

    // Frame rates are held between 1 and 30: 0 and -5 become 1, 31 and 1000 become 30.
    const std::pair<int, int> frameRates[] = {{0, 1}, {-5, 1}, {1, 1}, {17, 17}, {30, 30}, {31, 30}, {1000, 30}};
    for (const auto& [assigned, held] : frameRates) {
        writer.setFrameRate(assigned);
        EXPECT_EQ(writer.frameRate(), held) << "assigned " << assigned;
    }
    // Only the low 8 bits of the value count: 280 is 24 + 256.
    const std::pair<int, int> bitDepths[] = {{8, 16}, {32, 16}, {0, 16}, {16, 16}, {24, 24}, {280, 24}, {272, 16}};
    // After the low 8 bits only 24 stays 24: 272 is 16 + 256, and 8, 32 and 0 become 16.
    for (const auto& [assigned, held] : bitDepths) {
        writer.setBitDepth(assigned);
        EXPECT_EQ(writer.bitDepth(), held) << "assigned " << assigned;
    }
}

TEST_F(AviWriterTest, WritesSixteenBitFramesThatFfmpegReadsBack)
{
    configure("war.avi", 560, 375);
    ASSERT_TRUE(writer.open());
    EXPECT_TRUE(writer.isOpen());
    // 560 × 375 pixels × 2 bytes = 420,000 bytes a frame.
    EXPECT_EQ(writer.frameBytes(), 420000);
    EXPECT_EQ(writer.frameFormat().bitCount, 16);
    EXPECT_EQ(writer.frameFormat().height, 375);
    // Without compression the stream header has handler 0 and quality 10000.
    EXPECT_EQ(writer.header().handler, 0u);
    EXPECT_EQ(writer.header().quality, 10000);
    std::vector<QImage> pictures;
    for (int i = 0; i < 4; ++i) {
        pictures.push_back(testPicture(560, 375, i));
        EXPECT_TRUE(writer.addFrame(pictures.back()));
    }
    EXPECT_EQ(writer.frameCount(), 4);
    ASSERT_TRUE(writer.close());
    EXPECT_FALSE(writer.isOpen());

    // The probe's exit code and error output come back in the same map as the stream's fields, so
    // a clean read can be checked too.
    auto video = probeVideo(path);
    EXPECT_EQ(video["exit"], "0");
    EXPECT_EQ(video["stderr"], "");
    EXPECT_EQ(video["codec_name"], "rawvideo");
    // Sixteen-bit frames read back as rgb555le, five bits a channel.
    EXPECT_EQ(video["pix_fmt"], "rgb555le");
    EXPECT_EQ(video["width"], "560");
    EXPECT_EQ(video["height"], "375");
    EXPECT_EQ(video["r_frame_rate"], "30/1");
    EXPECT_EQ(video["nb_read_frames"], "4");
    EXPECT_EQ(video["TAG:title"], "VIDEO");
    // One K per packet: each of the four frames is a key frame.
    EXPECT_EQ(testing::packetKeyFlags(path), "KKKK");
    // Integer division by one frame's size gives 4 only while headers and index together stay
    // under 420,000 bytes.
    EXPECT_EQ(std::filesystem::file_size(path) / 420000, 4u) << "no more than index and headers besides the frames";
    EXPECT_TRUE(decodeFrame(path, 2, "rgb555le") == testing::expectedRgb555(pictures[2]));
}

TEST_F(AviWriterTest, WritesTwentyFourBitFramesWithPaddedRows)
{
    configure("deep.avi", 98, 30);  // rows of 294 bytes, padded to 296
    writer.setBitDepth(24);
    writer.setFrameRate(12);
    ASSERT_TRUE(writer.open());
    EXPECT_EQ(writer.frameBytes(), 100 * 30 * 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(writer.addFrame(testPicture(98, 30, i)));
    ASSERT_TRUE(writer.close());

    auto video = probeVideo(path);
    EXPECT_EQ(video["pix_fmt"], "bgr24");
    EXPECT_EQ(video["r_frame_rate"], "12/1");
    EXPECT_EQ(video["nb_read_frames"], "3");
    EXPECT_TRUE(decodeFrame(path, 1, "bgr24") == testing::expectedBgr24(testPicture(98, 30, 1)));
}

TEST_F(AviWriterTest, MovieOfManyRiffPartsIsReadWhole)
{
    configure("long.avi", 160, 120);  // 38,400 bytes a frame
    // Parts of 256 << 10 = 262,144 bytes hold at most six 38,400-byte frames (seven take 268,800),
    // so 30 frames need at least five parts, and at least four AVIX chunks after the first RIFF.
    writer.setFileLayout({std::uint64_t(256) << 10, 256});
    ASSERT_TRUE(writer.open());
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(writer.addFrame(testPicture(160, 120, i)));
    ASSERT_TRUE(writer.close());

    EXPECT_GE(testing::fileBytes(path).find("AVIX"), 0u);
    std::size_t parts = 0;
    const std::string bytes = testing::fileBytes(path);
    // Each match is counted and the search resumes past its four letters.
    for (std::size_t at = bytes.find("AVIX"); at != std::string::npos; at = bytes.find("AVIX", at + 4))
        ++parts;
    EXPECT_GE(parts, 4u) << "the movie spans several RIFF parts";
    auto video = probeVideo(path);
    EXPECT_EQ(video["nb_read_frames"], "30");
    EXPECT_EQ(video["stderr"], "") << "ffprobe finds nothing amiss";
    // 30 K: every frame, in whichever part, is a key frame.
    EXPECT_EQ(testing::packetKeyFlags(path), std::string(30, 'K'));
    // The last frame lies in the last part.
    EXPECT_TRUE(decodeFrame(path, 29, "rgb555le") == testing::expectedRgb555(testPicture(160, 120, 29)));
}

TEST_F(AviWriterTest, StretchesPicturesOfAnotherSizeAndSkipsNullOnes)
{
    configure("stretch.avi", 64, 48);
    ASSERT_TRUE(writer.open());
    QImage small(10, 10, QImage::Format_ARGB32);
    // 248, 0 and 128 are multiples of 8, so they lose nothing in 5-bit channels and the stretched
    // fill can be compared exactly.
    small.fill(qRgb(248, 0, 128));
    EXPECT_TRUE(writer.addFrame(small));
    // A null picture returns success yet adds no frame, so the count stays 1.
    EXPECT_TRUE(writer.addFrame(QImage())) << "nothing to draw, and nothing wrong";
    EXPECT_EQ(writer.frameCount(), 1);
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(probeVideo(path)["nb_read_frames"], "1");
    QImage expected(64, 48, QImage::Format_RGB32);
    expected.fill(qRgb(248, 0, 128));
    EXPECT_TRUE(decodeFrame(path, 0, "rgb555le") == testing::expectedRgb555(expected));
}

TEST_F(AviWriterTest, APictureChangedBetweenFramesIsConvertedAgain)
{
    // 21 pixels make two eight-pixel steps and five left over.
    configure("changed.avi", 21, 8);  // eight-pixel steps and a tail; padded rows
    ASSERT_TRUE(writer.open());
    QImage picture = testPicture(21, 8, 0);
    EXPECT_TRUE(writer.addFrame(picture));
    // The same unchanged picture twice: frame 1 must still equal the original.
    EXPECT_TRUE(writer.addFrame(picture));
    picture.setPixel(3, 4, qRgb(255, 255, 255));
    // One changed pixel: frame 2 must show it.
    EXPECT_TRUE(writer.addFrame(picture));
    const QImage frame2 = picture.copy();
    {
        QPainter painter(&picture);
        // Frame 3 is added while a QPainter is active on the picture.
        EXPECT_TRUE(writer.addFrame(picture));
        painter.fillRect(0, 0, 4, 4, Qt::red);  // the cache key stays; the picture does not
        // Painting through an active QPainter leaves the QImage cache key as it was, so frame 4
        // must show the red square although its key matches frame 3's.
        EXPECT_TRUE(writer.addFrame(picture));
    }
    ASSERT_TRUE(writer.close());
    EXPECT_TRUE(decodeFrame(path, 4, "rgb555le") == testing::expectedRgb555(picture));
    EXPECT_TRUE(decodeFrame(path, 1, "rgb555le") == testing::expectedRgb555(testPicture(21, 8, 0)));
    EXPECT_TRUE(decodeFrame(path, 2, "rgb555le") == testing::expectedRgb555(frame2));
}

// The movie takes its name only once it is finished: until then an earlier
// file of that name stays, and nothing but the movie is left in the folder.
TEST_F(AviWriterTest, ReplacesAnExistingFileOnlyWhenFinished)
{
    configure("a/b.c/movie.avi", 32, 32);
    std::filesystem::create_directories(dir.path() / "a" / "b.c");
    testing::writeBytes(path, {'o', 'l', 'd'});
    ASSERT_TRUE(writer.open());
    EXPECT_TRUE(writer.addFrame(testPicture(32, 32, 0)));
    // While the movie is being written, the name still holds the earlier file's bytes.
    EXPECT_EQ(testing::fileBytes(path), "old");
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(probeVideo(path)["nb_read_frames"], "1");
    // After close one entry is left in the folder: the movie, with no other file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "a" / "b.c"),
                            std::filesystem::directory_iterator()),
              1);

    configure("x/y/z/movie.avi", 32, 32);
    const Result<> opened = writer.open();
    // The message must carry the system's reason, and the folder must still not exist afterwards.
    ASSERT_FALSE(opened) << "a missing folder is not made behind the user's back";
    EXPECT_NE(opened.error().message.find("No such file or directory"), std::string::npos) << opened.error().message;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x"));
}

// One open failure: a name for the trace, a change made to the writer before open, and the start
// the error message must have.
struct OpenFailure {
    const char* name;
    std::function<void(AviWriter&)> arrange;
    const char* text;
};

TEST_F(AviWriterTest, EveryOpenFailureSaysWhyAndHoldsNothing)
{
    // Injected faults make file, stream and format creation fail; a zero width and an empty file
    // name fail without any fault.
    const OpenFailure rows[] = {
        {"file", [](AviWriter& w) { w.setInjectedFaults({.createFile = true}); }, kCannotCreateMovie},
        {"stream", [](AviWriter& w) { w.setInjectedFaults({.createStream = true}); }, kCannotCreateStream},
        {"format", [](AviWriter& w) { w.setInjectedFaults({.setFormat = true}); }, kCannotCreateStream},
        {"zero size", [](AviWriter& w) { w.setWidth(0); }, kCannotCreateMovie},
        {"no file name", [](AviWriter& w) { w.setFileName({}); }, kCannotCreateMovie},
    };
    for (const OpenFailure& row : rows) {
        SCOPED_TRACE(row.name);
        // A new writer for each row, so nothing from an earlier failed open carries over;
        // configure is called for the path it sets.
        AviWriter fresh;
        configure("failed.avi", 64, 48);
        fresh.setFileName(path);
        fresh.setWidth(64);
        fresh.setHeight(48);
        // An earlier file at the name, which a failed open must leave as it was.
        testing::writeBytes(path, {'o', 'l', 'd'});
        row.arrange(fresh);

        const Result<> opened = fresh.open();
        ASSERT_FALSE(opened);
        EXPECT_TRUE(opened.error().message.starts_with(row.text)) << opened.error().message;
        EXPECT_FALSE(fresh.isOpen());
        EXPECT_FALSE(fresh.addFrame(testPicture(64, 48, 0)));
        // Close after a failed open succeeds with nothing to release.
        EXPECT_TRUE(fresh.close()) << "nothing to close, and nothing released twice";
        EXPECT_EQ(dir.listing(), std::vector<std::string>{"failed.avi"}) << "no broken movie is left";
        EXPECT_EQ(testing::fileBytes(path), "old") << "the earlier file stays as it was";
    }
}

// A frame that cannot be written leaves the movie incomplete: AddFrame says
// so, and Close removes the file and says why instead of finishing it.
TEST_F(AviWriterTest, FailedWritesAreReportedAndTheIncompleteMovieRemoved)
{
    const struct {
        const char* name;
        InjectedFaults faults;
        AviFileLayout layout;
        // failWriteAt 2 lets frames 0 and 1 in and fails every later add; finishFile lets all five
        // in and fails at close; 8 << 10 = 8,192-byte parts fit one 6,144-byte frame, so the
        // fourth frame, needing a fourth part, fails.
        int framesWritten;  // before the first failure
    } rows[] = {
        {"frame write", {.failWriteAt = 2}, {}, 2},
        {"indexes and headers", {.finishFile = true}, {}, 5},
        {"no room for a fourth part", {}, {std::uint64_t(8) << 10, 3}, 3},  // one frame a part
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        configure("broken.avi", 64, 48);  // 6,144-byte frames
        // The fixture's writer is reused for every row, so faults and layout are set afresh and
        // none of the previous row's remain.
        writer.setInjectedFaults(row.faults);
        writer.setFileLayout(row.layout);
        ASSERT_TRUE(writer.open());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(bool(writer.addFrame(testPicture(64, 48, i))), i < row.framesWritten) << "frame " << i;
        EXPECT_EQ(writer.frameCount(), row.framesWritten);
        const Result<> closed = writer.close();
        EXPECT_FALSE(writer.isOpen());
        ASSERT_FALSE(closed);
        // The close error starts with a fixed prefix followed by the movie's path.
        EXPECT_TRUE(closed.error().message.starts_with("ＡＶＩファイル " + path)) << closed.error().message;
        EXPECT_NE(closed.error().message.find(path), std::string::npos);
        // The folder ends empty: the incomplete movie is gone and nothing else is left.
        EXPECT_TRUE(dir.listing().empty());
    }
}

}  // namespace
}  // namespace senki
