#pragma once
// The territory painter: one record's owners on the base map, as a new
// picture. The fills are worked out once, from the base map; painting
// changes nothing that the painter holds, so one painter serves the window,
// the exports and the comparison at once, on any thread.

#include "history/history_record.h"
#include "map/fill_plan.h"
#include "map/pixels.h"
#include "map/province_tables.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

namespace senki {

using OwnerCodeArray = std::array<std::uint8_t, kProvinceCount>;
// A record's owner codes, wherever they are kept.
using OwnerCodes = std::span<const std::uint8_t, kProvinceCount>;
// A set of provinces: bit p stands for province p.
using ProvinceSet = std::bitset<kProvinceCount>;

// An owner's colour muted: two thirds of the way to white, so that it still
// tells the owner apart but never shows as that or any other owner's plain
// colour. White stays white.
Rgb mutedColour(Rgb colour);

class TerritoryPainter {
public:
    // Pictures are painted in the base map's pixel order. `pieces` are the
    // areas that painting fills, in painting order: the map's own, or a
    // test's on a map of its own.
    explicit TerritoryPainter(Pixels baseMap, const std::vector<PaintedPiece>& pieces = piecesInPaintingOrder());

    // The base map (the alpha of a pixel carries no meaning).
    const Pixels& baseMap() const { return baseMap_; }
    // The owners' colours: the game's palette unless the player gave others.
    const OwnerPalette& palette() const { return palette_; }
    void setPalette(const OwnerPalette& palette) { palette_ = palette; }

    // The base map with provinces 28..105 filled in increasing order, each
    // second piece right after its province, in their owners' colours; a
    // later piece paints over an earlier one where their areas meet. An
    // owner code past the palette (33..255) leaves its piece as it was. The
    // provinces in `muted` take the mutedColour of their owner's colour.
    Pixels paint(OwnerCodes ownerCodes, const ProvinceSet& muted = {}) const;
    // The same painting into `picture`, of the map's size and order.
    void paint(OwnerCodes ownerCodes, const ProvinceSet& muted, PixelView picture) const;

    // The smallest rectangle that holds every pixel whose colour differs
    // between the paintings of `before` and `after` (none muted); empty when
    // the two look the same.
    PixelRect changedArea(OwnerCodes before, OwnerCodes after) const;

    // The painted province whose area holds pixel (x, y) of the map, or -1.
    int provinceAt(int x, int y) const;
    // Draws on `picture` (of the map's size) the outline of each province of
    // `provinces`: the pixels of its areas that touch another area or a border.
    void drawOutlines(PixelView picture, const std::vector<int>& provinces, Rgb colour) const;
    // Rings each province of `provinces` on `picture` in two tones, so that
    // the ring shows on every owner's colour: its outline (as drawOutlines
    // finds it) in kEventRingLightColour, and the pixels just inside that
    // touch the outline in kEventRingDarkColour.
    void drawEventRing(PixelView picture, const std::vector<int>& provinces) const;
    // Draws the front lines on `picture` (of the map's size): each outline
    // pixel of the base map that touches (of its eight neighbours) two
    // painted provinces whose owners in `ownerCodes` differ takes
    // kFrontLineColour; an outline within one owner's land stays as it is.
    void drawFrontLines(PixelView picture, OwnerCodes ownerCodes) const;

private:
    struct Piece {
        int province;
        int area;  // -1 for a seed on a border, which fills nothing
    };
    // A span of a painted area, as painting walks each row.
    struct PaintRun {
        std::int32_t x0;
        std::int32_t x1;
        std::int32_t area;
    };

    // The pixel that each area is painted in, or 0 where the base map shows.
    std::vector<std::uint32_t> areaColours(OwnerCodes ownerCodes, const ProvinceSet& muted) const;
    // Whether pixel (x, y) lies in `province`'s areas.
    bool inside(int x, int y, int province) const;
    // Whether pixel (x, y) of `province` touches, of its four neighbours, one outside it.
    bool onOutline(int x, int y, int province) const;

    Pixels baseMap_;
    OwnerPalette palette_ = kOwnerPalette;
    MapAreas areas_;
    std::vector<Piece> pieces_;                  // in painting order
    std::vector<PaintRun> runs_;                 // the painted areas' spans, row by row, left to right
    std::vector<std::size_t> rowStarts_;         // the first run of each row, and the end
    std::vector<std::uint8_t> provinceOfPixel_;  // kNoProvince off the painted areas
    // An outline pixel between painted provinces `a` and `b`, once per pair.
    struct BorderPixel {
        std::int32_t index;  // y × width + x
        std::uint8_t a;
        std::uint8_t b;
    };
    std::vector<BorderPixel> borderPixels_;
};

}  // namespace senki
