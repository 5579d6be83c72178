#pragma once
// The fixed tables of the territory map: where each painted province is
// seeded on the base map, and which colour each owner is painted in. They are
// written in map/provinces.json, which the build defines them from
// (cmake/province_tables.cmake) and the base map tool and the page's tests
// import.

#include "map/facts.h"

#include <array>
#include <cstdint>
#include <vector>

namespace senki {

struct SeedPoint {
    std::int32_t x;
    std::int32_t y;
};

// Colours are 24-bit RGB values, 0xRRGGBB.
using Rgb = std::uint32_t;

// kFirstPaintedProvince and kLastPaintedProvince are in map/facts.h.
inline constexpr int kPaintedProvinceCount = kLastPaintedProvince - kFirstPaintedProvince + 1;

// One seed per painted province, indexed by province - kFirstPaintedProvince.
extern const std::array<SeedPoint, kPaintedProvinceCount> kProvinceSeeds;

// The second piece of the provinces drawn in two parts.
struct ExtraSeed {
    int province;
    SeedPoint seed;
};
extern const std::array<ExtraSeed, 3> kExtraSeeds;

inline constexpr int kOwnerPaletteSize = 33;
using OwnerPalette = std::array<Rgb, kOwnerPaletteSize>;
extern const OwnerPalette kOwnerPalette;

inline SeedPoint provinceSeed(int province)
{
    return kProvinceSeeds[province - kFirstPaintedProvince];
}

// One area that painting fills: a province's seed or its second piece.
struct PaintedPiece {
    int province;
    SeedPoint seed;
};

// Every piece in painting order: provinces 28..105 in increasing order, each
// second piece right after its province. A later piece paints over an
// earlier one where their areas meet.
std::vector<PaintedPiece> piecesInPaintingOrder();

}  // namespace senki
