// Compressing a finished movie in place: which file lies at the movie's name
// and at the temporary name after every way through.

#include "container/fourcc.h"
#include "movie/compress_in_place.h"
#include "support/movie_probe.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace senki {
namespace {

using testing::fileBytes;
using testing::probeVideo;

// The uncompressed test movie's frame count, which the compressed movie must keep.
constexpr int kFrames = 45;
// Options naming the MJPG codec by its four-character code.
const CompressionOptions kMjpeg{.codec = fourcc("MJPG")};

class CompressInPlaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from a freshly made uncompressed movie; its bytes are kept so a failure
        // can be shown to leave it unchanged.
        ASSERT_TRUE(testing::makeUncompressedMovie(movie_, kFrames));
        uncompressed_ = fileBytes(movie_);
    }

    testing::TempDir dir_;
    // dir_ is declared before movie_, so it is built first and movie_'s initialiser can call
    // dir_.file; swapping the two declarations would use dir_ before it exists.
    std::string movie_ = dir_.file("war.avi");
    std::string uncompressed_;
};

TEST_F(CompressInPlaceTest, TheCompressedMovieTakesTheName)
{
    const Result<> compressed = compressInPlace(movie_, kMjpeg, {});
    ASSERT_TRUE(compressed) << compressed.error().message;
    auto probe = probeVideo(movie_);
    EXPECT_EQ(probe["codec_name"], "mjpeg");
    EXPECT_EQ(probe["nb_read_frames"], std::to_string(kFrames));
    // holdsAtMost allows only the movie's name in the folder, so no temporary file is left.
    EXPECT_TRUE(dir_.holdsAtMost("war.avi"));
}

TEST_F(CompressInPlaceTest, CancelAndFailureKeepTheUncompressedMovie)
{
    // goOn is what the progress callback returns, false asking to cancel; cancelled is the flag
    // the error must carry. The unknown codec and kFullFramesHandler fail without a cancel.
    const struct {
        const char* what;
        CompressionOptions options;
        bool goOn;
        bool cancelled;
    } rows[] = {
        {"cancelled", kMjpeg, false, true},
        {"unknown codec", {.codec = fourcc("????")}, true, false},
        {"full frames", {.codec = kFullFramesHandler}, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The callback ignores the int it is given and only answers whether to go on.
        const Result<> compressed = compressInPlace(movie_, row.options, [&](int) { return row.goOn; });
        ASSERT_FALSE(compressed);
        EXPECT_EQ(compressed.error().cancelled, row.cancelled);
        EXPECT_TRUE(compressed.error().message.starts_with(kCompressionAborted)) << compressed.error().message;
        // A cancel's message is kCompressionAborted alone; a failure adds its reason after it.
        EXPECT_EQ(compressed.error().message.size() > std::string(kCompressionAborted).size(), !row.cancelled)
            << "a failure says why below the text";
        EXPECT_TRUE(dir_.holdsAtMost("war.avi"));
        // The movie's bytes are exactly those from before compression.
        EXPECT_TRUE(fileBytes(movie_) == uncompressed_);
    }
}

// When the compressed movie cannot take the movie's name, the user learns
// why, and nothing is left but what lies there.
TEST_F(CompressInPlaceTest, AFailedReplaceSaysWhyAndLeavesNothing)
{
    // replaced makes the swap happen on the first callback only; later calls just go on.
    bool replaced = false;
    const Result<> compressed = compressInPlace(movie_, kMjpeg, [&](int) {
        // Meanwhile something else takes the movie's name: a folder, which
        // the compressed file cannot replace.
        if (!replaced) {
            // The movie is replaced by a folder holding a file, so the compressed file cannot be
            // moved onto the name.
            std::filesystem::remove(movie_);
            std::filesystem::create_directory(movie_);
            testing::writeBytes(movie_ + "/keep", {1});
            replaced = true;
        }
        return true;
    });
    ASSERT_FALSE(compressed);
    EXPECT_TRUE(compressed.error().message.starts_with(kCompressionAborted)) << compressed.error().message;
    // The error names the movie's path.
    EXPECT_NE(compressed.error().message.find(movie_), std::string::npos) << compressed.error().message;
    EXPECT_TRUE(dir_.holdsAtMost("war.avi"));
    // The folder and its file survive the failure.
    EXPECT_TRUE(std::filesystem::exists(movie_ + "/keep"));
}

TEST_F(CompressInPlaceTest, AMovieOrStreamThatCannotBeOpenedIsNamedAsSuch)
{
    struct Case {
        const char* what;
        std::string make;  // an ffmpeg command line writing to the movie, "garbage", or empty for no file
        const char* text;
    };
    const Case cases[] = {
        {"missing file", "", kCannotOpenMovie},
        {"not a movie", "garbage", kCannotOpenMovie},
        {"sound only", "-f lavfi -i sine=duration=0.2 -c:a pcm_s16le", kCannotOpenVideoStream},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with nothing at the movie's name.
        std::filesystem::remove(movie_);
        if (c.make == "garbage")
            testing::writeBytes(movie_, std::vector<std::uint8_t>(4096, 0x5A));
        else if (!c.make.empty())
            ASSERT_TRUE(testing::runTool("ffmpeg -v error -y " + c.make + " '" + movie_ + "'"));
        const Result<> compressed = compressInPlace(movie_, kMjpeg, {});
        ASSERT_FALSE(compressed);
        // The fixed text is followed by a newline, with the reason below it.
        EXPECT_TRUE(compressed.error().message.starts_with(std::string(c.text) + "\n")) << compressed.error().message;
        EXPECT_TRUE(dir_.holdsAtMost("war.avi"));
    }
}

}  // namespace
}  // namespace senki
