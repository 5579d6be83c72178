/*
 * Writes a map as a BMP or PNG file. The BMP bytes are built here from a file header, the shared
 * bitmap information header and the converted pixels, while the PNG comes from the plain PNG
 * encoder. Either way, the whole file is handed to an atomic write that reports progress.
 */
#include "export/map_snapshot.h"

#include "base/atomic_file.h"
#include "container/bitmap_info.h"
#include "export/file_extension.h"
#include "export/plain_png.h"

#include <cstdint>
#include <string>

namespace senki {

namespace {

constexpr int kFileHeaderBytes = 14;
// 96 / 0.0254 ≈ 3779.5, rounded to 3780.
constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 dots per inch

// Stores the value little-endian, lowest byte first, as BMP headers need: an offset of 54 (0x36)
// becomes 36 00 00 00.
void put32(char* out, std::uint32_t value)
{
    for (int b = 0; b < 4; ++b)
        out[b] = char((value >> (8 * b)) & 0xFF);
}

}  // namespace

QByteArray encodeMapSnapshot(const QImage& map)
{
    BitmapInfo info;
    info.width = map.width();
    info.height = map.height();  // positive: bottom row first
    info.bitCount = 32;
    info.imageSize = std::uint32_t(bitmapRowBytes(info.width, 32) * std::size_t(info.height));
    info.xPixelsPerMetre = info.yPixelsPerMetre = kPixelsPerMetre;
    // The pixels begin right after both headers, at 14 + 40 = 54 bytes.
    const std::uint32_t offset = kFileHeaderBytes + kBitmapInfoBytes;

    // The buffer is zero-filled, so the reserved words at bytes 6 to 9 stay 0 without being
    // written.
    QByteArray file(qsizetype(offset + info.imageSize), '\0');
    char* out = file.data();
    out[0] = 'B';
    out[1] = 'M';
    put32(out + 2, offset + info.imageSize);  // the file's size; two reserved words of 0 follow
    put32(out + 10, offset);
    const std::vector<std::uint8_t> header = serializeBitmapInfo(info);
    std::copy(header.begin(), header.end(), out + kFileHeaderBytes);
    convertToBitmap(map.convertToFormat(QImage::Format_RGB32), info, reinterpret_cast<std::uint8_t*>(out + offset),
                    info.imageSize);
    return file;
}

std::optional<SnapshotFormat> snapshotFormatOf(const std::filesystem::path& path)
{
    const std::string extension = lowerExtension(path);
    if (extension == ".bmp")
        return SnapshotFormat::Bmp;
    if (extension == ".png")
        return SnapshotFormat::Png;
    return std::nullopt;
}

Result<> writeMapSnapshot(const QImage& map, const std::filesystem::path& path, SnapshotFormat format,
                          const ProgressCallback& progress)
{
    QByteArray bytes;
    if (format == SnapshotFormat::Bmp) {
        bytes = encodeMapSnapshot(map);
    } else {
        Result<QByteArray> png = encodePlainPng(map);
        if (!png)
            return fail("Cannot write file \"" + path.native() + "\": " + png.error().message);
        bytes = std::move(*png);
    }
    // Encoding counts as half the job, and a stop here returns before anything touches the disk.
    if (progress && !progress(50))
        return cancelledError();
    return writeFileAtomically(path, bytes.constData(), std::size_t(bytes.size()),
                               [&progress] { return !progress || progress(100); });
}

}  // namespace senki
