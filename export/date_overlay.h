#pragma once
// The date written into every picture of a movie: small white letters in
// the bottom-left corner, and the movie's title beside it when it has one;
// plain in the viewer's own AVI movie, outlined in the movies to share.

#include "export/facts.h"

#include <QFont>
#include <QImage>
#include <QString>

namespace senki {

inline constexpr int kDateBottomMargin = 12;  // the cell's top lies this far above the picture's bottom
inline constexpr int kDateTitleGap = 8;       // between the date and the title

// The overlay's font: "ＭＳ Ｐゴシック", or a Japanese gothic face where that
// is missing, sized so that its cell is kDateCellHeight pixels high.
// Needs a QGuiApplication.
QFont dateOverlayFont();

// Draws `text` in white at (0, height − 12) of `picture`, left-aligned, with
// no box behind it, and `title`, when there is one, beside it.
void drawDateOverlay(QImage& picture, const QString& text, const QString& title = {});

// The letters' outline of drawDateOverlayOutlined, dark enough for white
// letters to stand out from the lightest map.
inline constexpr QRgb kDateOutlineColour = 0xFF202020;

// Draws `text` and `title` as drawDateOverlay does, each letter ringed by a
// one-pixel outline in kDateOutlineColour, so that they stay readable on any
// owner's colour and on the lightest map: the movies to share carry them so.
void drawDateOverlayOutlined(QImage& picture, const QString& text, const QString& title = {});

// Draws `text` in the overlay's letters, white ringed by the outline as
// drawDateOverlayOutlined draws them, its cell's top left at `topLeft`.
void drawOutlinedText(QImage& picture, QPoint topLeft, const QString& text);

}  // namespace senki
