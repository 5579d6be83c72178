/*
 * Routes a MovieRequest to the writer of its format. After both checks, the request becomes a
 * frame plan and a composer painting at the request's scale. Every format then sends the plan's
 * pictures into a sink and has the sink finish, with three exceptions: GIF uses an unscaled
 * composer, a full-frame AVI goes through an AviWriter, and an MP4 or WebM with a size target is
 * encoded again at each rate a RateSearch picks, keeping only the best file that fits.
 */
#include "export/movie_export.h"

#include "export/avi_frames_sink.h"
#include "export/frame_composer.h"
#include "export/gif_sink.h"
#include "export/movie_chapters.h"
#include "export/png_frames_sink.h"
#include "export/rate_search.h"
#include "export/video_file_sink.h"
#include "map/base_map.h"
#include "movie/avi_writer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace senki {

namespace {

// The road of every format: the plan's pictures into the sink, which then
// ends the movie and gives it its name.
Result<MovieSummary> writeMovie(const FramePlan& plan, const FrameComposer& composer, MovieSink& sink,
                                const ProgressReport& progress)
{
    // A failed or stopped send returns early, so finish is never called.
    if (Result<> sent = sendPictures(plan, composer, sink, progress); !sent)
        return fail(sent.error());
    Result<MovieSummary> summary = sink.finish(progress);
    // The summary's frame count is taken from the plan, whatever the sink reported.
    if (summary)
        summary->frames = plan.frames;
    return summary;
}

// Lets each sink's open call be passed straight in: a failed open is returned as it is, before any
// picture is painted.
template <typename Sink>
Result<MovieSummary> writeMovie(const FramePlan& plan, const FrameComposer& composer,
                                Result<std::unique_ptr<Sink>> sink, const ProgressReport& progress)
{
    if (!sink)
        return fail(sink.error());
    return writeMovie(plan, composer, **sink, progress);
}

// MP4 or WebM within a size: the plan written at the rates that the search
// finds, the best movie that fits kept.
Result<MovieSummary> writeMovieOfSize(const FramePlan& plan, const FrameComposer& composer, const MovieRequest& request,
                                      VideoFileSettings settings, const ProgressCallback& callback)
{
    RateSearch search(request.maxBytes, durationSeconds(request));
    std::unique_ptr<VideoFileSink> best;
    // Each try writes the whole movie again at the searched rate. take tells whether this result
    // is the one to keep, and only then does best hold that sink.
    while (search.goesOn()) {
        settings.options.bitsPerSecond = search.bitsPerSecond();
        Result<std::unique_ptr<VideoFileSink>> sink = VideoFileSink::open(request.output, settings);
        if (!sink)
            return fail(sink.error());
        // Each try reports its frames together with its number out of RateSearch::kMaxTries.
        const ProgressReport progress(callback, plan.frames, search.tries(), RateSearch::kMaxTries);
        if (Result<> sent = sendPictures(plan, composer, **sink, progress); !sent)
            return fail(sent.error());
        const Result<std::int64_t> made = (*sink)->end();
        if (!made)
            return fail(made.error());
        if (search.take(*made))
            best = std::move(*sink);
    }
    // No try was kept, so nothing is committed.
    if (!best)
        return fail("Cannot write file \"" + request.output.native() + "\": the movie could not be made to fit in " +
                    std::to_string(request.maxBytes) + " bytes");
    const ProgressReport progress(callback, plan.frames);
    // Only the kept movie is committed, once the search is over.
    if (Result<> committed = best->commit([&progress] { return progress.finished(); }); !committed)
        return fail(committed.error());
    return MovieSummary{plan.frames, search.bestBytes()};
}

// The pictures at their own size: the writer scales the palette's indexes.
Result<MovieSummary> writeGif(const HistoryStore& history, const TerritoryPainter& painter, const FramePlan& plan,
                              const MovieRequest& request, const ProgressReport& progress)
{
    // The GIF is composed at scale 1, and request.scale goes to the sink instead.
    const FrameComposer unscaled(history, painter, 1, frameContent(request, history));
    const QSize pictures = pictureSize(request.legend);
    return writeMovie(plan, unscaled,
                      GifSink::open(request.output, pictures.width(), pictures.height(), request.scale,
                                    request.frameRate, request.title),
                      progress);
}

Result<MovieSummary> writeFullFrameAvi(const FramePlan& plan, const FrameComposer& composer,
                                       const MovieRequest& request, const ProgressReport& progress)
{
    AviWriter writer;
    writer.setFileName(request.output);
    // The frame size is the picture, with its legend, times the scale, narrowed to the 16 bits
    // that the writer's setters take.
    const QSize frames = pictureSize(request.legend) * request.scale;
    writer.setWidth(std::uint16_t(frames.width()));
    writer.setHeight(std::uint16_t(frames.height()));
    writer.setFrameRate(request.frameRate);
    const Result<MovieSummary> written = writeMovie(plan, composer, AviFramesSink::open(writer), progress);
    // The writer's failures lead with the window's texts; here only their causes count.
    if (!written)
        return fail(causeOf(written.error()));
    return written;
}

}  // namespace

Result<MovieSummary> exportMovie(const HistoryStore& history, const TerritoryPainter& painter,
                                 const MovieRequest& request, const ProgressCallback& progress)
{
    if (Result<> checked = checkMovieRequest(request, history); !checked)
        return fail(checked.error());
    if (Result<> checked = checkMovieOutput(request); !checked)
        return fail(checked.error());
    const FramePlan plan = planMovie(request, history);
    const FrameComposer composer(history, painter, request.scale, frameContent(request, history));
    const ProgressReport frames(progress, plan.frames);
    switch (request.format) {
    case MovieFormat::Gif: return writeGif(history, painter, plan, request, frames);
    case MovieFormat::PngFrames: {
        PngFramesSink sink(request.output, request.title);
        return writeMovie(plan, composer, sink, frames);
    }
    case MovieFormat::Avi:
        // Only kFullFramesHandler uses AviWriter; every other AVI codec goes through the shared
        // video file sink.
        if (request.aviCompression.codec == kFullFramesHandler)
            return writeFullFrameAvi(plan, composer, request, frames);
        return writeMovie(plan, composer, VideoFileSink::open(request.output, videoSettings(request)), frames);
    case MovieFormat::Mp4:
    case MovieFormat::WebM: {
        VideoFileSettings settings = videoSettings(request);
        // Chapters are computed only when asked for; checkMovieRequest has already refused them
        // for other formats.
        if (request.chapters)
            settings.chapters = movieChapters(request, plan, history);
        if (request.maxBytes > 0)
            return writeMovieOfSize(plan, composer, request, std::move(settings), progress);
        return writeMovie(plan, composer, VideoFileSink::open(request.output, settings), frames);
    }
    }
    // Reached only for a value outside the listed cases.
    return fail("unknown movie format");
}

}  // namespace senki
