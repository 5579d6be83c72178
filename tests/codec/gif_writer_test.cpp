// The GIF writer read back by FFmpeg, an independent reader: the pictures
// exact at every scale, through the LZW table's clearing, widest codes and
// runs,
// with the palette written once the colours are known, and the delays as
// asked, long ones split.

#include "codec/gif_writer.h"
#include "support/movie_probe.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>

namespace senki {
namespace {

// `count` colours, the first of them the background.
std::vector<QRgb> paletteOf(int count)
{
    std::vector<QRgb> palette;
    for (int i = 0; i < count; ++i)
        palette.push_back(qRgb(i, 255 - i, (i * 37) & 0xFF));
    return palette;
}

enum class Kind {
    Block,  // one colour with a block of another
    Noise,  // every pixel any colour, which fills the LZW table again and again
    Runs,   // runs of any colour and length, which the LZW matches whole as far as it knows them
};

// A picture in `palette`.
QImage pictureIn(const std::vector<QRgb>& palette, int width, int height, Kind kind, int seed)
{
    QImage picture(width, height, QImage::Format_RGB32);
    std::mt19937 random(seed);
    std::size_t colour = 0;
    int runLeft = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inBlock = x >= seed % width && x < seed % width + 5 && y >= 2 && y < 6;
            if (runLeft-- == 0) {
                colour = random() % palette.size();
                runLeft = int(random() % 90);
            }
            switch (kind) {
            case Kind::Block: picture.setPixel(x, y, palette[inBlock ? palette.size() - 1 : 0]); break;
            case Kind::Noise: picture.setPixel(x, y, palette[random() % palette.size()]); break;
            case Kind::Runs: picture.setPixel(x, y, palette[colour]); break;
            }
        }
    return picture;
}

std::string scaledBgra(const QImage& picture, int scale)
{
    const QImage scaled = picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    std::string bytes;
    for (int y = 0; y < scaled.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(scaled.constScanLine(y)), std::size_t(scaled.width()) * 4);
    return bytes;
}

TEST(GifWriterTest, PicturesComeBackExact)
{
    struct Picture {
        Kind kind;
        int seed;
    };
    const struct {
        const char* name;
        int colours, width, height, scale;
        std::vector<Picture> pictures;
    } cases[] = {
        {"noise fills the code table", 255, 300, 200, 1, {{Kind::Noise, 1}, {Kind::Noise, 2}, {Kind::Block, 3}}},
        {"a block that moves, scaled",
         2,
         40,
         30,
         3,
         {{Kind::Block, 1}, {Kind::Block, 9}, {Kind::Noise, 3}, {Kind::Block, 20}}},
        {"one colour", 1, 16, 9, 8, {{Kind::Block, 1}, {Kind::Block, 1}}},
        {"a picture that does not change", 8, 20, 20, 2, {{Kind::Noise, 5}, {Kind::Noise, 5}}},
        {"runs through the table's clearing, scaled", 40, 400, 300, 2, {{Kind::Runs, 1}, {Kind::Runs, 2}}},
    };
    testing::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QRgb> palette = paletteOf(c.colours);
        std::vector<QImage> pictures;
        for (const Picture& p : c.pictures)
            pictures.push_back(pictureIn(palette, c.width, c.height, p.kind, p.seed));
        const std::filesystem::path path = dir.file("test.gif");
        Result<AtomicFile> file = AtomicFile::create(path);
        ASSERT_TRUE(file);
        Result<std::unique_ptr<GifWriter>> writer = GifWriter::start(*file, c.width, c.height, c.scale, "title");
        ASSERT_TRUE(writer) << writer.error().message;
        std::string expected;
        for (const QImage& picture : pictures) {
            ASSERT_TRUE((*writer)->addPicture(picture, 10));
            expected += scaledBgra(picture, c.scale);
        }
        ASSERT_TRUE((*writer)->finish());
        ASSERT_TRUE(file->commit());
        // Each frame once, however long it lasts.
        const std::string decoded = testing::runProgram("ffmpeg -v error -i " + testing::quoted(path.string()) +
                                                        " -fps_mode passthrough -f rawvideo -pix_fmt bgra -")
                                        .out;
        EXPECT_EQ(decoded.size(), expected.size());
        EXPECT_TRUE(decoded == expected);
    }
}

TEST(GifWriterTest, DelaysAsAskedAndLongOnesSplit)
{
    EXPECT_EQ(gifFrameDelays(50), std::vector<int>{50});
    EXPECT_EQ(gifFrameDelays(65535), std::vector<int>{65535});
    // No frame shorter than browsers play as asked: the one before gives it a hundredth.
    EXPECT_EQ(gifFrameDelays(65536), (std::vector<int>{65534, 2}));
    EXPECT_EQ(gifFrameDelays(3 * 65535 + 7), (std::vector<int>{65535, 65535, 65535, 7}));

    testing::TempDir dir;
    const std::filesystem::path path = dir.file("long.gif");
    Result<AtomicFile> file = AtomicFile::create(path);
    ASSERT_TRUE(file);
    const std::vector<QRgb> palette = paletteOf(3);
    Result<std::unique_ptr<GifWriter>> writer = GifWriter::start(*file, 8, 8, 1, "");
    ASSERT_TRUE(writer);
    ASSERT_TRUE((*writer)->addPicture(pictureIn(palette, 8, 8, Kind::Block, 1), 70000));
    ASSERT_TRUE((*writer)->addPicture(pictureIn(palette, 8, 8, Kind::Block, 2), 25));
    ASSERT_TRUE((*writer)->finish());
    ASSERT_TRUE(file->commit());
    const testing::ProgramRun probe = testing::runProgram(
        "ffprobe -v error -show_entries packet=duration -of csv=p=0 " + testing::quoted(path.string()));
    EXPECT_EQ(probe.out, "65535\n4465\n25\n");
}

TEST(GifWriterTest, RefusesWhatAGifCannotHold)
{
    testing::TempDir dir;
    Result<AtomicFile> file = AtomicFile::create(dir.file("refused.gif"));
    ASSERT_TRUE(file);
    EXPECT_FALSE(GifWriter::start(*file, 9000, 8, 8, ""));
    Result<std::unique_ptr<GifWriter>> writer = GifWriter::start(*file, 16, 16, 1, "");
    ASSERT_TRUE(writer);
    // 255 colours fit, the 256th does not: one entry marks the pixels that did not change.
    const std::vector<QRgb> colours = paletteOf(256);
    QImage picture(16, 16, QImage::Format_RGB32);
    for (int i = 0; i < 256; ++i)
        picture.setPixel(i % 16, i / 16, colours[std::size_t(std::min(i, 254))]);
    EXPECT_TRUE((*writer)->addPicture(picture, 10));
    picture.setPixel(15, 15, colours[255]);
    const Result<> added = (*writer)->addPicture(picture, 10);
    ASSERT_FALSE(added);
    EXPECT_NE(added.error().message.find("refused.gif\": the movie has more colours than a GIF can hold"),
              std::string::npos)
        << added.error().message;
}

}  // namespace
}  // namespace senki
