#pragma once
// Reads the video stream of a movie, compresses it with the codec and
// settings of a CompressionOptions and writes it as a new AVI file,
// reporting the percentage done as it goes.

#include "base/atomic_file.h"
#include "base/error.h"
#include "base/progress.h"
#include "codec/compression_options.h"

#include <cstdint>

namespace senki {

class MovieReader;

// Writes the movie of `source`, read from its first frame on, into `output`
// (not committed) and returns the number of frames written. `options.codec`
// names the codec (see codec_catalog.h); full frames are not a compression
// and fail. A stop asked for by `progress` gives a cancelled error.
Result<std::int64_t> transcodeMovie(MovieReader& source, AtomicFile& output, const CompressionOptions& options,
                                    const ProgressCallback& progress);

}  // namespace senki
