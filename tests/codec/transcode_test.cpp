// Compressing a movie's video stream into a new AVI file: codecs, pixels,
// progress and failures, and the preview of the compression choice.

#include "codec/codec_catalog.h"
#include "codec/codec_preview.h"
#include "codec/movie_reader.h"
#include "codec/movie_transcoder.h"
#include "container/fourcc.h"
#include "support/movie_probe.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace senki {
namespace {

using testing::decodedPixels;
using testing::probeVideo;
using testing::TempDir;

// Frame count of the shared input; the pixel sizes and the progress arithmetic below are derived
// from it.
constexpr int kFrames = 45;

// One uncompressed input movie is made once per suite and shared by all tests; each test writes
// its outputs into its own out_.
class TranscodeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Static because SetUpTestSuite runs before any fixture object exists; deleted and reset
        // in TearDownTestSuite.
        dir_ = new TempDir;
        ASSERT_TRUE(testing::makeUncompressedMovie(input(), kFrames));
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    static std::string input() { return dir_->file("war.avi"); }
    // Options naming only the codec; findCodecByName's result is dereferenced, so the name must be
    // in the catalog.
    static CompressionOptions with(const char* codec) { return {.codec = findCodecByName(codec)->handler}; }

    // The movie at `input` transcoded into `output`.
    static Result<std::int64_t> transcode(const std::string& input, const std::string& output,
                                          const CompressionOptions& options, const ProgressCallback& progress = {})
    {
        MovieReader source;
        // Each step returns its own error, so a missing input fails before any output file is
        // created.
        if (Result<> opened = openMovie(source, input); !opened)
            return fail(opened.error());
        Result<AtomicFile> file = AtomicFile::create(output);
        if (!file)
            return fail(file.error());
        Result<std::int64_t> frames = transcodeMovie(source, *file, options, progress);
        // Only a successful transcode is committed; on failure or cancel the file stays
        // uncommitted, and the tests below expect nothing at the output path then.
        if (frames)
            if (Result<> committed = file->commit(); !committed)
                return fail(committed.error());
        return frames;
    }

    TempDir out_;
    static TempDir* dir_;
};
TempDir* TranscodeTest::dir_ = nullptr;

// Lossless codecs must keep every pixel of the 16-bit frames: no chroma
// subsampling and no rounding on the way.
TEST_F(TranscodeTest, LosslessCodecsKeepEveryPixel)
{
    // Compared as 24-bit pixels, which show each 5-bit value unchanged.
    const std::string original = decodedPixels(input(), "rgb24");
    // 560 × 375 pixels, 3 bytes each, for all 45 frames.
    ASSERT_EQ(original.size(), std::size_t(560 * 375 * 3 * kFrames));
    for (const CodecEntry& codec : availableCodecs()) {
        // Only lossless codecs that have an encoder are checked; the rest are skipped.
        if (!codec.lossless || !codec.encoder)
            continue;
        SCOPED_TRACE(codec.encoder);
        const std::string output = out_.file(std::string(codec.encoder) + ".avi");
        const Result<std::int64_t> frames = transcode(input(), output, with(codec.encoder));
        ASSERT_TRUE(frames) << frames.error().message;
        EXPECT_EQ(*frames, kFrames);
        // One byte comparison over every frame at once.
        EXPECT_TRUE(decodedPixels(output, "rgb24") == original);
    }
}

