/*
 * Tests the helpers that turn a QImage into a bottom-up bitmap buffer. frameBufferBytes and
 * bitmapRowBytes give the sizes. convertToBitmap writes the pixels at 16, 24 or 32 bits, zeroing
 * every byte it does not fill. It returns false, rather than writing, when the picture's size, the
 * buffer's length or the bit count does not fit the BitmapInfo it is given.
 */
#include "container/bitmap_info.h"

#include <gtest/gtest.h>

#include <vector>

namespace senki {
namespace {

TEST(BitmapInfoTest, FrameBufferBytesRoundsTheWidthUpToFourPixels)
{
    // frameBufferBytes rounds the width up to a multiple of four pixels. For 321 wide at 24 bits
    // that is 324 * 3 = 972 bytes a row. The last row's product, 65536 * 65535 * 3, is about 12.9
    // billion, so the result must be 64-bit.
    const struct {
        int width, height, bits;
        std::int64_t bytes;
    } rows[] = {
        {560, 375, 16, 420000},
        {560, 375, 24, 630000},
        {321, 1, 24, 972},
        {321, 1, 16, 648},
        {65535, 65535, 24, std::int64_t(65536) * 65535 * 3},  // no 32-bit overflow
    };
    for (const auto& row : rows)
        EXPECT_EQ(frameBufferBytes(row.width, row.height, row.bits), row.bytes) << row.width << "x" << row.height;
    // bitmapRowBytes rounds bytes, not pixels, up to a multiple of four. 321 * 3 = 963 becomes
    // 964, and 3 * 2 = 6 becomes 8.
    EXPECT_EQ(bitmapRowBytes(321, 24), 964u);
    EXPECT_EQ(bitmapRowBytes(3, 16), 8u);
}

TEST(BitmapInfoTest, ConvertsBottomUpWithZeroPadding)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 255, 0));
    picture.setPixel(2, 0, qRgb(0, 0, 255));
    picture.setPixel(0, 1, qRgb(8, 16, 24));
    picture.setPixel(1, 1, qRgb(255, 255, 255));
    picture.setPixel(2, 1, qRgb(7, 7, 7));  // below one 5-bit step

    BitmapInfo info;
    info.width = 3;
    info.height = 2;
    info.bitCount = 16;
    // The 0xEE fill shows which bytes convertToBitmap overwrites. The expected vectors have no
    // 0xEE left, so row padding and the spare tail past the last row are both zeroed.
    std::vector<std::uint8_t> frame(24, 0xEE);  // 8-byte rows plus 8 spare bytes
    ASSERT_TRUE(convertToBitmap(picture, info, frame.data(), frame.size()));
    // At 16 bits the pixels are little-endian 5-5-5 values with red in bits 10 to 14. (8,16,24)
    // gives 1 << 10 | 2 << 5 | 3 = 0x0443, stored as 43 04. (7,7,7) shifts to 0 in every channel.
    const std::vector<std::uint8_t> expected16 = {
        0x43, 0x04, 0xFF, 0x7F, 0x00, 0x00, 0, 0,  // bottom row first: (8,16,24), white, (7,7,7)
        0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0,  // red, green, blue
        0,    0,    0,    0,    0,    0,    0, 0};
    EXPECT_EQ(frame, expected16);

    info.bitCount = 24;
    frame.assign(24, 0xEE);  // 12-byte rows
    // The 24-bit case is given an RGB888 copy of the picture. Its bytes come out in blue, green,
    // red order, three pixels making 9 bytes plus 3 of zero padding.
    ASSERT_TRUE(convertToBitmap(picture.convertToFormat(QImage::Format_RGB888), info, frame.data(), frame.size()));
    const std::vector<std::uint8_t> expected24 = {24, 16, 8,   255, 255, 255, 7,   7, 7, 0, 0, 0,
                                                  0,  0,  255, 0,   255, 0,   255, 0, 0, 0, 0, 0};
    EXPECT_EQ(frame, expected24);

    // 32 bits, as the map snapshot stores them: the fourth byte is 0 whatever the picture holds.
    info.bitCount = 32;
    frame.assign(24, 0xEE);
    // The pixel is given a non-opaque alpha to show that the fourth byte of a 32-bit pixel is
    // still written as 0.
    picture.setPixel(1, 1, 0x80FFFFFF);
    ASSERT_TRUE(convertToBitmap(picture, info, frame.data(), frame.size()));
    const std::vector<std::uint8_t> expected32 = {24, 16, 8,   0, 255, 255, 255, 0, 7,   7, 7, 0,
                                                  0,  0,  255, 0, 0,   255, 0,   0, 255, 0, 0, 0};
    EXPECT_EQ(frame, expected32);
}

TEST(BitmapInfoTest, RefusesMismatchedPicturesAndSmallBuffers)
{
    BitmapInfo info;
    info.width = 4;
    info.height = 4;
    info.bitCount = 16;
    std::vector<std::uint8_t> frame(32);
    // A picture 5 wide against info.width 4 is refused.
    EXPECT_FALSE(convertToBitmap(QImage(5, 4, QImage::Format_RGB32), info, frame.data(), frame.size()));
    // A 4x4 picture at 16 bits needs 4 rows of 8 bytes, 32 in all, so 31 is too small.
    EXPECT_FALSE(convertToBitmap(QImage(4, 4, QImage::Format_RGB32), info, frame.data(), 31));
    // A bit count of 8 is refused.
    info.bitCount = 8;
    EXPECT_FALSE(convertToBitmap(QImage(4, 4, QImage::Format_RGB32), info, frame.data(), frame.size()));
}

}  // namespace
}  // namespace senki
