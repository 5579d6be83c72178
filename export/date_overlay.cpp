#include "export/date_overlay.h"

#include <QFontMetrics>
#include <QPainter>

namespace senki {

namespace {
constexpr int kTitleGap = 8;  // between the date and the title, in pixels
}  // namespace

QFont dateOverlayFont()
{
    static const QFont font = [] {
        QFont candidate;
        candidate.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
        // Crisp pixels, as a small bitmap face draws them: the letters are pure white.
        candidate.setStyleStrategy(QFont::NoAntialias);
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
        painter.drawText(metrics.horizontalAdvance(text) + kTitleGap, top + metrics.ascent(), title);
}

}  // namespace senki
