#include "export/movie_export.h"

#include "export/date_overlay.h"
#include "history/calendar.h"
#include "history/history_store.h"
#include "map/territory_maps.h"
#include "movie/movie_writer.h"

#include <system_error>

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
        Result<> added = addRecordFrames(writer, picture, record);
        const bool goOn = added && (!recordWritten || recordWritten(record, picture));
        if (!goOn) {
            // Closing removes a movie whose writes failed, and says so.
            if (Result<> closed = writer.close(); !closed)
                return closed;
            std::error_code ignored;
            std::filesystem::remove(writer.fileName(), ignored);
            return added ? cancelledError() : added;
        }
    }
    return writer.close();
}

}  // namespace senki
