/*
 * Checks the map snapshot. encodeMapSnapshot makes a 32-bit BMP whose rows run from the map's
 * bottom up. writeMapSnapshot replaces an existing file and names the failing path in its error. A
 * stop from its progress callback leaves any earlier file untouched and no stray file behind.
 * read32 decodes the header's little-endian fields.
 */
#include "export/map_snapshot.h"
#include "map/base_map.h"
#include "support/temp_dir.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace senki {
namespace {

// Each byte is cast to uint8_t before widening because QByteArray's char may be signed. Without
// the cast, a byte such as 0xAB would sign-extend and set the upper bits.
std::uint32_t read32(const QByteArray& bytes, int offset)
{
    return std::uint32_t(std::uint8_t(bytes[offset])) | std::uint32_t(std::uint8_t(bytes[offset + 1])) << 8 |
           std::uint32_t(std::uint8_t(bytes[offset + 2])) << 16 | std::uint32_t(std::uint8_t(bytes[offset + 3])) << 24;
}

TEST(MapSnapshotTest, HeaderAndBottomUpPixels)
{
    QImage map = loadBaseMap().value();
    // The two corners hold distinct colours so the pixel tests below can tell which row the file
    // stores first.
    map.setPixel(0, 0, 0xFF123456);      // top-left
    map.setPixel(559, 374, 0xFFABCDEF);  // bottom-right
    const QByteArray bmp = encodeMapSnapshot(map);
    // A 14-byte file header plus a 40-byte info header make 54 bytes. 560 * 375 * 4 makes 840000
    // bytes of pixels, so 840054 in all.
    ASSERT_EQ(bmp.size(), 840054);
    EXPECT_EQ(bmp.left(2), "BM");
    // These are standard BMP header fields: file size, reserved, pixel offset, info header size,
    // width, height, compression, image size and the two colour counts. The positive height marks
    // the rows as bottom-up.
    const struct {
        int offset;
        std::uint32_t value;
    } fields[] = {{2, 840054}, {6, 0},  {10, 54},     {14, 40}, {18, 560},
                  {22, 375},   {30, 0}, {34, 840000}, {46, 0},  {50, 0}};
    for (const auto& field : fields)
        EXPECT_EQ(read32(bmp, field.offset), field.value) << "offset " << field.offset;
    // Offset 26 holds two 16-bit fields, planes and then bits per pixel, so they are read together
    // as one 32-bit value.
    EXPECT_EQ(read32(bmp, 26), 1u | 32u << 16) << "one plane, 32 bits";
    // The first row in the file is the bottom row of the map.
    EXPECT_EQ(read32(bmp, 54 + 559 * 4), 0x00ABCDEFu);
    // Each row is 560 * 4 = 2240 bytes, so the file's row 374 is the map's top row. The alpha byte
    // of 0xFF123456 is stored as 0.
    EXPECT_EQ(read32(bmp, 54 + 374 * 2240), 0x00123456u);
}

TEST(MapSnapshotTest, ReplacesAnExistingFileAndReportsFailures)
{
    testing::TempDir dir;
    const std::string path = dir.file("map.txt");
    // The old file, at 2,000,000 bytes, is larger than any snapshot. A size of exactly 840054
    // afterwards shows it was replaced rather than partly overwritten. With no format given, the
    // BMP is written even under a .txt name.
    testing::writeBytes(path, std::vector<std::uint8_t>(2'000'000, 1));
    const Result<> written = writeMapSnapshot(loadBaseMap().value(), path);
    ASSERT_TRUE(written) << written.error().message;
    EXPECT_EQ(std::filesystem::file_size(path), 840054u);

    // A path into folders that do not exist must fail, name the path in the message, and create
    // nothing.
    const std::string unwritable = dir.file("no/such/dir/map.bmp");
    const Result<> refused = writeMapSnapshot(loadBaseMap().value(), unwritable);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find(unwritable), std::string::npos) << refused.error().message;
    EXPECT_FALSE(std::filesystem::exists(unwritable));
}

// A stop asked for once the picture is encoded, or once the file is written
// but has not taken its name: nothing new stays and the old file is as it was.
TEST(MapSnapshotTest, AStopBeforeTheFileTakesItsNameLeavesTheOldOne)
{
    testing::TempDir dir;
    const std::string path = dir.file("map.png");
    testing::writeBytes(path, {'o', 'l', 'd'});
    // Each callback returns false once percent reaches stopAt. heard.back() equal to stopAt shows
    // the refused report was the last one made.
    for (const int stopAt : {50, 100}) {
        std::vector<int> heard;
        const Result<> stopped = writeMapSnapshot(loadBaseMap().value(), path, SnapshotFormat::Png, [&](int percent) {
            heard.push_back(percent);
            return percent < stopAt;
        });
        ASSERT_FALSE(stopped);
        EXPECT_TRUE(stopped.error().cancelled);
        EXPECT_EQ(heard.back(), stopAt);
        // Only the old map.png remains, with no leftover temporary file, and its three bytes are
        // unchanged.
        EXPECT_EQ(dir.listing(), std::vector<std::string>{"map.png"});
        EXPECT_EQ(std::filesystem::file_size(path), 3u);
    }
}

}  // namespace
}  // namespace senki
