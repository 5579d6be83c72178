#include "map/province_tables.h"

namespace senki {

// The tables themselves are made from map/provinces.json by the build
// (cmake/province_tables.cmake).

std::vector<PaintedPiece> piecesInPaintingOrder()
{
    std::vector<PaintedPiece> pieces;
    for (int province = kFirstPaintedProvince; province <= kLastPaintedProvince; ++province) {
        pieces.push_back({province, provinceSeed(province)});
        for (const ExtraSeed& extra : kExtraSeeds)
            if (extra.province == province)
                pieces.push_back({province, extra.seed});
    }
    return pieces;
}

}  // namespace senki
