#include "export/date_overlay.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace senki {

QFont dateOverlayFont()
{
    static const QFont font = [] {
        QFont candidate;
        candidate.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
        // Crisp pixels, as a small bitmap face draws them: the letters are pure
        // white, and each stands on a whole pixel (so the browser page can
        // set them letter by letter, exactly as here).
        candidate.setStyleStrategy(QFont::NoAntialias);
        candidate.setHintingPreference(QFont::PreferFullHinting);
        for (int pixels = kDateCellHeight + 2; pixels > 1; --pixels) {
            candidate.setPixelSize(pixels);
            if (QFontMetrics(candidate).height() <= kDateCellHeight)
                break;
        }
        return candidate;
    }();
    return font;
}

void drawDateOverlay(QImage& picture, const QString& text, const QString& title)
{
    QPainter painter(&picture);
    painter.setFont(dateOverlayFont());
    painter.setPen(Qt::white);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(painter.font());
    const int top = picture.height() - kDateBottomMargin;
    painter.drawText(0, top + metrics.ascent(), text);
    if (!title.isEmpty())
        painter.drawText(metrics.horizontalAdvance(text) + kDateTitleGap, top + metrics.ascent(), title);
}

namespace {

// Lays `letters` (white on transparent) on `picture` at `topLeft`: in the
// outline's colour at the eight neighbouring places, and in white on top.
void layOutlined(QImage& picture, const QImage& letters, QPoint topLeft)
{
    QImage outline = letters;
    {
        QPainter tint(&outline);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(outline.rect(), QColor::fromRgb(kDateOutlineColour));
    }
    QPainter painter(&picture);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0)
                painter.drawImage(topLeft.x() + dx, topLeft.y() + dy, outline);
    painter.drawImage(topLeft, letters);
}

}  // namespace

void drawDateOverlayOutlined(QImage& picture, const QString& text, const QString& title)
{
    // The letters drawn on a strip as high as the bottom margin and a pixel
    // more above, as wide as they go with room for a letter's overhang, then
    // laid on the picture.
    const QFontMetrics metrics(dateOverlayFont());
    const int lettersWidth =
        metrics.horizontalAdvance(text) + (title.isEmpty() ? 0 : kDateTitleGap + metrics.horizontalAdvance(title));
    const int stripHeight = kDateBottomMargin + 1;
    QImage letters(std::min(picture.width(), lettersWidth + kDateCellHeight), stripHeight,
                   QImage::Format_ARGB32_Premultiplied);
    letters.fill(Qt::transparent);
    drawDateOverlay(letters, text, title);
    layOutlined(picture, letters, QPoint(0, picture.height() - stripHeight));
}

void drawOutlinedText(QImage& picture, QPoint topLeft, const QString& text)
{
    const QFontMetrics metrics(dateOverlayFont());
    QImage letters(metrics.horizontalAdvance(text) + 2, kDateCellHeight + 2, QImage::Format_ARGB32_Premultiplied);
    letters.fill(Qt::transparent);
    {
        QPainter painter(&letters);
        painter.setFont(dateOverlayFont());
        painter.setPen(Qt::white);
        painter.drawText(0, metrics.ascent(), text);
    }
    layOutlined(picture, letters, topLeft);
}

}  // namespace senki
