#pragma once
// A record's map as a movie frame shows it, painted without the export's
// code: the reference fill, then the date (and a title) in the corner, plain
// in the viewer's own AVI movie and outlined in the movies to share.

#include "export/date_overlay.h"
#include "history/calendar.h"
#include "map/base_map.h"
#include "map/province_tables.h"
#include "support/reference_fill.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <string>

namespace senki::testing {

inline QImage datedReferenceMap(const std::array<std::uint8_t, kProvinceCount>& owners, int record)
{
    QImage picture = referencePaint(loadBaseMap().value(), owners);
    drawDateOverlay(picture, QString::fromStdString(recordDateText(record)));
    return picture;
}

inline QImage sharedReferenceMap(const std::array<std::uint8_t, kProvinceCount>& owners, int record,
                                 const std::string& title = {})
{
    QImage picture = referencePaint(loadBaseMap().value(), owners);
    drawDateOverlayOutlined(picture, QString::fromStdString(recordDateText(record)), QString::fromStdString(title));
    return picture;
}

}  // namespace senki::testing
