#include "export/date_overlay.h"

#include <QFontMetrics>
#include <QPainter>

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

void drawDateOverlayOutlined(QImage& picture, const QString& text, const QString& title)
{
    // The letters drawn on a strip as high as the bottom margin and a pixel
    // more above, then laid on the picture in the outline's colour at the
    // eight neighbouring places and in white on top.
    const int stripHeight = kDateBottomMargin + 1;
    QImage letters(picture.width(), stripHeight, QImage::Format_ARGB32_Premultiplied);
    letters.fill(Qt::transparent);
    drawDateOverlay(letters, text, title);
    QImage outline = letters;
    {
        QPainter tint(&outline);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(outline.rect(), QColor::fromRgb(kDateOutlineColour));
    }
    QPainter painter(&picture);
    const int top = picture.height() - stripHeight;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0)
                painter.drawImage(dx, top + dy, outline);
    painter.drawImage(0, top, letters);
}

}  // namespace senki
