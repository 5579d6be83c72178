#include "map/scaled_sharp.h"

#include <algorithm>

namespace senki {

QImage scaledSharp(const QImage& picture, int factor)
{
    if (factor == 1)
        return picture;
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QImage scaled(source.size() * factor, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* first = reinterpret_cast<QRgb*>(scaled.scanLine(y * factor));
        for (int x = 0; x < source.width(); ++x)
            std::fill_n(first + x * factor, factor, in[x]);
        for (int repeat = 1; repeat < factor; ++repeat)
            std::copy_n(first, scaled.width(), reinterpret_cast<QRgb*>(scaled.scanLine(y * factor + repeat)));
    }
    return scaled;
}

}  // namespace senki