// H.264 as players take it: High profile 4:2:0, so the 375 rows get one
// more at the bottom that repeats the last.
TEST_F(TranscodeTest, H264IsHighProfile420WithThePaddedRowRepeatingTheBottomRow)
{
    const std::string output = out_.file("h264.avi");
    CompressionOptions options = with("h264");
    options.quality = 10000;
    const Result<std::int64_t> frames = transcode(input(), output, options);
    ASSERT_TRUE(frames) << frames.error().message;
    auto probe = probeVideo(output);
    EXPECT_EQ(probe["codec_name"], "h264");
    EXPECT_EQ(probe["profile"], "High");
    EXPECT_EQ(probe["pix_fmt"], "yuv420p");
    EXPECT_EQ(probe["width"], "560");
    // 376 rows: 4:2:0 halves the chroma rows, so the odd 375 is padded to an even height.
    EXPECT_EQ(probe["height"], "376");
    EXPECT_EQ(probe["nb_read_frames"], std::to_string(kFrames));

    // The luma plane only, one byte per pixel, so row 375 is the padded row and row 374 the last
    // real one.
    const std::string luma = decodedPixels(output, "gray");
    ASSERT_EQ(luma.size(), std::size_t(560 * 376 * kFrames));
    // Checks frames 0, 11, 22, 33 and 44.
    for (int frame = 0; frame < kFrames; frame += 11) {
        // Start of the frame in the gray buffer, 560 × 376 bytes per frame.
        const std::size_t base = std::size_t(frame) * 560 * 376;
        int far = 0;
        for (int x = 0; x < 560; ++x)
            far += std::abs(int(std::uint8_t(luma[base + 375 * 560 + x])) -
                            int(std::uint8_t(luma[base + 374 * 560 + x]))) > 8;
        EXPECT_EQ(far, 0) << "frame " << frame;
    }
}

// Video 1 and Cinepak take only whole 4 × 4 blocks, so their frames are
// padded like H.264's; the others keep the 375 rows.
TEST_F(TranscodeTest, LossyCodecsWriteEveryFrameUnderTheirHandlerCode)
{
    struct Case {
        const char* codec;
        const char* probedName;
        const char* tag;
        const char* height;
    };
    // 376 rows for the two block codecs, 375 for the others.
    const Case cases[] = {
        {"mjpeg", "mjpeg", "MJPG", "375"},
        {"mpeg4", "mpeg4", "XVID", "375"},
        {"msvideo1", "msvideo1", "CRAM", "376"},
        {"cinepak", "cinepak", "cvid", "376"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codec);
        const std::string output = out_.file(std::string(c.codec) + ".avi");
        CompressionOptions options = with(c.codec);
        options.keyFrameEvery = 10;
        options.quality = 5000;
        const Result<std::int64_t> frames = transcode(input(), output, options);
        ASSERT_TRUE(frames) << frames.error().message;
        auto probe = probeVideo(output);
        EXPECT_EQ(probe["codec_name"], c.probedName);
        // The tag is the handler code stored in the file, which can differ from the codec's name,
        // as mpeg4 under XVID.
        EXPECT_EQ(probe["codec_tag_string"], c.tag);
        EXPECT_EQ(probe["height"], c.height);
        EXPECT_EQ(probe["nb_read_frames"], std::to_string(kFrames));
    }
}

TEST_F(TranscodeTest, ReportsEveryPercentageOnceFromZeroToHundred)
{
    std::vector<int> reported;
    // The callback always returns true, so the transcode runs to the end.
    const Result<std::int64_t> frames = transcode(input(), out_.file("progress.avi"), with("mjpeg"), [&](int percent) {
        reported.push_back(percent);
        return true;
    });
    ASSERT_TRUE(frames) << frames.error().message;
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.front(), 0);
    EXPECT_EQ(reported.back(), 100);
    // Strictly rising, so no percentage is reported twice.
    for (std::size_t i = 1; i < reported.size(); ++i)
        EXPECT_LT(reported[i - 1], reported[i]);
    // 45 frames: one report per frame, each at the share of frames done.
    EXPECT_EQ(reported.size(), std::size_t(kFrames + 1));
    // Index 9 is the report after 9 frames: 9 × 100 / 45 = 20.
    EXPECT_EQ(reported[9], 9 * 100 / kFrames);
}

