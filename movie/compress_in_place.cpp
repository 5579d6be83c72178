#include "movie/compress_in_place.h"

#include "codec/movie_reader.h"
#include "codec/movie_transcoder.h"
#include "movie/temp_movie_name.h"

#include <cerrno>
#include <cstdio>

namespace senki {

namespace {

std::string replaced(std::string text, std::string_view mark, const std::string& value)
{
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

Unexpected failure(const char* text, const Error& cause)
{
    return fail(std::string(text) + "\n" + cause.message);
}

}  // namespace

Result<> openMovieToCompress(MovieReader& reader, const std::filesystem::path& path)
{
    if (Result<> opened = reader.openFile(path); !opened)
        return failure(kCannotOpenMovie, opened.error());
    if (Result<> opened = reader.openVideoStream(); !opened)
        return failure(kCannotOpenVideoStream, opened.error());
    return {};
}

Result<> compressInPlace(const std::filesystem::path& path, const CompressionOptions& options,
                         const ProgressCallback& progress)
{
    const std::filesystem::path temporary = tempMovieName(path);
    {
        MovieReader movie;  // closed before the rename, so nothing holds the old movie open
        if (Result<> opened = openMovieToCompress(movie, path); !opened)
            return opened;
        if (Result<std::int64_t> written = transcodeMovie(movie, temporary, options, progress); !written) {
            if (written.error().cancelled)
                return fail(Error{kCompressionAborted, true});
            return failure(kCompressionAborted, written.error());
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = systemReason(errno);
        return fail(replaced(replaced(replaced(kCannotReplaceMovie, "%1", temporary.native()), "%2", path.native()),
                             "%3", reason));
    }
    return {};
}

}  // namespace senki
