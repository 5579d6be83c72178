/*
 * Writes the compressed copy of a movie into an AtomicFile created for its path. The reader opens
 * the old movie and feeds transcodeMovie, and it closes before commit() puts the copy under the
 * movie's name. Each failure is wrapped under kCompressionAborted, with the step's own error as
 * the reason.
 */
#include "movie/compress_in_place.h"

#include "base/atomic_file.h"
#include "codec/movie_reader.h"
#include "codec/movie_transcoder.h"

namespace senki {

Result<> openMovieToCompress(MovieReader& reader, const std::filesystem::path& path)
{
    if (Result<> opened = reader.openFile(path); !opened)
        return fail(kCannotOpenMovie, opened.error());
    if (Result<> opened = reader.openVideoStream(); !opened)
        return fail(kCannotOpenVideoStream, opened.error());
    return {};
}

Result<> compressInPlace(const std::filesystem::path& path, const CompressionOptions& options,
                         const ProgressCallback& progress)
{
    // The output is created first, so a failure here comes before the old movie is opened.
    Result<AtomicFile> output = AtomicFile::create(path);
    if (!output)
        return fail(kCompressionAborted, output.error());
    {
        MovieReader movie;  // closed before the rename, so nothing holds the old movie open
        if (Result<> opened = openMovieToCompress(movie, path); !opened)
            return opened;
        if (Result<std::int64_t> written = transcodeMovie(movie, *output, options, progress); !written) {
            // A cancel is reported as cancelled, with no reason attached.
            if (written.error().cancelled)
                return fail(Error{kCompressionAborted, true});
            return fail(kCompressionAborted, written.error());
        }
    }
    if (Result<> committed = output->commit(); !committed)
        return fail(kCompressionAborted, committed.error());
    return {};
}

}  // namespace senki
