// The territory painter's C functions, which web/src/core_painter.mjs offers
// to the page. The page hands the base map's pixels in ImageData's byte
// order; the painter paints a record into a picture of its own in the
// module's memory, which the page shows through an ImageData over that
// memory. Owner codes, provinces and muted provinces are read where the page
// points: the war's own columns, or a buffer the page wrote them into.

#include "map/scaled_sharp.h"
#include "map/territory_painter.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#define SENKI_EXPORT(name) extern "C" __attribute__((export_name(name)))

namespace {

struct PagePainter {
    senki::TerritoryPainter painter;
    senki::Pixels picture;  // the last painting, with what was drawn on it
};

senki::PixelRect changedArea;

std::vector<int> provincesOf(const std::int32_t* provinces, std::int32_t count)
{
    return {provinces, provinces + std::max(count, 0)};
}

}  // namespace

// A painter of the map of `width` × `height` pixels at `rgba` (ImageData's
// bytes), whose `pieceCount` pieces are (province, x, y) triples at `pieces`
// in painting order; null for a piece of no province.
SENKI_EXPORT("painter_new")
PagePainter* painterNew(const std::uint32_t* rgba, std::int32_t width, std::int32_t height, const std::int32_t* pieces,
                        std::int32_t pieceCount)
{
    std::vector<senki::PaintedPiece> painted;
    for (std::int32_t i = 0; i < pieceCount; ++i) {
        const std::int32_t* piece = pieces + 3 * i;
        if (piece[0] < 0 || piece[0] >= senki::kProvinceCount)
            return nullptr;
        painted.push_back({piece[0], {piece[1], piece[2]}});
    }
    senki::Pixels base(width, height, senki::PixelOrder::Abgr);
    std::copy_n(rgba, base.pixels.size(), base.pixels.begin());
    senki::Pixels picture = base;
    return new (std::nothrow) PagePainter{senki::TerritoryPainter(std::move(base), painted), std::move(picture)};
}

SENKI_EXPORT("painter_close") void painterClose(PagePainter* painter)
{
    delete painter;
}

// Owner `owner` painted in 0xRRGGBB from now on; a code past the palette paints no colour.
SENKI_EXPORT("painter_set_colour") void painterSetColour(PagePainter* painter, std::int32_t owner, std::uint32_t rgb)
{
    if (owner < 0 || owner >= senki::kOwnerPaletteSize)
        return;
    senki::OwnerPalette palette = painter->painter.palette();
    palette[std::size_t(owner)] = rgb & 0xFFFFFFu;
    painter->painter.setPalette(palette);
}

// Paints the owners at `owners` (kProvinceCount codes) into the painter's
// picture, each province muted whose byte at `muted` is not 0 (no province
// when `muted` is null), and gives the picture's address.
SENKI_EXPORT("painter_paint")
std::uint32_t* painterPaint(PagePainter* painter, const std::uint8_t* owners, const std::uint8_t* muted)
{
    senki::ProvinceSet mutedSet;
    for (int province = 0; muted && province < senki::kProvinceCount; ++province)
        mutedSet[std::size_t(province)] = muted[province] != 0;
    painter->painter.paint(senki::OwnerCodes(owners, senki::kProvinceCount), mutedSet, painter->picture.view());
    return painter->picture.pixels.data();
}

SENKI_EXPORT("painter_picture") std::uint32_t* painterPicture(PagePainter* painter)
{
    return painter->picture.pixels.data();
}

SENKI_EXPORT("painter_front_lines") void painterFrontLines(PagePainter* painter, const std::uint8_t* owners)
{
    painter->painter.drawFrontLines(painter->picture.view(), senki::OwnerCodes(owners, senki::kProvinceCount));
}

// Outlines the `count` provinces at `provinces` on the picture in 0xRRGGBB.
SENKI_EXPORT("painter_outlines")
void painterOutlines(PagePainter* painter, const std::int32_t* provinces, std::int32_t count, std::uint32_t rgb)
{
    painter->painter.drawOutlines(painter->picture.view(), provincesOf(provinces, count), rgb & 0xFFFFFFu);
}

SENKI_EXPORT("painter_event_ring")
void painterEventRing(PagePainter* painter, const std::int32_t* provinces, std::int32_t count)
{
    painter->painter.drawEventRing(painter->picture.view(), provincesOf(provinces, count));
}

// The rectangle in which the paintings of the owners at `before` and at
// `after` differ: x, y, width and height as four numbers at the address given.
SENKI_EXPORT("painter_changed_area")
const senki::PixelRect* painterChangedArea(PagePainter* painter, const std::uint8_t* before, const std::uint8_t* after)
{
    changedArea = painter->painter.changedArea(senki::OwnerCodes(before, senki::kProvinceCount),
                                               senki::OwnerCodes(after, senki::kProvinceCount));
    return &changedArea;
}

SENKI_EXPORT("painter_province_at") std::int32_t painterProvinceAt(PagePainter* painter, std::int32_t x, std::int32_t y)
{
    return painter->painter.provinceAt(x, y);
}

// Writes the `width` × `height` pixels at `in` `factor` times their size to `out`.
SENKI_EXPORT("scale_sharp")
void scaleSharp(const std::uint32_t* in, std::int32_t width, std::int32_t height, std::int32_t factor,
                std::uint32_t* out)
{
    senki::scaleSharp(in, width, height, factor, out);
}
