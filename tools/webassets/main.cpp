// senki-webassets OUT.json: what the browser page takes from the program, so
// that it paints and letters its pictures exactly as the program does: the
// base map as a plain PNG, the seed and palette tables (map/provinces.json,
// as the program is built with them), and the movies' date letters as pixels.

#include "export/date_overlay.h"
#include "export/plain_png.h"
#include "map/base_map.h"
#include "map/province_tables.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <cstdio>

namespace {

// Every letter a date, a comparison's dates or a plain ASCII title holds,
// and the ellipsis of a name cut short in a movie's legend.
QString letterSet()
{
    QString letters = QStringLiteral("上下旬→…");
    for (char16_t c = 0x20; c < 0x7F; ++c)
        letters += QChar(c);
    return letters;
}

// One letter as the overlay draws it: its advance (in fractions of a pixel,
// as a line of text adds them up) and its white pixels as (x, y) pairs, x
// from the pen position and y from the top of the text cell.
QJsonObject letterPixels(QChar letter)
{
    constexpr int kMargin = 8;  // room for a letter that reaches out of its cell
    const QFont font = senki::dateOverlayFont();
    const QFontMetrics metrics(font);
    QImage strip(metrics.horizontalAdvance(letter) + 2 * kMargin, senki::kDateCellHeight + 2 * kMargin,
                 QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(kMargin, kMargin + metrics.ascent(), QString(letter));
    painter.end();
    QJsonArray pixels;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            if (qAlpha(strip.pixel(x, y)) != 0)
                pixels << x - kMargin << y - kMargin;
    return {{"advance", QFontMetricsF(font).horizontalAdvance(letter)}, {"pixels", pixels}};
}

QJsonObject letters()
{
    QJsonObject glyphs;
    for (const QChar letter : letterSet())
        glyphs.insert(QString(letter), letterPixels(letter));
    return {
        {"glyphs", glyphs},
        {"bottomMargin", senki::kDateBottomMargin},
        {"titleGap", senki::kDateTitleGap},
        {"outline", qint64(senki::kDateOutlineColour & 0xFFFFFF)},
    };
}

QJsonArray pieces()
{
    QJsonArray list;
    for (const senki::PaintedPiece& piece : senki::piecesInPaintingOrder())
        list.append(QJsonArray{piece.province, piece.seed.x, piece.seed.y});
    return list;
}

QJsonArray palette()
{
    QJsonArray list;
    for (const senki::Rgb colour : senki::kOwnerPalette)
        list.append(qint64(colour));
    return list;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: senki-webassets OUT.json\n");
        return 2;
    }
    const senki::Result<QImage> map = senki::loadBaseMap();
    const senki::Result<QByteArray> png = map ? senki::encodePlainPng(*map) : senki::fail(map.error());
    if (!png) {
        std::fprintf(stderr, "senki-webassets: %s\n", png.error().message.c_str());
        return 1;
    }
    const QJsonObject assets{
        {"width", senki::kMapWidth}, {"height", senki::kMapHeight}, {"baseMap", QString::fromLatin1(png->toBase64())},
        {"palette", palette()},      {"pieces", pieces()},          {"letters", letters()},
    };
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(assets).toJson(QJsonDocument::Compact)) < 0 ||
        !out.flush()) {
        std::fprintf(stderr, "senki-webassets: cannot write %s: %s\n", argv[1], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
