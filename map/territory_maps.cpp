#include "map/territory_maps.h"

namespace senki {

TerritoryMaps::TerritoryMaps(const QImage& baseMap)
    : painter_(baseMap),
      workMap_(painter_.baseMap().copy()),
      chartBackMap_(painter_.baseMap().copy())
{
}

void TerritoryMaps::paintMap(const OwnerCodeArray& ownerCodes, const ProvinceSet& muted)
{
    workMap_ = painter_.paint(ownerCodes, muted);
}

void TerritoryMaps::copyWorkMapToChartBack()
{
    chartBackMap_ = workMap_.copy();
}

}  // namespace senki
