// The AVI writer: frames read back by FFmpeg's own tools, and every way an
// open or a write can fail.

#include "container/fourcc.h"
#include "movie/movie_writer.h"
#include "support/movie_probe.h"
#include "support/temp_dir.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace senki {
namespace {

using testing::DecodeFrame;
using testing::ProbeVideo;
using testing::TestPicture;

// Each test gets its own scratch folder and an unopened writer.
class MovieWriterTest : public ::testing::Test {
protected:
    // The writer set up for `name` in the scratch folder.
    void Configure(const std::string& name, int width, int height)
    {
        // The path stays in the fixture for probing; width and height go in as 16-bit values.
        path = dir.File(name);
        writer.SetFileName(path);
        writer.SetWidth(std::uint16_t(width));
        writer.SetHeight(std::uint16_t(height));
    }

    testing::TempDir dir;
    MovieWriter writer;
    std::string path;
};

TEST(MovieWriterSettingsTest, DefaultsAndSetterRules)
{
    MovieWriter writer;
    EXPECT_TRUE(writer.FileName().empty());
    EXPECT_EQ(writer.Width(), 320);
    EXPECT_EQ(writer.Height(), 240);
    EXPECT_EQ(writer.FrameRate(), 30);
    EXPECT_EQ(writer.BitDepth(), 16);
    EXPECT_FALSE(writer.IsOpen());

    // Frame rates are clamped to 1 through 30: 0 and -5 give 1, 31 and 1000 give 30.
    const std::pair<int, int> frameRates[] = {{0, 1}, {-5, 1}, {1, 1}, {17, 17}, {30, 30}, {31, 30}, {1000, 30}};
    for (const auto& [assigned, held] : frameRates) {
        writer.SetFrameRate(assigned);
        EXPECT_EQ(writer.FrameRate(), held) << "assigned " << assigned;
    }
    // Only the low 8 bits of the value count: 280 is 24 + 256.
    const std::pair<int, int> bitDepths[] = {{8, 16}, {32, 16}, {0, 16}, {16, 16}, {24, 24}, {280, 24}, {272, 16}};
    // Only 24 survives the low 8 bits as 24; 272 is 16 + 256, and 8, 32 and 0 become 16.
    for (const auto& [assigned, held] : bitDepths) {
        writer.SetBitDepth(assigned);
        EXPECT_EQ(writer.BitDepth(), held) << "assigned " << assigned;
    }
}

TEST_F(MovieWriterTest, WritesSixteenBitFramesThatFfmpegReadsBack)
{
    Configure("war.avi", 560, 375);
    ASSERT_TRUE(writer.Open());
    EXPECT_TRUE(writer.IsOpen());
    // 560 × 375 pixels × 2 bytes = 420,000 bytes a frame.
    EXPECT_EQ(writer.FrameBytes(), 420000);
    EXPECT_EQ(writer.FrameFormat().bitCount, 16);
    EXPECT_EQ(writer.FrameFormat().height, 375);
    // With nothing compressed, handler is 0 and quality 10000.
    EXPECT_EQ(writer.Header().handler, 0u);
    EXPECT_EQ(writer.Header().quality, 10000);
    std::vector<QImage> pictures;
    for (int i = 0; i < 4; ++i) {
        pictures.push_back(TestPicture(560, 375, i));
        EXPECT_TRUE(writer.AddFrame(pictures.back()));
    }
    EXPECT_EQ(writer.FrameCount(), 4);
    ASSERT_TRUE(writer.Close());
    EXPECT_FALSE(writer.IsOpen());

    auto video = ProbeVideo(path);
    EXPECT_EQ(video["exit"], "0");
    EXPECT_EQ(video["stderr"], "");
    EXPECT_EQ(video["codec_name"], "rawvideo");
    // Sixteen-bit frames read back as rgb555le.
    EXPECT_EQ(video["pix_fmt"], "rgb555le");
    EXPECT_EQ(video["width"], "560");
    EXPECT_EQ(video["height"], "375");
    EXPECT_EQ(video["r_frame_rate"], "30/1");
    EXPECT_EQ(video["nb_read_frames"], "4");
    EXPECT_EQ(video["TAG:title"], "VIDEO");
    // One K per packet: all four frames are key frames.
    EXPECT_EQ(testing::PacketKeyFlags(path), "KKKK");
    // Dividing by one frame's size gives 4 only while the headers and index stay under 420,000
    // bytes.
    EXPECT_EQ(std::filesystem::file_size(path) / 420000, 4u) << "no more than index and headers besides the frames";
    EXPECT_TRUE(DecodeFrame(path, 2, "rgb555le") == testing::ExpectedRgb555(pictures[2]));
}

TEST_F(MovieWriterTest, WritesTwentyFourBitFramesWithPaddedRows)
{
    Configure("deep.avi", 98, 30);  // rows of 294 bytes, padded to 296
    writer.SetBitDepth(24);
    writer.SetFrameRate(12);
    ASSERT_TRUE(writer.Open());
    EXPECT_EQ(writer.FrameBytes(), 100 * 30 * 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(writer.AddFrame(TestPicture(98, 30, i)));
    ASSERT_TRUE(writer.Close());

    auto video = ProbeVideo(path);
    // Twenty-four-bit frames read back as bgr24 at the 12 frames a second set above.
    EXPECT_EQ(video["pix_fmt"], "bgr24");
    EXPECT_EQ(video["r_frame_rate"], "12/1");
    EXPECT_EQ(video["nb_read_frames"], "3");
    EXPECT_TRUE(DecodeFrame(path, 1, "bgr24") == testing::ExpectedBgr24(TestPicture(98, 30, 1)));
}

TEST_F(MovieWriterTest, MovieOfManyRiffPartsIsReadWhole)
{
    Configure("long.avi", 160, 120);  // 38,400 bytes a frame
    // 256 << 10 = 262,144 bytes a part hold at most six 38,400-byte frames, so 30 frames need at
    // least five parts, which means four or more AVIX chunks.
    writer.SetFileLayout({std::uint64_t(256) << 10, 256});
    ASSERT_TRUE(writer.Open());
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(writer.AddFrame(TestPicture(160, 120, i)));
    ASSERT_TRUE(writer.Close());

    EXPECT_GE(testing::FileBytes(path).find("AVIX"), 0u);
    std::size_t parts = 0;
    const std::string bytes = testing::FileBytes(path);
    // Each match is counted and the search resumes past its four letters.
    for (std::size_t at = bytes.find("AVIX"); at != std::string::npos; at = bytes.find("AVIX", at + 4))
        ++parts;
    EXPECT_GE(parts, 4u) << "the movie spans several RIFF parts";
    auto video = ProbeVideo(path);
    EXPECT_EQ(video["nb_read_frames"], "30");
    EXPECT_EQ(video["stderr"], "") << "ffprobe finds nothing amiss";
    EXPECT_EQ(testing::PacketKeyFlags(path), std::string(30, 'K'));
    // The last frame lies in the last part.
    EXPECT_TRUE(DecodeFrame(path, 29, "rgb555le") == testing::ExpectedRgb555(TestPicture(160, 120, 29)));
}

TEST_F(MovieWriterTest, StretchesPicturesOfAnotherSizeAndSkipsNullOnes)
{
    Configure("stretch.avi", 64, 48);
    ASSERT_TRUE(writer.Open());
    QImage small(10, 10, QImage::Format_ARGB32);
    // 248, 0 and 128 are multiples of 8, so the stretched fill survives 5-bit channels exactly.
    small.fill(qRgb(248, 0, 128));
    EXPECT_TRUE(writer.AddFrame(small));
    // A null picture succeeds but adds no frame, so only one is counted.
    EXPECT_TRUE(writer.AddFrame(QImage())) << "nothing to draw, and nothing wrong";
    EXPECT_EQ(writer.FrameCount(), 1);
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(ProbeVideo(path)["nb_read_frames"], "1");
    QImage expected(64, 48, QImage::Format_RGB32);
    expected.fill(qRgb(248, 0, 128));
    EXPECT_TRUE(DecodeFrame(path, 0, "rgb555le") == testing::ExpectedRgb555(expected));
}

TEST_F(MovieWriterTest, APictureChangedBetweenFramesIsConvertedAgain)
{
    // 21 pixels are two eight-pixel steps and five left over.
    Configure("changed.avi", 21, 8);  // eight-pixel steps and a tail; padded rows
    ASSERT_TRUE(writer.Open());
    QImage picture = TestPicture(21, 8, 0);
    EXPECT_TRUE(writer.AddFrame(picture));
    // The same picture again: frame 1 must equal the original.
    EXPECT_TRUE(writer.AddFrame(picture));
    picture.setPixel(3, 4, qRgb(255, 255, 255));
    // The changed pixel must show in frame 2.
    EXPECT_TRUE(writer.AddFrame(picture));
    const QImage frame2 = picture.copy();
    {
        QPainter painter(&picture);
        // Frame 3 is added while a QPainter is active on the picture.
        EXPECT_TRUE(writer.AddFrame(picture));
        painter.fillRect(0, 0, 4, 4, Qt::red);  // the cache key stays; the picture does not
        // An active QPainter leaves the cache key unchanged, so frame 4 must show the red square
        // though its key equals frame 3's.
        EXPECT_TRUE(writer.AddFrame(picture));
    }
    ASSERT_TRUE(writer.Close());
    EXPECT_TRUE(DecodeFrame(path, 4, "rgb555le") == testing::ExpectedRgb555(picture));
    EXPECT_TRUE(DecodeFrame(path, 1, "rgb555le") == testing::ExpectedRgb555(TestPicture(21, 8, 0)));
    EXPECT_TRUE(DecodeFrame(path, 2, "rgb555le") == testing::ExpectedRgb555(frame2));
}

// Open makes any missing folders, and a finished movie takes the place of a file already at the
// name.
TEST_F(MovieWriterTest, CreatesMissingFoldersAndReplacesAnExistingFile)
{
    Configure("a/b.c/movie.avi", 32, 32);
    std::filesystem::create_directories(dir.Path() / "a" / "b.c");
    testing::WriteBytes(path, {'o', 'l', 'd'});
    ASSERT_TRUE(writer.Open());
    ASSERT_TRUE(writer.Close());
    // A movie closed without frames must still be readable, with the width set here.
    EXPECT_EQ(ProbeVideo(path)["width"], "32") << "a movie without frames replaced the old file";

    // None of x, y, z exists yet, and open succeeds.
    Configure("x/y/z/movie.avi", 32, 32);
    ASSERT_TRUE(writer.Open());
    EXPECT_TRUE(writer.AddFrame(TestPicture(32, 32, 0)));
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(ProbeVideo(path)["nb_read_frames"], "1");
}

TEST_F(MovieWriterTest, CompressesFrameByFrameWithTheGivenCodec)
{
    Configure("mjpeg.avi", 64, 48);
    // MJPG at quality 8000.
    ASSERT_TRUE(writer.Open(CompressionOptions{.codec = FourCC("MJPG"), .quality = 8000}));
    EXPECT_TRUE(writer.Compressing());
    // A compressing writer puts the codec's code and the given quality in the stream header.
    EXPECT_EQ(writer.Header().handler, FourCC("MJPG"));
    EXPECT_EQ(writer.Header().quality, 8000);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(writer.AddFrame(TestPicture(64, 48, i)));
    ASSERT_TRUE(writer.Close());

    auto video = ProbeVideo(path);
    EXPECT_EQ(video["codec_name"], "mjpeg") << video["stderr"];
    EXPECT_EQ(video["codec_tag_string"], "MJPG");
    EXPECT_EQ(video["nb_read_frames"], "6");
    EXPECT_EQ(video["TAG:title"], "VIDEO");
    // Each of the six MJPG packets is a key frame.
    EXPECT_EQ(testing::PacketKeyFlags(path), "KKKKKK");
    // Lossy, but the right way up and in the right colours.
    const std::string decoded = DecodeFrame(path, 3, "rgb24");
    // The source converted to RGB888 holds the bytes in the same order as the rgb24 decode, so
    // both can be compared byte by byte.
    const QImage source = TestPicture(64, 48, 3).convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(decoded.size(), std::size_t(64 * 48 * 3));
    long difference = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64 * 3; ++x)
            difference += std::abs(int(std::uint8_t(decoded[y * 64 * 3 + x])) - int(source.constScanLine(y)[x]));
    // The sum covers 64 × 48 × 3 = 9,216 bytes; divided by that it is the mean difference per
    // byte, which must stay under 8.
    EXPECT_LT(difference / (64 * 48 * 3), 8);
}

TEST_F(MovieWriterTest, FullFramesAsTheCodecWriteUncompressedFrames)
{
    Configure("full.avi", 64, 48);
    ASSERT_TRUE(writer.Open(CompressionOptions{.codec = kFullFramesHandler}));
    // kFullFramesHandler starts no compression: the header is as for an uncompressed movie and the
    // frame decodes exactly.
    EXPECT_FALSE(writer.Compressing());
    EXPECT_EQ(writer.Header().handler, 0u);
    EXPECT_EQ(writer.Header().quality, 10000);
    EXPECT_TRUE(writer.AddFrame(TestPicture(64, 48, 5)));
    ASSERT_TRUE(writer.Close());
    EXPECT_TRUE(DecodeFrame(path, 0, "rgb555le") == testing::ExpectedRgb555(TestPicture(64, 48, 5)));
}

// One open failure: name for the trace, a change made before open, the compression to open with or
// none, and the message's expected start.
struct OpenFailure {
    const char* name;
    std::function<void(MovieWriter&)> arrange;
    std::optional<CompressionOptions> compression;
    const char* text;
};

TEST_F(MovieWriterTest, EveryOpenFailureSaysWhyAndHoldsNothing)
{
    const CompressionOptions mjpeg{.codec = FourCC("MJPG")};
    // The first five rows open without compression; the last three open with a codec and fail at
    // its start, on an unknown code, or at file creation after the codec has started.
    const OpenFailure rows[] = {
        {"file", [](MovieWriter& w) { w.SetInjectedFaults({.createFile = true}); }, {}, kCannotCreateMovie},
        {"stream", [](MovieWriter& w) { w.SetInjectedFaults({.createStream = true}); }, {}, kCannotCreateStream},
        {"format", [](MovieWriter& w) { w.SetInjectedFaults({.setFormat = true}); }, {}, kCannotCreateStream},
        {"zero size", [](MovieWriter& w) { w.SetWidth(0); }, {}, kCannotCreateMovie},
        {"no file name", [](MovieWriter& w) { w.SetFileName({}); }, {}, kCannotCreateMovie},
        {"compression start", [](MovieWriter& w) { w.SetInjectedFaults({.startCompression = true}); }, mjpeg,
         kCannotStartCompression},
        {"unknown codec", [](MovieWriter&) {}, CompressionOptions{.codec = FourCC("????")}, kCannotStartCompression},
        {"file after the codec started", [](MovieWriter& w) { w.SetInjectedFaults({.createFile = true}); }, mjpeg,
         kCannotCreateMovie},
    };
    for (const OpenFailure& row : rows) {
        SCOPED_TRACE(row.name);
        // A new writer per row, so nothing from an earlier failure carries over; Configure is
        // called for the path it sets.
        MovieWriter fresh;
        Configure("failed.avi", 64, 48);
        fresh.SetFileName(path);
        fresh.SetWidth(64);
        fresh.SetHeight(48);
        row.arrange(fresh);

        // An empty optional opens an uncompressed movie.
        const Result<> opened = fresh.Open(row.compression);
        ASSERT_FALSE(opened);
        EXPECT_TRUE(opened.error().message.starts_with(row.text)) << opened.error().message;
        EXPECT_FALSE(fresh.IsOpen());
        EXPECT_FALSE(fresh.AddFrame(TestPicture(64, 48, 0)));
        // Close after a failed open succeeds with nothing to release.
        EXPECT_TRUE(fresh.Close()) << "nothing to close, and nothing released twice";
        // No file was put at the path first, so a failed open must leave nothing there.
        EXPECT_FALSE(std::filesystem::exists(path)) << "no broken movie is left";
    }
}

// A frame that cannot be written leaves the movie incomplete: AddFrame says
// so, and Close removes the file and says why instead of finishing it.
TEST_F(MovieWriterTest, FailedWritesAreReportedAndTheIncompleteMovieRemoved)
{
    // failWriteAt 2 lets frames 0 and 1 in and fails the rest; finishFile lets all five in and
    // fails at close; 8 << 10 = 8,192-byte parts fit one 6,144-byte frame, so the frame needing a
    // fourth part fails.
    const struct {
        const char* name;
        InjectedFaults faults;
        AviFileLayout layout;
        int framesWritten;  // before the first failure
    } rows[] = {
        {"frame write", {.failWriteAt = 2}, {}, 2},
        {"indexes and headers", {.finishFile = true}, {}, 5},
        {"no room for a fourth part", {}, {std::uint64_t(8) << 10, 3}, 3},  // one frame a part
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Configure("broken.avi", 64, 48);  // 6,144-byte frames
        // The fixture's writer is reused for each row, so faults and layout are set afresh.
        writer.SetInjectedFaults(row.faults);
        writer.SetFileLayout(row.layout);
        ASSERT_TRUE(writer.Open());
        // An add succeeds exactly while i is below framesWritten; after the first failure every
        // later one fails.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(bool(writer.AddFrame(TestPicture(64, 48, i))), i < row.framesWritten) << "frame " << i;
        EXPECT_EQ(writer.FrameCount(), row.framesWritten);
        const Result<> closed = writer.Close();
        EXPECT_FALSE(writer.IsOpen());
        ASSERT_FALSE(closed);
        // The close error starts with a fixed prefix followed by the movie's path.
        EXPECT_TRUE(closed.error().message.starts_with("ＡＶＩファイル " + path)) << closed.error().message;
        EXPECT_NE(closed.error().message.find(path), std::string::npos);
        // The incomplete movie is deleted at close.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST_F(MovieWriterTest, AFrameThatFailsToCompressIsSkippedAndTheMovieGoesOn)
{
    Configure("gap.avi", 64, 48);
    // failCompressAt 1 makes the second frame fail to compress.
    writer.SetInjectedFaults({.failCompressAt = 1});
    ASSERT_TRUE(writer.Open(CompressionOptions{.codec = FourCC("MJPG")}));
    EXPECT_TRUE(writer.AddFrame(TestPicture(64, 48, 0)));
    const Result<> failed = writer.AddFrame(TestPicture(64, 48, 1));
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().message.starts_with(kCannotCompressFrame));
    // The failed frame is not counted, and the writer stays open for more frames.
    EXPECT_EQ(writer.FrameCount(), 1);
    // With the faults cleared frame 2 goes in, so the finished movie holds two frames.
    writer.SetInjectedFaults({});
    EXPECT_TRUE(writer.AddFrame(TestPicture(64, 48, 2)));
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(testing::ProbeVideo(path)["nb_read_frames"], "2");
}

}  // namespace
}  // namespace senki
