/*
 * Adapts the AVI writer to the movie sink's calls. open opens the writer, add repeats each picture
 * for its planned frame count, and finish closes the writer with progress. The destructor discards
 * a writer that is still open.
 */
#include "export/avi_frames_sink.h"

#include "movie/avi_writer.h"

namespace senki {

Result<std::unique_ptr<AviFramesSink>> AviFramesSink::open(AviWriter& writer)
{
    if (Result<> opened = writer.open(); !opened)
        return fail(opened.error());
    return std::unique_ptr<AviFramesSink>(new AviFramesSink(writer));
}

AviFramesSink::~AviFramesSink()
{
    if (writer_.isOpen())
        writer_.discard();
}

Result<> AviFramesSink::add(const QImage& picture, const PlannedPicture& shown)
{
    for (std::int64_t frame = 0; frame < shown.frames; ++frame)
        if (Result<> added = writer_.addFrame(picture); !added)
            return writer_.close();  // fails: the movie is incomplete, and removed
    return {};
}

Result<MovieSummary> AviFramesSink::finish(const ProgressReport& progress)
{
    if (Result<> closed = writer_.close([&progress] { return progress.finished(); }); !closed)
        return fail(closed.error());
    // The summary's size is read back from the written file once the writer has closed it.
    return MovieSummary{.bytes = fileBytes(writer_.fileName())};
}

}  // namespace senki
