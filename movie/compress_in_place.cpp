#include "movie/compress_in_place.h"

#include "codec/movie_reader.h"
#include "codec/movie_transcoder.h"
#include "movie/temp_movie_name.h"

#include <cerrno>
#include <cstdio>

namespace senki {

namespace {

std::string Replaced(std::string text, std::string_view mark, const std::string& value)
{
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

Unexpected Failure(const char* text, const Error& cause)
{
    return Fail(std::string(text) + "\n" + cause.message);
}

}  // namespace

Result<> OpenMovieToCompress(MovieReader& reader, const std::filesystem::path& path)
{
    if (Result<> opened = reader.OpenFile(path); !opened)
        return Failure(kCannotOpenMovie, opened.error());
    if (Result<> opened = reader.OpenVideoStream(); !opened)
        return Failure(kCannotOpenVideoStream, opened.error());
    return {};
}

Result<> CompressInPlace(const std::filesystem::path& path, const CompressionOptions& options,
                         const ProgressCallback& progress)
{
    const std::filesystem::path temporary = TempMovieName(path);
    {
        MovieReader movie;  // closed before the rename, so nothing holds the old movie open
        if (Result<> opened = OpenMovieToCompress(movie, path); !opened)
            return opened;
        if (Result<std::int64_t> written = TranscodeMovie(movie, temporary, options, progress); !written) {
            if (written.error().cancelled)
                return Fail(Error{kCompressionAborted, true});
            return Failure(kCompressionAborted, written.error());
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = SystemReason(errno);
        return Fail(Replaced(Replaced(Replaced(kCannotReplaceMovie, "%1", temporary.native()), "%2", path.native()),
                             "%3", reason));
    }
    return {};
}

}  // namespace senki
