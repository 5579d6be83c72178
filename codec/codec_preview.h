#pragma once
// The preview of the compression choice: a movie's first frame as it is, and
// as it comes out of a codec with given settings.

#include "base/error.h"
#include "codec/compression_options.h"
#include "codec/ffmpeg_handles.h"

#include <QImage>

#include <filesystem>

namespace senki {

class CodecPreview {
public:
    // Reads the first frame of the movie.
    Result<> load(const std::filesystem::path& movie);

    QImage original() const { return original_; }
    // The first frame compressed with `options` and decoded again. Full
    // frames give the original.
    Result<QImage> compressed(const CompressionOptions& options) const;

private:
    ffmpeg::FramePtr frame_;
    QImage original_;
};

}  // namespace senki
