/*
 * Draws a comparison as one picture: a bold caption across the top, the later record's map with
 * unchanged provinces muted, and beside it a table of owners with colour swatches above a key to
 * the muted colour. ownersTable measures cells with the text font, and comparisonSheet sizes the
 * sheet from those measures. drawTable must therefore get a painter set to that same font.
 */
#include "export/comparison_sheet.h"

#include "export/date_overlay.h"
#include "export/record_comparison.h"
#include "map/owner_look.h"
#include "map/pixel_image.h"
#include "map/province_tables.h"
#include "map/territory_painter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>

namespace senki {

namespace {

constexpr int kMargin = 16;       // around the sheet, and between its parts
constexpr int kCellPadding = 10;  // between the table's columns
constexpr QRgb kPaper = 0xFFFFFFFF;
constexpr QRgb kInk = 0xFF202020;
constexpr QRgb kFaintInk = 0xFF707070;

// The sheet's letters: the movies' Japanese gothic face, antialiased, at `pixels`.
QFont sheetFont(int pixels, bool bold = false)
{
    QFont font = dateOverlayFont();
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferDefaultHinting);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The owners' table as rows of cells, the heading first.
struct Table {
    static constexpr int kColumns = int(kOwnerTableHeadings.size());
    std::vector<std::array<QString, kColumns>> rows;
    std::array<int, kColumns> widths{};
    int rowHeight = 0;
    int swatch = 0;  // the colour square before each owner's name

    // Half a padding goes between swatch and first column, and the padding after the last column
    // is taken back: with swatch 13 and widths 40 and 20 the width is 13 + 5 + 50 + 30 − 10 = 88.
    int width() const
    {
        int total = swatch + kCellPadding / 2;
        for (int column : widths)
            total += column + kCellPadding;
        return total - kCellPadding;
    }
    int height() const { return int(rows.size()) * rowHeight; }
};

// "+3" or "−3", and a plain "0".
QString signedCount(QChar sign, int count)
{
    // Zero gets no sign, so an owner that gained nothing shows 0, not +0.
    return count == 0 ? QStringLiteral("0") : sign + QString::number(count);
}

Table ownersTable(const RecordComparison& comparison, const OwnerLook& look, const QFontMetrics& metrics)
{
    Table table;
    auto& headings = table.rows.emplace_back();
    std::transform(kOwnerTableHeadings.begin(), kOwnerTableHeadings.end(), headings.begin(),
                   [](const char* heading) { return QString::fromUtf8(heading); });
    for (const OwnerBalance& owner : comparison.holdings.owners)
        table.rows.push_back({QString::fromStdString(look.name(owner.owner)), QString::number(owner.atFrom),
                              QString::number(owner.atTo), signedCount(QLatin1Char('+'), owner.gained),
                              signedCount(QChar(0x2212), owner.lost)});
    // Each column is as wide as its widest cell, heading included.
    for (const auto& row : table.rows)
        for (int column = 0; column < Table::kColumns; ++column)
            table.widths[std::size_t(column)] =
                std::max(table.widths[std::size_t(column)], metrics.horizontalAdvance(row[std::size_t(column)]));
    // Rows get four pixels of space; the swatch is as tall as the letters' ascent.
    table.rowHeight = metrics.height() + 4;
    table.swatch = metrics.ascent();
    return table;
}

void drawTable(QPainter& painter, const Table& table, const RecordComparison& comparison, const OwnerLook& look,
               QPoint topLeft)
{
    const QFontMetrics metrics(painter.font());
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        const int top = topLeft.y() + int(row) * table.rowHeight;
        // Centres ascent and descent in the row: with row height 20, ascent 12 and descent 4, the
        // baseline is top + (20 + 12 − 4) / 2 = top + 14.
        const int baseline = top + (table.rowHeight + metrics.ascent() - metrics.descent()) / 2;
        int left = topLeft.x();
        if (row > 0) {
            const QRect swatch(left, baseline - table.swatch + 1, table.swatch, table.swatch);
            // Framed, and crossed out for an owner that paints none, as in the legend.
            const std::optional<Rgb> colour = look.colour(comparison.holdings.owners[row - 1].owner);
            if (colour)
                painter.fillRect(swatch, QColor::fromRgb(*colour));
            painter.setPen(QColor::fromRgb(kInk));
            // Shrunk by one so the pen's outline stays on the filled square.
            painter.drawRect(swatch.adjusted(0, 0, -1, -1));
            if (!colour)
                painter.drawLine(swatch.bottomLeft(), swatch.topRight());
        }
        left += table.swatch + kCellPadding / 2;
        painter.setPen(QColor::fromRgb(row == 0 ? kFaintInk : kInk));
        for (int column = 0; column < Table::kColumns; ++column) {
            const QString& cell = table.rows[row][std::size_t(column)];
            const int width = table.widths[std::size_t(column)];
            // Names to the left, numbers to the right.
            const int x = column == 0 ? left : left + width - metrics.horizontalAdvance(cell);
            painter.drawText(x, baseline, cell);
            left += width + kCellPadding;
        }
    }
}

}  // namespace

