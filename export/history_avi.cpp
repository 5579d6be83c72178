#include "export/movie_export.h"

#include "export/frame_composer.h"
#include "history/history_store.h"
#include "movie/movie_writer.h"

namespace senki {

Result<> writeHistoryMovie(const HistoryStore& history, const TerritoryPainter& painter, MovieWriter& writer,
                           const RecordWritten& recordWritten)
{
    if (Result<> opened = writer.open(); !opened)
        return opened;
    FrameComposer composer(history, painter, 1, {});
    for (std::int32_t record = 0; record <= history.lastIndex(); ++record) {
        const QImage picture = composer.compose(record);
        for (int frame = 0; frame < kFramesPerRecord; ++frame)
            if (Result<> added = writer.addFrame(picture); !added)
                return writer.close();  // fails: the movie is incomplete, and removed
        if (recordWritten && !recordWritten(record, picture)) {
            writer.discard();
            return cancelledError();
        }
    }
    return writer.close();
}

}  // namespace senki
