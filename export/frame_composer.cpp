#include "export/frame_composer.h"

#include "export/date_overlay.h"
#include "history/calendar.h"
#include "history/history_store.h"
#include "map/scaled_sharp.h"
#include "map/territory_painter.h"

#include <utility>

namespace senki {

FrameComposer::FrameComposer(const HistoryStore& history, const TerritoryPainter& painter, int scale, QString title,
                             DateLetters letters)
    : history_(history),
      painter_(painter),
      scale_(scale),
      title_(std::move(title)),
      letters_(letters)
{
}

QImage FrameComposer::compose(std::int32_t record) const
{
    QImage picture = painter_.paint(history_.readRecord(record).ownerCodes);
    const QString date = QString::fromStdString(recordDateText(record));
    if (letters_ == DateLetters::Outlined)
        drawDateOverlayOutlined(picture, date, title_);
    else
        drawDateOverlay(picture, date, title_);
    return scaledSharp(picture, scale_);
}

}  // namespace senki
