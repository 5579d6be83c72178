#include "export/movie_request.h"

#include "export/file_extension.h"
#include "history/history_store.h"

#include <cmath>
#include <regex>

namespace senki {

namespace {

// One %d conversion with an optional zero-padded width, and no other '%'
// but "%%".
const std::regex& framePattern()
{
    static const std::regex pattern(R"(^([^%]|%%)*%0?[0-9]?d([^%]|%%)*$)");
    return pattern;
}

}  // namespace

std::optional<MovieFormat> movieFormatOf(const std::filesystem::path& output)
{
    const std::string extension = lowerExtension(output);
    if (std::regex_match(output.filename().native(), framePattern()))
        return extension == ".png" ? std::optional(MovieFormat::PngFrames) : std::nullopt;
    if (extension == ".mp4")
        return MovieFormat::Mp4;
    if (extension == ".webm")
        return MovieFormat::WebM;
    if (extension == ".gif")
        return MovieFormat::Gif;
    if (extension == ".avi")
        return MovieFormat::Avi;
    return std::nullopt;
}

std::filesystem::path pngFramePath(const std::filesystem::path& pattern, std::int64_t index)
{
    // The pattern holds "%%" and one "%d" or "%0Nd"; it is never handed to printf.
    const std::string name = pattern.filename().native();
    const std::string number = std::to_string(index + 1);
    std::string file;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%') {
            file += name[i];
        } else if (i + 1 < name.size() && name[i + 1] == '%') {
            file += '%';
            ++i;
        } else {
            std::size_t width = 0;
            for (++i; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
                width = width * 10 + std::size_t(name[i] - '0');
            file += std::string(width > number.size() ? width - number.size() : 0, '0') + number;
        }
    }
    return pattern.parent_path() / file;
}

std::int64_t holdFrames(const MovieRequest& request)
{
    return std::llround(request.holdSeconds * request.frameRate);
}

std::int64_t totalFrames(const MovieRequest& request)
{
    const std::int64_t records = std::int64_t(request.last) - request.first + 1;
    return records * request.framesPerRecord + holdFrames(request);
}

double durationSeconds(const MovieRequest& request)
{
    return double(totalFrames(request)) / request.frameRate;
}

std::int64_t estimatedBytes(const MovieRequest& request)
{
    if (request.maxBytes > 0)
        return request.maxBytes;
    const std::int64_t records = std::int64_t(request.last) - request.first + 1;
    // Bytes of one record at scale 1 and fifteen frames, as measured on the
    // demo war; a picture N times larger takes about N² times as much.
    double perRecord = 0;
    switch (request.format) {
    case MovieFormat::Mp4: perRecord = 4'200; break;
    case MovieFormat::WebM: perRecord = 4'000; break;
    case MovieFormat::Gif: perRecord = 850 * 15.0 / request.framesPerRecord; break;
    case MovieFormat::PngFrames: perRecord = 127'000 * 15.0; break;
    case MovieFormat::Avi:
        perRecord = request.aviCompression.codec == kFullFramesHandler ? 420'000 * 15.0 : 4'500;
        break;
    }
    const double frames = double(request.framesPerRecord) / 15.0;
    const double bytes = perRecord * records * frames * request.scale * request.scale;
    return std::int64_t(bytes);
}

Result<> checkMovieRequest(const MovieRequest& request, const HistoryStore& history)
{
    const std::string last = std::to_string(history.lastIndex());
    if (request.first < 0 || request.first > history.lastIndex())
        return fail("the first record " + std::to_string(request.first) + " is not in the history (0 to " + last + ")");
    if (request.last < 0 || request.last > history.lastIndex())
        return fail("the last record " + std::to_string(request.last) + " is not in the history (0 to " + last + ")");
    if (request.first > request.last)
        return fail("the first record comes after the last");
    if (request.scale < 1 || request.scale > kMaxScale)
        return fail("the scale must be 1 to " + std::to_string(kMaxScale));
    if (request.frameRate < 1 || request.frameRate > kMaxFrameRate)
        return fail("the frame rate must be 1 to " + std::to_string(kMaxFrameRate));
    if (request.framesPerRecord < 1 || request.framesPerRecord > kMaxFramesPerRecord)
        return fail("the frames per record must be 1 to " + std::to_string(kMaxFramesPerRecord));
    if (!(request.holdSeconds >= 0 && request.holdSeconds <= kMaxHoldSeconds))
        return fail("the hold must be 0 to " + std::to_string(int(kMaxHoldSeconds)) + " seconds");
    const bool fullFrameAvi = request.format == MovieFormat::Avi && request.aviCompression.codec == kFullFramesHandler;
    if (fullFrameAvi && request.frameRate > 30)
        return fail("an AVI movie of full frames plays at 1 to 30 frames a second");
    if (request.maxBytes < 0)
        return fail("the size target must be positive");
    if (request.maxBytes > 0) {
        if (request.format != MovieFormat::Mp4 && request.format != MovieFormat::WebM)
            return fail("a size target needs an MP4 or WebM movie");
        const double bitsPerSecond = double(request.maxBytes) * 8 / durationSeconds(request);
        if (bitsPerSecond < kMinBitsPerSecond)
            return fail("a movie of " + std::to_string(std::llround(durationSeconds(request))) +
                        " seconds cannot fit in that size: it would need less than 40 kbit/s");
    }
    return {};
}

}  // namespace senki
