/*
 * Writes the whole history as the viewer's own AVI. writeHistoryAvi plans every record at
 * kFramesPerRecord frames and composes each at scale 1 with plain date letters and nothing more.
 * It sends the pictures through a TellingSink, which wraps the AVI frame sink and reports each
 * record once it has been added. The caller can stop the movie by returning false from that
 * report.
 */
#include "export/history_avi.h"

#include "export/avi_frames_sink.h"
#include "export/frame_composer.h"
#include "export/movie_request.h"
#include "history/history_store.h"

namespace senki {

namespace {

// The movie's sink, telling `recordWritten` of each record once it is in.
class TellingSink : public PictureSink {
public:
    // Holds references only, so the wrapped sink and the callback must outlive it, as they do
    // within writeHistoryAvi.
    TellingSink(PictureSink& sink, const RecordWritten& recordWritten) : sink_(sink), recordWritten_(recordWritten) {}

    Result<> add(const QImage& picture, const PlannedPicture& shown) override
    {
        if (Result<> added = sink_.add(picture, shown); !added)
            return added;
        // An empty callback reports nothing; a callback returning false stops the movie with the
        // cancelled error, after the picture is already in the sink.
        if (recordWritten_ && !recordWritten_(shown.record, picture))
            return cancelledError();
        return {};
    }

private:
    PictureSink& sink_;
    const RecordWritten& recordWritten_;
};

}  // namespace

Result<> writeHistoryAvi(const HistoryStore& history, const TerritoryPainter& painter, AviWriter& writer,
                         const RecordWritten& recordWritten)
{
    // Only the last record and the frames a record are set here; the other fields keep
    // MovieRequest's defaults.
    MovieRequest wholeHistory;
    wholeHistory.last = history.lastIndex();
    wholeHistory.framesPerRecord = kFramesPerRecord;
    const FramePlan plan = planMovie(wholeHistory, history);
    Result<std::unique_ptr<AviFramesSink>> sink = AviFramesSink::open(writer);
    if (!sink)
        return fail(sink.error());
    TellingSink telling(**sink, recordWritten);
    const FrameComposer composer(history, painter, 1, FrameContent{.letters = DateLetters::Plain});
    // Any error from sending, cancellation included, returns before finish is called on the sink.
    if (Result<> sent = sendPictures(plan, composer, telling, ProgressReport({}, plan.frames)); !sent)
        return sent;
    if (Result<MovieSummary> finished = (*sink)->finish(ProgressReport({}, plan.frames)); !finished)
        return fail(finished.error());
    return {};
}

}  // namespace senki
