#pragma once
// A picture enlarged by a whole factor with every pixel a sharp square, as
// the movies, the comparison pictures and the zoomed map view show the map.

#include "map/pixels.h"

namespace senki {

// Writes `in` (width × height pixels) `factor` times its size into `out`
// (width × factor × height × factor pixels).
void scaleSharp(const std::uint32_t* in, int width, int height, int factor, std::uint32_t* out);

// `picture` `factor` times its size.
Pixels scaledSharp(const Pixels& picture, int factor);

}  // namespace senki
