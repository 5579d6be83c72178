#include "export/frame_composer.h"

#include "map/scaled_sharp.h"

#include "export/date_overlay.h"
#include "history/calendar.h"
#include "history/history_store.h"
#include "map/territory_maps.h"

#include <utility>

namespace senki {

FrameComposer::FrameComposer(const HistoryStore& history, TerritoryMaps& maps, int scale, QString title)
    : history_(history),
      maps_(maps),
      scale_(scale),
      title_(std::move(title))
{
}

QImage FrameComposer::compose(std::int32_t record)
{
    maps_.paintMap(history_.readRecord(record).OwnerCodes);
    QImage picture = maps_.workMap();  // the date goes on this copy only
    drawDateOverlay(picture, QString::fromStdString(recordDateText(record)), title_);
    return scaledSharp(picture, scale_);
}

}  // namespace senki