TEST_F(TranscodeTest, StopsAtTheFirstRequestAndLeavesNoFile)
{
    const std::string output = out_.file("aborted.avi");
    int calls = 0;
    const Result<std::int64_t> frames = transcode(input(), output, with("h264"), [&](int percent) {
        ++calls;
        // Returns false at the first report of 20 or more, asking the transcode to stop.
        return percent < 20;
    });
    ASSERT_FALSE(frames);
    // cancelled tells a stop request apart from a failure.
    EXPECT_TRUE(frames.error().cancelled);
    // Reports come at 0 and after each frame k at k × 100 / 45; the first reaching 20 is frame 9,
    // (20 × 45 + 99) / 100 rounding 900/100 up, so 10 calls in all.
    EXPECT_EQ(calls, 1 + (20 * kFrames + 99) / 100);
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(TranscodeTest, FailuresGiveAReasonAndLeaveNoFile)
{
    struct Case {
        const char* what;
        std::string input;
        std::string output;
        CompressionOptions options;
    };
    // A handler code with no catalog entry.
    const CompressionOptions unknown{.codec = fourcc("????")};
    // Every case must fail: no input, no output folder, "none" asked as the compression, and an
    // unknown handler.
    const Case cases[] = {
        {"missing input", out_.file("missing.avi"), out_.file("a.avi"), with("mjpeg")},
        {"missing output directory", input(), out_.file("no/such/dir.avi"), with("mjpeg")},
        {"full frames", input(), out_.file("b.avi"), with("none")},
        {"unknown handler", input(), out_.file("c.avi"), unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<std::int64_t> frames = transcode(c.input, c.output, c.options);
        ASSERT_FALSE(frames);
        EXPECT_FALSE(frames.error().cancelled);
        EXPECT_FALSE(frames.error().message.empty());
        // Checked by path: a failure must leave nothing at the output name.
        EXPECT_FALSE(std::filesystem::exists(c.output));
    }
}

// The dialog's preview: the first frame through each codec, at the movie's
// size; lossless codecs and full frames show it unchanged.
TEST_F(TranscodeTest, PreviewShowsTheFirstFrameThroughTheCodec)
{
    CodecPreview preview;
    const Result<> loaded = preview.load(input());
    ASSERT_TRUE(loaded) << loaded.error().message;
    const QImage original = preview.original();
    // The preview keeps the movie's own 560 × 375 size, without the padding some codecs add.
    ASSERT_EQ(original.size(), QSize(560, 375));
    for (const char* codec : {"none", "ffv1", "utvideo", "mjpeg", "h264", "mpeg4"}) {
        SCOPED_TRACE(codec);
        const Result<QImage> compressed = preview.compressed(with(codec));
        ASSERT_TRUE(compressed) << compressed.error().message;
        ASSERT_EQ(compressed->size(), original.size());
        // Only codecs the catalog marks lossless must return the frame unchanged; the rest need
        // only match its size.
        if (findCodecByName(codec)->lossless) {
            EXPECT_TRUE(*compressed == original);
        }
    }
}

TEST(CodecLookup, FindsEntriesByEncoderNameOrAlias)
{
    struct Case {
        const char* name;
        const char* handler;  // nullptr: no entry
    };
    // Covers encoder names, aliases such as xvid and libx264, the upper-case H264, and names with
    // no entry.
    const Case cases[] = {
        {"none", "DIB "},     {"libx264", "H264"}, {"h264", "H264"}, {"H264", "H264"},    {"mjpeg", "MJPG"},
        {"mpeg4", "XVID"},    {"xvid", "XVID"},    {"ffv1", "FFV1"}, {"utvideo", "ULRG"}, {"huffyuv", "HFYU"},
        {"magicyuv", "MAGY"}, {"h265", nullptr},   {"", nullptr},
    };
    for (const Case& c : cases) {
        const CodecEntry* entry = findCodecByName(c.name);
        if (!c.handler)
            EXPECT_EQ(entry, nullptr) << c.name;
        else
            EXPECT_EQ(entry ? fourccText(entry->handler) : "", c.handler) << c.name;
    }
}

}  // namespace
}  // namespace senki
