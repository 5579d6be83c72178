/*
 * Compares the owners of two records of a history and draws the result. compareRecords checks both
 * indexes and pairs the records' owner codes. comparisonPicture paints the later owners, passing
 * the painter every province but the changed ones, stamps the date span and scales the image up.
 */
#include "export/record_comparison.h"

#include "export/date_overlay.h"
#include "history/calendar.h"
#include "history/history_store.h"
#include "map/pixel_image.h"
#include "map/territory_painter.h"

#include <string>

namespace senki {

Result<RecordComparison> compareRecords(const HistoryStore& history, std::int32_t from, std::int32_t to)
{
    // Both records are checked before either is read. Nothing here orders them, so from may be
    // later than to.
    for (const std::int32_t record : {from, to})
        if (!history.holdsRecord(record))
            return fail("record " + std::to_string(record) + " is not in the history (it holds 0 to " +
                        std::to_string(history.lastIndex()) + ")");
    return RecordComparison{
        .from = from,
        .to = to,
        .holdings = compareOwners(history.readRecord(from).ownerCodes, history.readRecord(to).ownerCodes),
    };
}

QString comparisonDates(const RecordComparison& comparison)
{
    return QString::fromStdString(recordDateText(comparison.from) + " → " + recordDateText(comparison.to));
}

QImage comparisonPicture(const RecordComparison& comparison, const TerritoryPainter& painter, int scale)
{
    QImage picture = imageOf(painter.paint(comparison.holdings.toOwners, ~comparison.holdings.changedProvinces()));
    // The dates are drawn before scaling, so they grow with the map.
    drawDateOverlayOutlined(picture, comparisonDates(comparison));
    return scaledSharp(picture, scale);
}

}  // namespace senki
