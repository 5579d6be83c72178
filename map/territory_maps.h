#pragma once
// The window's two map bitmaps, BaseMap and WorkMap (the record shown),
// painted by a TerritoryPainter that the exports and the comparison share
// without changing what is shown. The window shows them as Qt images, each
// over the painter's pixels.

#include "map/territory_painter.h"

#include <QImage>

namespace senki {

class TerritoryMaps {
public:
    // Makes BaseMap and WorkMap as copies of `baseMap`, and
    // works out the painter's fills once.
    explicit TerritoryMaps(const QImage& baseMap);

    const TerritoryPainter& painter() const { return painter_; }
    const QImage& baseMap() const { return baseMap_; }
    const QImage& workMap() const { return workMap_; }

    // The owners' colours from now on; WorkMap is painted again by the next paintMap.
    void setPalette(const OwnerPalette& palette) { painter_.setPalette(palette); }

    // WorkMap becomes the painting of `ownerCodes`.
    void paintMap(const OwnerCodeArray& ownerCodes, const ProvinceSet& muted = {});

private:
    TerritoryPainter painter_;
    QImage baseMap_;
    QImage workMap_;
};

}  // namespace senki
