#pragma once
// A picture enlarged by a whole factor with every pixel a sharp square, as
// the movies, the comparison pictures and the zoomed map view show the map.

#include <QImage>

namespace senki {

// `picture` `factor` times its size (a 32-bit RGB image); the picture itself
// for a factor of 1.
QImage scaledSharp(const QImage& picture, int factor);

}  // namespace senki
