/*
 * Writes a movie's pictures as an animated GIF. open creates a temporary file beside the output
 * and starts a GifWriter on it. add passes each picture with its length in hundredths of a second.
 * finish closes the writer, measures the temporary file and commits it into place. The sink owns
 * both the file and the writer that writes into it.
 */
#include "export/gif_sink.h"

#include <cmath>
#include <utility>

namespace senki {

std::int64_t gifCentiseconds(const PlannedPicture& shown, int frameRate)
{
    // A GIF counts in hundredths: each picture lasts from its first frame's
    // time to the next picture's, both rounded, so that the times add up.
    const auto centisecond = [frameRate](std::int64_t frame) { return std::llround(frame * 100.0 / frameRate); };
    // At 30 frames a second, a picture from frame 0 lasting 15 frames gives 50 − 0 = 50, and one
    // from frame 1 lasting 1 frame gives round(6.67) − round(3.33) = 7 − 3 = 4.
    return centisecond(shown.firstFrame + shown.frames) - centisecond(shown.firstFrame);
}

GifSink::GifSink(AtomicFile file, int frameRate) : file_(std::move(file)), frameRate_(frameRate)
{
}

Result<std::unique_ptr<GifSink>> GifSink::open(const std::filesystem::path& output, int width, int height, int scale,
                                               int frameRate, const std::string& title)
{
    Result<AtomicFile> file = AtomicFile::create(output);
    if (!file)
        return fail(file.error());
    // The constructor is private, so open is the only way to get a sink; the writer is started on
    // the sink's own file_, so the sink is made first.
    std::unique_ptr<GifSink> sink(new GifSink(std::move(*file), frameRate));
    Result<std::unique_ptr<GifWriter>> writer = GifWriter::start(sink->file_, width, height, scale, title);
    if (!writer)
        return fail(writer.error());
    sink->writer_ = std::move(*writer);
    return sink;
}

Result<> GifSink::add(const QImage& picture, const PlannedPicture& shown)
{
    return writer_->addPicture(picture, gifCentiseconds(shown, frameRate_));
}

Result<MovieSummary> GifSink::finish(const ProgressReport& progress)
{
    if (Result<> finished = writer_->finish(); !finished)
        return fail(finished.error());
    // The writer is released before the temporary file's size is read and the file committed.
    writer_.reset();
    const std::int64_t bytes = fileBytes(file_.temporaryPath());
    // A failing commit returns its error, and no summary is given.
    if (Result<> committed = file_.commit([&progress] { return progress.finished(); }); !committed)
        return fail(committed.error());
    return MovieSummary{.bytes = bytes};
}

}  // namespace senki