QImage comparisonSheet(const RecordComparison& comparison, const TerritoryPainter& painter, const OwnerLook& look,
                       int scale)
{
    // Painting with the complement of the changed set mutes every province that kept its owner and
    // leaves the changed ones in full colour.
    const ProvinceSet unchanged = ~comparison.holdings.changedProvinces();
    const QImage map = scaledSharp(imageOf(painter.paint(comparison.holdings.toOwners, unchanged)), scale);

    // Letters that grow with the map, less quickly.
    const int textPixels = std::min(13 + 2 * scale, 24);
    const QFont captionFont = sheetFont(textPixels + 6, true);
    const QFont textFont = sheetFont(textPixels);
    const QFontMetrics captionMetrics(captionFont);
    const QFontMetrics textMetrics(textFont);
    const QString caption = QStringLiteral("%1  —  持ち主が変わった州: %2")
                                .arg(comparisonDates(comparison))
                                .arg(comparison.holdings.changed.size());
    const QString key = QStringLiteral("色の薄い州は持ち主が変わっていません");
    const Table table = ownersTable(comparison, look, textMetrics);

    // The beside column must hold both the table and the key line; the key's swatch, half padding
    // and one pixel match where its text is drawn below.
    const int besideWidth =
        std::max(table.width(), table.swatch + kCellPadding / 2 + 1 + textMetrics.horizontalAdvance(key));
    const int besideHeight = table.height() + kMargin + table.rowHeight;
    // As wide as map plus beside column with their margins, or as the caption if that is wider.
    const int width = std::max(kMargin + map.width() + kMargin + besideWidth + kMargin,
                               kMargin + captionMetrics.horizontalAdvance(caption) + kMargin);
    const int mapTop = kMargin + captionMetrics.height() + kMargin;
    // Map and beside column share one band under the caption, as tall as the taller of the two.
    const int height = mapTop + std::max(map.height(), besideHeight) + kMargin;

    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(kPaper);
    QPainter drawing(&sheet);
    drawing.setFont(captionFont);
    drawing.setPen(QColor::fromRgb(kInk));
    drawing.drawText(kMargin, kMargin + captionMetrics.ascent(), caption);
    drawing.drawImage(kMargin, mapTop, map);

    const int besideLeft = kMargin + map.width() + kMargin;
    drawing.setFont(textFont);
    drawTable(drawing, table, comparison, look, QPoint(besideLeft, mapTop));
    const int keyTop = mapTop + table.height() + kMargin;
    const QRect swatch(besideLeft, keyTop + (table.rowHeight - table.swatch) / 2, table.swatch, table.swatch);
    // The key's swatch is owner 1's palette colour passed through the painter's muting, with the
    // alpha byte set to opaque.
    drawing.fillRect(swatch, QColor::fromRgb(mutedColour(look.palette()[1]) | 0xFF000000));
    drawing.setPen(QColor::fromRgb(kFaintInk));
    drawing.drawText(swatch.right() + kCellPadding / 2 + 1,
                     keyTop + (table.rowHeight + textMetrics.ascent() - textMetrics.descent()) / 2, key);
    return sheet;
}

}  // namespace senki
