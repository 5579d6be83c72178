#pragma once
// The map snapshot: a map written as an uncompressed 32-bit BMP file, or as
// a PNG file.

#include "base/error.h"
#include "base/progress.h"

#include <QByteArray>
#include <QImage>

#include <filesystem>
#include <optional>

namespace senki {

// The BMP file of `map`: a 14-byte file header, a 40-byte information header
// and the rows bottom row first, four bytes a pixel (blue, green, red, 0).
// A 560 × 375 map gives 840,054 bytes.
QByteArray encodeMapSnapshot(const QImage& map);

enum class SnapshotFormat { Bmp, Png };

// The format that a file name's extension asks for, .bmp or .png in any
// case, or nothing for another name.
std::optional<SnapshotFormat> snapshotFormatOf(const std::filesystem::path& path);

// Writes `map` to `path` in `format`, creating or replacing the file. The
// file appears only once it is complete; on failure any earlier file is left
// as it was. `progress` hears 50 once the picture is encoded and 100 once
// the file is written, just before it takes its name; false from it stops
// the job and leaves nothing behind.
Result<> writeMapSnapshot(const QImage& map, const std::filesystem::path& path,
                          SnapshotFormat format = SnapshotFormat::Bmp, const ProgressCallback& progress = {});

}  // namespace senki
