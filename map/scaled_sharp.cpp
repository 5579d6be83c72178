/*
 * Enlarges a picture by a whole factor: each source pixel becomes a factor × factor square,
 * written once as one widened row and then copied down.
 */
#include "map/scaled_sharp.h"

#include <algorithm>

namespace senki {

void scaleSharp(const std::uint32_t* in, int width, int height, int factor, std::uint32_t* out)
{
    const std::size_t scaledWidth = std::size_t(width) * std::size_t(factor);
    for (int y = 0; y < height; ++y, in += width) {
        // With width 3 and factor 2, scaledWidth is 6, so source row 1 starts at output pixel 1 ×
        // 2 × 6 = 12.
        std::uint32_t* first = out + std::size_t(y) * std::size_t(factor) * scaledWidth;
        for (int x = 0; x < width; ++x)
            std::fill_n(first + std::size_t(x) * std::size_t(factor), factor, in[x]);
        for (int repeat = 1; repeat < factor; ++repeat)
            std::copy_n(first, scaledWidth, first + std::size_t(repeat) * scaledWidth);
    }
}

Pixels scaledSharp(const Pixels& picture, int factor)
{
    if (factor == 1)
        return picture;
    Pixels scaled(picture.width * factor, picture.height * factor, picture.order);
    scaleSharp(picture.pixels.data(), picture.width, picture.height, factor, scaled.pixels.data());
    return scaled;
}

}  // namespace senki
