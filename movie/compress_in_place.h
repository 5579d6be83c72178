#pragma once
// Compresses a movie of full frames in place: the compressed movie is
// written into a new file beside it, which then takes the movie's name in
// one rename, so that one whole movie always lies there.

#include "base/error.h"
#include "base/progress.h"
#include "codec/compression_options.h"

#include <filesystem>

namespace senki {

class MovieReader;

// The texts of the failures, shown to the user as they are; the reason
// follows on the next line.
inline constexpr const char* kCannotOpenMovie = "ＡＶＩファイルを開けませんでした.";
inline constexpr const char* kCannotOpenVideoStream = "映像ストリームを開けませんでした.";
inline constexpr const char* kCompressionAborted = "圧縮ＡＶＩファイル作成を中断しました.";

// Opens the movie at `path` and its video stream, as compressing it does.
Result<> openMovieToCompress(MovieReader& reader, const std::filesystem::path& path);

// Compresses the movie at `path` with the codec of `options` (not full
// frames). On failure or cancel nothing new is left and the movie at `path`
// stays as it was; a cancel gives a cancelled kCompressionAborted.
Result<> compressInPlace(const std::filesystem::path& path, const CompressionOptions& options,
                         const ProgressCallback& progress);

}  // namespace senki
