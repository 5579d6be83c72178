#pragma once
// Reads the video stream of a movie, compresses it with the codec and
// settings of a CompressionOptions and writes it to a new AVI file,
// reporting the percentage done as it goes.

#include "base/error.h"
#include "base/progress.h"
#include "codec/compression_options.h"

#include <cstdint>
#include <filesystem>

namespace senki {

class MovieReader;

// Writes the movie of `source`, read from its first frame on, to `output`
// and returns the number of frames written. `options.codec` names the codec
// (see codec_catalog.h); full frames are not a compression and fail. On
// failure or cancel no file is left at `output`.
Result<std::int64_t> transcodeMovie(MovieReader& source, const std::filesystem::path& output,
                                    const CompressionOptions& options, const ProgressCallback& progress);

}  // namespace senki
