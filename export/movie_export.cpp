#include "export/movie_export.h"

#include "export/date_overlay.h"
#include "history/calendar.h"
#include "history/history_store.h"
#include "map/territory_maps.h"
#include "movie/movie_writer.h"

#include <system_error>

namespace senki {

Result<> AddRecordFrames(MovieWriter& writer, QImage& picture, std::int64_t record)
{
    DrawDateOverlay(picture, QString::fromStdString(RecordDateText(record)));
    for (int frame = 0; frame < kFramesPerRecord; ++frame)
        if (Result<> added = writer.AddFrame(picture); !added)
            return added;
    return {};
}

Result<> WriteHistoryMovie(const HistoryStore& history, TerritoryMaps& maps, MovieWriter& writer,
                           const RecordWritten& recordWritten)
{
    if (Result<> opened = writer.Open(); !opened)
        return opened;
    for (std::int32_t record = 0; record <= history.LastIndex(); ++record) {
        maps.PaintMap(history.ReadRecord(record).OwnerCodes);
        QImage picture = maps.WorkMap();  // the date goes on this copy only
        Result<> added = AddRecordFrames(writer, picture, record);
        const bool goOn = added && (!recordWritten || recordWritten(record, picture));
        if (!goOn) {
            // Closing removes a movie whose writes failed, and says so.
            if (Result<> closed = writer.Close(); !closed)
                return closed;
            std::error_code ignored;
            std::filesystem::remove(writer.FileName(), ignored);
            return added ? CancelledError() : added;
        }
    }
    return writer.Close();
}

}  // namespace senki
