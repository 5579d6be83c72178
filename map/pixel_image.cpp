/*
 * Moves pictures between the map layer and Qt: imageOf hands a Pixels buffer to a QImage with no
 * copy, pixelsOf copies an image out row by row, and scaledSharp enlarges an image through
 * scaleSharp.
 */
#include "map/pixel_image.h"

#include "map/scaled_sharp.h"

#include <cstring>
#include <memory>

namespace senki {

QImage imageOf(Pixels picture)
{
    // The image owns the pixels from here on, and lets them go with its last copy.
    auto owned = std::make_unique<Pixels>(std::move(picture));
    // The bits and sizes are read here, before the call, because the order in which the call's
    // arguments are evaluated is unspecified and release empties owned.
    auto* bits = reinterpret_cast<uchar*>(owned->pixels.data());
    const int width = owned->width, height = owned->height;
    return QImage(
        bits, width, height, qsizetype(width) * 4, QImage::Format_RGB32,
        [](void* kept) { delete static_cast<Pixels*>(kept); }, owned.release());
}

PixelView viewOf(QImage& image)
{
    return {reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(), PixelOrder::Argb};
}

Pixels pixelsOf(const QImage& image)
{
    // After conversion each pixel is four bytes in 0xAARRGGBB, but a scan line may be longer than
    // its pixels, so each row is copied on its own.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Pixels pixels(rgb.width(), rgb.height(), PixelOrder::Argb);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(pixels.pixels.data() + std::size_t(y) * std::size_t(rgb.width()), rgb.constScanLine(y),
                    std::size_t(rgb.width()) * 4);
    return pixels;
}

QImage scaledSharp(const QImage& image, int factor)
{
    if (factor == 1)
        return image;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QImage scaled(rgb.size() * factor, QImage::Format_RGB32);
    scaleSharp(reinterpret_cast<const std::uint32_t*>(rgb.constBits()), rgb.width(), rgb.height(), factor,
               reinterpret_cast<std::uint32_t*>(scaled.bits()));
    return scaled;
}

}  // namespace senki
