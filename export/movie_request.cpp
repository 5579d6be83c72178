#include "export/movie_request.h"

#include "base/atomic_file.h"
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

namespace {

// A frame pattern's name around its number: "f%%_%04d.png" is "f%_", a
// width of 4, ".png". The pattern holds "%%" and one "%d" or "%0Nd"; it is
// never handed to printf.
struct FrameName {
    std::string before;
    std::size_t width = 0;
    std::string after;

    explicit FrameName(const std::string& pattern)
    {
        std::string* part = &before;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] != '%') {
                *part += pattern[i];
            } else if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
                *part += '%';
                ++i;
            } else {
                for (++i; i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9'; ++i)
                    width = width * 10 + std::size_t(pattern[i] - '0');
                part = &after;
            }
        }
    }

    std::string of(std::int64_t number) const
    {
        const std::string digits = std::to_string(number);
        return before + std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits + after;
    }

    // The number of the frame that `name` is, or 0 for a name of another file.
    std::int64_t numberOf(const std::string& name) const
    {
        if (name.size() <= before.size() + after.size() || !name.starts_with(before) || !name.ends_with(after))
            return 0;
        const std::string digits = name.substr(before.size(), name.size() - before.size() - after.size());
        if (digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos)
            return 0;
        const std::int64_t number = std::stoll(digits);
        return number > 0 && of(number) == name ? number : 0;
    }
};

}  // namespace

std::filesystem::path pngFramePath(const std::filesystem::path& pattern, std::int64_t index)
{
    return pattern.parent_path() / FrameName(pattern.filename().native()).of(index + 1);
}

std::vector<ExistingFrame> existingFrames(const std::filesystem::path& pattern)
{
    const FrameName name(pattern.filename().native());
    const std::filesystem::path folder = pattern.parent_path().empty() ? "." : pattern.parent_path();
    std::vector<ExistingFrame> frames;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (const std::int64_t number = name.numberOf(entry.path().filename().native()))
            frames.push_back({number - 1, pattern.parent_path() / entry.path().filename()});
    return frames;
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

int sharpScale(MovieFormat format)
{
    return format == MovieFormat::Mp4 || format == MovieFormat::WebM ? 2 : 1;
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
    if (request.format == MovieFormat::Gif && std::int64_t(request.framesPerRecord) * 100 < request.frameRate)
        return fail("a GIF shows each picture for whole hundredths of a second: at " +
                    std::to_string(request.frameRate) + " frames a second, a record needs at least " +
                    std::to_string((request.frameRate + 99) / 100) + " frames");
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

Result<> checkMovieOutput(const MovieRequest& request)
{
    if (request.format != MovieFormat::PngFrames)
        return checkOutputTarget(request.output);
    if (Result<> checked = checkOutputTarget(pngFramePath(request.output, 0)); !checked)
        return checked;
    const std::int64_t frames = totalFrames(request);
    for (const ExistingFrame& frame : existingFrames(request.output))
        if (frame.index < frames)
            if (Result<> checked = checkOutputTarget(frame.path); !checked)
                return checked;
    return {};
}

}  // namespace senki
