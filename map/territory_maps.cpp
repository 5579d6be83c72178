/*
 * Builds the painter from the base map's pixels and keeps each painting as a QImage that owns the
 * painted pixels.
 */
#include "map/territory_maps.h"

#include "map/pixel_image.h"

namespace senki {

TerritoryMaps::TerritoryMaps(const QImage& baseMap)
    : painter_(pixelsOf(baseMap)),
      baseMap_(imageOf(painter_.baseMap())),
      workMap_(baseMap_.copy())
{
}

void TerritoryMaps::paintMap(const OwnerCodeArray& ownerCodes, const ProvinceSet& muted)
{
    workMap_ = imageOf(painter_.paint(ownerCodes, muted));
}

}  // namespace senki
