#pragma once
// The map layer's pictures as Qt images, for the program's Qt side: a
// picture becomes a QImage of Format_RGB32 over its own pixels, with no copy.

#include "map/pixels.h"

#include <QImage>

namespace senki {

// A QImage that takes over `picture`'s pixels (in PixelOrder::Argb).
QImage imageOf(Pixels picture);
// The pixels of `image` (Format_RGB32 or Format_ARGB32) to draw on in place.
PixelView viewOf(QImage& image);
// A copy of `image`'s pixels in PixelOrder::Argb, as a painter takes a base map.
Pixels pixelsOf(const QImage& image);
// `image` `factor` times its size with every pixel a sharp square; the image
// itself for a factor of 1.
QImage scaledSharp(const QImage& image, int factor);

}  // namespace senki
