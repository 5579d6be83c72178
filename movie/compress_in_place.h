#pragma once
// Compresses a movie of full frames in place: the compressed movie is
// written into a temporary file beside it (TempMovieName) and then takes the
// movie's name in one rename, so that one whole movie always lies there.

#include "base/error.h"
#include "base/progress.h"
#include "codec/compression_options.h"

#include <filesystem>

namespace senki {

class MovieReader;

// The texts of the failures, shown to the user as they are; a reason may
// follow on the next line.
inline constexpr const char* kCannotOpenMovie = "ＡＶＩファイルを開けませんでした.";
inline constexpr const char* kCannotOpenVideoStream = "映像ストリームを開けませんでした.";
inline constexpr const char* kCompressionAborted = "圧縮ＡＶＩファイル作成を中断しました.";
// When the rename fails the compressed movie stays under the temporary
// name; %1 is that name, %2 the movie's and %3 the system's reason.
inline constexpr const char* kCannotReplaceMovie =
    "圧縮ＡＶＩファイル %1 を %2 に置き換えられませんでした (%3).\n圧縮前のファイルは %2 に残っています.";

// Opens the movie at `path` and its video stream, as compressing it does.
Result<> openMovieToCompress(MovieReader& reader, const std::filesystem::path& path);

// Compresses the movie at `path` with the codec of `options` (not full
// frames). On failure or cancel the temporary file is removed and the movie
// at `path` stays as it was; a cancel gives a cancelled kCompressionAborted.
Result<> compressInPlace(const std::filesystem::path& path, const CompressionOptions& options,
                         const ProgressCallback& progress);

}  // namespace senki
