/*
 * Serializes the 40-byte bitmap information header in little-endian field order and turns a QImage
 * into bottom-up rows of 16, 24 or 32 bits. convertToBitmap first brings the picture to four bytes
 * a pixel with rgb32Pixels. It then passes each row to one row converter, last picture row first,
 * and zeroes the row padding and any tail of the buffer.
 */
#include "container/bitmap_info.h"

#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace senki {

static_assert(std::endian::native == std::endian::little, "frames are stored little-endian");

namespace {

// Both writers move `out` past what they wrote, so serializeBitmapInfo calls them in field order.
// Nine 4-byte and two 2-byte fields make the 40 bytes.
void put16(std::uint8_t*& out, std::uint16_t value)
{
    out[0] = std::uint8_t(value);
    out[1] = std::uint8_t(value >> 8);
    out += 2;
}

void put32(std::uint8_t*& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = std::uint8_t(value >> (8 * i));
    out += 4;
}

// 0xAARRGGBB to X1R5G5B5.
inline std::uint16_t toRgb555(std::uint32_t pixel)
{
    // Each shift moves a channel's top five bits into place. Example: 0x00FF8040 gives red 0x7C00,
    // green 0x0200 and blue 0x0008, so 0x7E08.
    return std::uint16_t(((pixel >> 9) & 0x7C00) | ((pixel >> 6) & 0x03E0) | ((pixel >> 3) & 0x001F));
}

void convertRow555(const std::uint32_t* in, std::uint16_t* out, int width)
{
    int x = 0;
#ifdef __SSE2__
    // Eight pixels at a time: the three fields shifted into place in 32-bit
    // lanes, then packed to 16 bits (every result is below 0x8000, so the
    // signed saturation of the pack never bites).
    const __m128i red = _mm_set1_epi32(0x7C00), green = _mm_set1_epi32(0x03E0), blue = _mm_set1_epi32(0x001F);
    auto fields = [&](__m128i p) {
        return _mm_or_si128(
            _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 9), red), _mm_and_si128(_mm_srli_epi32(p, 6), green)),
            _mm_and_si128(_mm_srli_epi32(p, 3), blue));
    };
    // The scalar loop below finishes the last width % 8 pixels, or every pixel without SSE2.
    for (; x + 8 <= width; x += 8) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packs_epi32(fields(low), fields(high)));
    }
#endif
    for (; x < width; ++x)
        out[x] = toRgb555(in[x]);
}

void convertRow32(const std::uint32_t* in, std::uint8_t* out, int width)
{
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = in[x] & 0xFFFFFFu;  // the fourth byte carries no meaning
        std::memcpy(out + 4 * x, &pixel, 4);
    }
}

void convertRow24(const std::uint32_t* in, std::uint8_t* out, int width)
{
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = in[x];
        // 0xAARRGGBB keeps blue in the low byte, so the three bytes come out blue, green, red.
        out[3 * x] = std::uint8_t(pixel);
        out[3 * x + 1] = std::uint8_t(pixel >> 8);
        out[3 * x + 2] = std::uint8_t(pixel >> 16);
    }
}

}  // namespace

std::vector<std::uint8_t> serializeBitmapInfo(const BitmapInfo& info)
{
    std::vector<std::uint8_t> bytes(kBitmapInfoBytes);
    std::uint8_t* out = bytes.data();
    put32(out, info.headerSize);
    put32(out, std::uint32_t(info.width));
    put32(out, std::uint32_t(info.height));
    put16(out, info.planes);
    put16(out, info.bitCount);
    put32(out, info.compression);
    put32(out, info.imageSize);
    put32(out, std::uint32_t(info.xPixelsPerMetre));
    put32(out, std::uint32_t(info.yPixelsPerMetre));
    put32(out, info.coloursUsed);
    put32(out, info.coloursImportant);
    return bytes;
}

std::size_t bitmapRowBytes(int width, int bitCount)
{
    // Example: width 5 at 24 bits is 15 bytes, rounded up to 16.
    return ((std::size_t(width) * std::size_t(bitCount) / 8) + 3) & ~std::size_t(3);
}

std::int64_t frameBufferBytes(int width, int height, int bitCount)
{
    // Example: width 5 at 24 bits gives (5 + 3) / 4 × 4 = 8 pixels, or 24 bytes a row, against the
    // 16 bytes from bitmapRowBytes.
    return (std::int64_t(width) + 3) / 4 * 4 * std::int64_t(height) * (bitCount / 8);
}

bool convertToBitmap(const QImage& picture, const BitmapInfo& info, std::uint8_t* out, std::size_t outBytes)
{
    const int width = info.width, height = info.height;
    const int bits = info.bitCount;
    // A zero width or height passes, writes no rows and zeroes all of out.
    if ((bits != 16 && bits != 24 && bits != 32) || width < 0 || height < 0 || picture.width() != width ||
        picture.height() != height)
        return false;
    const std::size_t rowBytes = bitmapRowBytes(width, bits);
    if (outBytes < rowBytes * std::size_t(height))
        return false;

    const QImage source = rgb32Pixels(picture);

    const std::size_t pixelBytes = std::size_t(width) * std::size_t(bits / 8);
    for (int row = 0; row < height; ++row) {
        // Bottom-up: the first stored row is the picture's last.
        const auto* in = reinterpret_cast<const std::uint32_t*>(source.constScanLine(height - 1 - row));
        std::uint8_t* dst = out + std::size_t(row) * rowBytes;
        if (bits == 16)
            convertRow555(in, reinterpret_cast<std::uint16_t*>(dst), width);
        else if (bits == 24)
            convertRow24(in, dst, width);
        else
            convertRow32(in, dst, width);
        // Zeroing the padding leaves no earlier bytes of out in the stored frame.
        if (rowBytes > pixelBytes)
            std::memset(dst + pixelBytes, 0, rowBytes - pixelBytes);
    }
    const std::size_t used = rowBytes * std::size_t(height);
    if (outBytes > used)
        std::memset(out + used, 0, outBytes - used);
    return true;
}

QImage rgb32Pixels(const QImage& picture)
{
    // ARGB32 is used as it stands, because convertRow32 and convertRow24 drop the fourth byte and
    // toRgb555 reads no bit above 23.
    if (picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32)
        return picture;
    return picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace senki
