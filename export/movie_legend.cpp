/*
 * Builds a movie's legend column. ownersOnTheMap counts each owner's painted provinces from a
 * record's owner codes and sorts them largest first. movieLegend then draws as many owners as fit,
 * each a row of swatch, name and count, and turns the last row into a count of the rest when they
 * overflow.
 */
#include "export/movie_legend.h"

#include "export/date_overlay.h"
#include "map/facts.h"
#include "map/province_tables.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace senki {

namespace {

constexpr int kRowHeight = kDateCellHeight + kTextLineGap;
constexpr QRgb kBackground = 0xFF000000 | kMovieLegendBackground;

}  // namespace

std::vector<OwnerHolding> ownersOnTheMap(const std::array<std::uint8_t, kProvinceCount>& ownerCodes)
{
    // There is one counter for each possible code, so a code is its own index and the list comes
    // out in code order before sorting.
    std::array<int, 256> counts{};
    for (int province = kFirstPaintedProvince; province <= kLastPaintedProvince; ++province)
        ++counts[ownerCodes[std::size_t(province)]];
    std::vector<OwnerHolding> owners;
    for (int owner = 0; owner < 256; ++owner)
        if (counts[std::size_t(owner)] > 0)
            owners.push_back({std::uint8_t(owner), counts[std::size_t(owner)]});
    // stable_sort keeps code order among equal counts, which puts the lower code first on a tie.
    std::stable_sort(owners.begin(), owners.end(),
                     [](const OwnerHolding& a, const OwnerHolding& b) { return a.provinces > b.provinces; });
    return owners;
}

QImage movieLegend(const std::vector<OwnerHolding>& owners, const OwnerLook& look, int height)
{
    QImage column(kMovieLegendWidth, height, QImage::Format_RGB32);
    column.fill(kBackground);
    const QFontMetrics metrics(dateOverlayFont());
    const int textLeft = kMovieLegendMargin + kMovieLegendSwatch + kMovieLegendMargin;
    // The rows that fit between the margins, at least one even for a very short column.
    const int rows = std::max(1, (height - 2 * kMovieLegendMargin) / kRowHeight);
    const bool crowded = int(owners.size()) > rows;
    // When crowded, one row is given up to the line of the rest: with 5 rows and 8 owners, 4 are
    // listed and the last line counts the other 4.
    const int shown = crowded ? rows - 1 : int(owners.size());
    {
        QPainter painter(&column);
        for (int row = 0; row < shown; ++row) {
            const OwnerHolding& holding = owners[std::size_t(row)];
            const QRect swatch(kMovieLegendMargin,
                               kMovieLegendMargin + row * kRowHeight + (kDateCellHeight - kMovieLegendSwatch) / 2 + 1,
                               kMovieLegendSwatch, kMovieLegendSwatch);
            // Framed in white; empty for an owner that paints no colour.
            painter.fillRect(swatch, Qt::white);
            painter.fillRect(swatch.adjusted(1, 1, -1, -1),
                             QColor::fromRgb(look.colour(holding.owner).value_or(kBackground)));
        }
    }
    for (int row = 0; row < shown; ++row) {
        const OwnerHolding& holding = owners[std::size_t(row)];
        // The name at the left, elided to leave room for the count at the right.
        const int top = kMovieLegendMargin + row * kRowHeight;
        const QString count = QString::number(holding.provinces);
        // The count is right-aligned at the margin, and the name gets the width left between the
        // text's left edge and one margin before the count.
        const int countLeft = kMovieLegendWidth - kMovieLegendMargin - metrics.horizontalAdvance(count);
        const QString name = metrics.elidedText(QString::fromStdString(look.shortName(holding.owner)), Qt::ElideRight,
                                                countLeft - kMovieLegendMargin - textLeft);
        drawOutlinedText(column, QPoint(textLeft, top), name);
        drawOutlinedText(column, QPoint(countLeft, top), count);
    }
    if (crowded)
        drawOutlinedText(column, QPoint(textLeft, kMovieLegendMargin + shown * kRowHeight),
                         QStringLiteral("ほか %1").arg(owners.size() - std::size_t(shown)));
    return column;
}

}  // namespace senki
