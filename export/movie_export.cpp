#include "export/movie_export.h"

#include "export/date_overlay.h"
#include "history/calendar.h"
#include "history/history_store.h"
#include "map/territory_maps.h"
#include "movie/movie_writer.h"

namespace senki {

Result<> addRecordFrames(MovieWriter& writer, QImage& picture, std::int64_t record)
{
    drawDateOverlay(picture, QString::fromStdString(recordDateText(record)));
    for (int frame = 0; frame < kFramesPerRecord; ++frame)
        if (Result<> added = writer.addFrame(picture); !added)
            return added;
    return {};
}

Result<> writeHistoryMovie(const HistoryStore& history, TerritoryMaps& maps, MovieWriter& writer,
                           const RecordWritten& recordWritten)
{
    if (Result<> opened = writer.open(); !opened)
        return opened;
    for (std::int32_t record = 0; record <= history.lastIndex(); ++record) {
        maps.paintMap(history.readRecord(record).OwnerCodes);
        QImage picture = maps.workMap();  // the date goes on this copy only
        if (Result<> added = addRecordFrames(writer, picture, record); !added)
            return writer.close();  // fails: the movie is incomplete, and removed
        if (recordWritten && !recordWritten(record, picture)) {
            writer.discard();
            return cancelledError();
        }
    }
    return writer.close();
}

}  // namespace senki
