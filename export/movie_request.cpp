/*
 * Interprets a MovieRequest. The output's name picks the format, and the frame counts follow from
 * the records, frames per record, hold and an optional fixed length. planMovie turns these into a
 * frame plan, adding the war's moments for the action pace. checkMovieRequest and checkMovieOutput
 * refuse a bad request or output before anything is written; exportMovie runs both checks before
 * planning.
 */
#include "export/movie_request.h"

#include "base/atomic_file.h"
#include "codec/facts.h"
#include "export/file_extension.h"
#include "export/png_frame_names.h"
#include "export/record_moments.h"
#include "history/history_store.h"

#include <cmath>
#include <cstdio>

namespace senki {

std::optional<MovieFormat> movieFormatOf(const std::filesystem::path& output)
{
    const std::string extension = lowerExtension(output);
    // A frame pattern is tested first: it means PNG frames only with a .png extension, and any
    // other pattern is refused rather than taken by its extension.
    if (isFramePattern(output.filename().native()))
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

std::int64_t holdFrames(const MovieRequest& request)
{
    // Rounded to whole frames, half away from zero: 1.5 s at 25 frames a second gives 37.5, so 38.
    return std::llround(request.holdSeconds * request.frameRate);
}

std::int64_t totalFrames(const MovieRequest& request)
{
    // A fixed length overrides the count from the records. Otherwise, records 10 to 19 at 3 frames
    // each with a 60-frame hold give 10 × 3 + 60 = 90 frames.
    if (request.lengthSeconds > 0)
        return std::llround(request.lengthSeconds * request.frameRate);
    const std::int64_t records = std::int64_t(request.last) - request.first + 1;
    return records * request.framesPerRecord + holdFrames(request);
}

namespace {

std::string secondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// The fewest frames a picture may last: a GIF's shortest delay.
int leastFrames(const MovieRequest& request)
{
    // Frames are rounded up, so that the picture lasts no less than the delay: delay × rate / 100,
    // with the + 99 making the integer division round up.
    return request.format == MovieFormat::Gif ? int((kMinGifDelay * request.frameRate + 99) / 100) : 1;
}

}  // namespace

FramePlan planMovie(const MovieRequest& request, const HistoryStore& history)
{
    // The action pace always receives a total, counted from the records when no length is set; the
    // other paces receive one only for a fixed length, and 0 otherwise.
    PaceRequest pace{.first = request.first,
                     .last = request.last,
                     .framesPerRecord = request.framesPerRecord,
                     .frameRate = request.frameRate,
                     .holdFrames = holdFrames(request),
                     .lengthFrames =
                         request.lengthSeconds > 0 || request.pace == MoviePace::Action ? totalFrames(request) : 0,
                     .pace = request.pace,
                     .minFrames = leastFrames(request)};
    // Only the action pace uses the record moments, so the war's events are searched for no other
    // pace.
    if (request.pace == MoviePace::Action)
        pace.moments = recordMoments(history, request.first, request.last, findWarEvents(history));
    return planFrames(pace);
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
    // The range is written negated so that a NaN hold, which fails both comparisons, is refused
    // too.
    if (!(request.holdSeconds >= 0 && request.holdSeconds <= kMaxHoldSeconds))
        return fail("the hold must be 0 to " + std::to_string(int(kMaxHoldSeconds)) + " seconds");
    const bool fullFrameAvi = request.format == MovieFormat::Avi && request.aviCompression.codec == kFullFramesHandler;
    if (fullFrameAvi && request.frameRate > 30)
        return fail("an AVI movie of full frames plays at 1 to 30 frames a second");
    if (!(request.lengthSeconds >= 0 && request.lengthSeconds <= kMaxLengthSeconds))
        return fail("the length must be 0 to " + std::to_string(int(kMaxLengthSeconds)) + " seconds");
    // With a fixed length, at least the shortest picture must fit beside the hold: at 30 frames a
    // second, a 2 s movie with a 2 s hold has 60 frames against the 61 needed.
    if (request.lengthSeconds > 0 && totalFrames(request) < holdFrames(request) + leastFrames(request))
        return fail("a movie of " + secondsText(request.lengthSeconds) + " seconds has no time for its records" +
                    (request.holdSeconds > 0 ? " after the hold of the last" : ""));
    // Browsers play a GIF frame shorter than kMinGifDelay hundredths far slower.
    if (request.format == MovieFormat::Gif && request.lengthSeconds == 0 &&
        std::int64_t(request.framesPerRecord) * 100 < kMinGifDelay * request.frameRate)
        return fail("a GIF shows each picture for at least " + std::to_string(kMinGifDelay) +
                    " hundredths of a second: at " + std::to_string(request.frameRate) +
                    " frames a second, a record needs at least " +
                    std::to_string((kMinGifDelay * request.frameRate + 99) / 100) + " frames");
    if (request.chapters && request.format != MovieFormat::Mp4 && request.format != MovieFormat::WebM)
        return fail("chapters need an MP4 or WebM movie");
    if (request.maxBytes < 0)
        return fail("the size target must be positive");
    if (request.maxBytes > 0) {
        if (request.format != MovieFormat::Mp4 && request.format != MovieFormat::WebM)
            return fail("a size target needs an MP4 or WebM movie");
        // The target spread over the movie's length, in bits a second: 1,000,000 bytes over 100 s
        // is 80,000 bit/s.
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
    // The name of frame 0 stands for the files not yet written. Frames already on disk are checked
    // too, but only those the new movie will replace, the ones whose index is below the total.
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
