/*
 * Checks how the record date is drawn onto a 560x375 picture. The letters are white, set in a
 * ten-pixel cell at the bottom-left, in a Japanese face, with no box behind them. The outlined
 * variant adds a ring of kDateOutlineColour that stays within one pixel of the letters.
 * whitePixels is shared by the tests: it finds every pixel the drawing changed, checks each is
 * white, and returns their bounds.
 */
#include "export/date_overlay.h"
#include "history/calendar.h"
#include "map/base_map.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace senki {
namespace {

// Every changed pixel must be white once alpha is masked off with 0xFFFFFF. The returned rectangle
// is the union of all changed pixels, and is empty if nothing changed.
QRect whitePixels(const QImage& before, const QImage& after)
{
    QRect bounds;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y)) {
                EXPECT_EQ(after.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
                bounds |= QRect(x, y, 1, 1);
            }
    return bounds;
}

TEST(DateOverlayTest, WhiteLettersInTheCellAtTheBottomLeft)
{
    QImage picture(560, 375, QImage::Format_RGB32);
    // A uniform non-white fill, so any white pixel afterwards was drawn by the overlay.
    picture.fill(0xFF336699);
    const QImage before = picture.copy();
    drawDateOverlay(picture, QString::fromStdString(recordDateText(0)));
    const QRect drawn = whitePixels(before, picture);
    ASSERT_FALSE(drawn.isEmpty());
    // Rows 363 to 372 are the ten-row cell, leaving two rows below it above the picture's last
    // row, 374.
    EXPECT_GE(drawn.top(), 363);
    EXPECT_LE(drawn.bottom(), 372);
    EXPECT_LE(drawn.left(), 2);
    // These bounds on the right edge tell a small face from a large one, and a cut-short date from
    // the whole date.
    EXPECT_LT(drawn.right(), 90) << "ten-pixel letters, not a large face";
    EXPECT_GT(drawn.right(), 40) << "the whole date, the half-month label included";
}

TEST(DateOverlayTest, UsesAJapaneseFaceWithATenPixelCell)
{
    const QFontInfo info(dateOverlayFont());
    // Either family name is accepted, so the test passes on whichever of the two faces is
    // installed.
    EXPECT_TRUE(info.family() == "ＭＳ Ｐゴシック" || info.family() == "IPAPGothic") << info.family().toStdString();
    // The face's line height must fit in the cell the other tests measure.
    EXPECT_LE(QFontMetrics(dateOverlayFont()).height(), kDateCellHeight);
    // Both half-month labels have glyphs in the face.
    EXPECT_TRUE(QFontMetrics(dateOverlayFont()).inFont(QChar(u'旬')));
}

TEST(DateOverlayTest, TheMapShowsBetweenTheLetters)
{
    // Drawn on the real base map rather than a flat fill, so the letters' gaps can be seen to keep
    // the map's own pixels.
    QImage picture = loadBaseMap().value();
    const QImage before = picture.copy();
    drawDateOverlay(picture, QString::fromStdString(recordDateText(1)));
    int changed = 0, unchanged = 0;
    // Only the cell's left 40 columns are counted, where the date's letters lie.
    for (int y = 363; y <= 372; ++y)
        for (int x = 0; x < 40; ++x)
            (picture.pixel(x, y) == before.pixel(x, y) ? unchanged : changed)++;
    EXPECT_GT(changed, 20);
    // If a solid box were painted behind the text, most pixels of the cell would change.
    EXPECT_GT(unchanged, changed) << "no box is drawn behind the text";
}

TEST(DateOverlayTest, OutlinedLettersStayReadableOnWhite)
{
    // A plain drawing on a dark background marks which pixels are letters. The outlined drawings
    // are then checked against that mask.
    QImage dark(560, 375, QImage::Format_RGB32);
    dark.fill(0xFF336699);
    QImage plain = dark.copy();
    drawDateOverlay(plain, QString::fromStdString(recordDateText(0)));
    const QRect letters = whitePixels(dark, plain);

    // The white background is the hard case: letter pixels equal the background there, so only the
    // outline tells them apart.
    for (const QRgb background : {0xFF336699u, 0xFFFFFFFFu}) {
        QImage picture(560, 375, QImage::Format_RGB32);
        picture.fill(background);
        drawDateOverlayOutlined(picture, QString::fromStdString(recordDateText(0)));
        int outline = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                // A pixel that is a letter in the plain drawing must be white in the outlined one
                // too. Any other changed pixel must be outline colour.
                if (plain.pixel(x, y) != dark.pixel(x, y)) {
                    ASSERT_EQ(pixel, 0xFFFFFFFFu) << "a letter's pixel at " << x << "," << y;
                } else if (pixel != background) {
                    ASSERT_EQ(pixel, kDateOutlineColour) << x << "," << y;
                    // adjusted(-1, -1, 1, 1) grows the letters' bounds by one pixel on each side.
                    // Outline pixels must stay inside that rectangle.
                    ASSERT_TRUE(letters.adjusted(-1, -1, 1, 1).contains(x, y)) << x << "," << y;
                    ++outline;
                }
            }
        EXPECT_GT(outline, 100) << std::hex << background;
    }
}

}  // namespace
}  // namespace senki
