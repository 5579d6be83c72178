#pragma once
// Uncompressed bitmaps as BMP files and AVI streams store them: the 40-byte
// information header that describes one picture, and the conversion of a
// picture into bottom-up rows of 16, 24 or 32 bits per pixel.

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace senki {

inline constexpr std::uint32_t kUncompressedRgb = 0;  // the compression field of plain RGB rows
inline constexpr std::size_t kBitmapInfoBytes = 40;

struct BitmapInfo {
    std::uint32_t headerSize = kBitmapInfoBytes;
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive: rows are stored from the bottom up
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = kUncompressedRgb;  // or a codec's handler code
    std::uint32_t imageSize = 0;
    std::int32_t xPixelsPerMetre = 0;
    std::int32_t yPixelsPerMetre = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t coloursImportant = 0;
};

// The header as it is stored in a file: 40 little-endian bytes.
std::vector<std::uint8_t> serializeBitmapInfo(const BitmapInfo& info);

// Bytes of one stored row: the pixels, padded to a multiple of 4.
std::size_t bitmapRowBytes(int width, int bitCount);

// The buffer size of one movie frame as the writer reckons it: the width
// rounded up to a multiple of 4 pixels, times the height, times the bytes
// per pixel. It is never smaller than the padded frame. Computed in 64 bits
// so that no frame geometry overflows.
std::int64_t frameBufferBytes(int width, int height, int bitCount);

// Writes `picture` (already width × height of `info`) into `out` as bottom-up
// uncompressed rows of info.bitCount bits: 16 is little-endian RGB555 with
// the top bit 0; 24 is blue, green, red; 32 is blue, green, red, 0. Row
// padding and any bytes beyond the rows up to `outBytes` are zero. False
// when the picture does not match `info` or `out` is too small.
bool convertToBitmap(const QImage& picture, const BitmapInfo& info, std::uint8_t* out, std::size_t outBytes);

// `picture` with four bytes a pixel, the colour in the low 24 bits: itself
// when it already is (RGB32 or ARGB32, whose fourth byte takes no part),
// else converted.
QImage rgb32Pixels(const QImage& picture);

}  // namespace senki
