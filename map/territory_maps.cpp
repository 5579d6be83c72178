#include "map/territory_maps.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace senki {

static_assert(sizeof(wchar_t) == sizeof(QRgb), "pixels are filled as wchar_t units");

namespace {

// A deep copy: QImage shares pixels on copy, and the maps must never share.
QImage detached(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32).copy();
}

}  // namespace

Rgb mutedColour(Rgb colour)
{
    Rgb muted = 0;
    for (const int shift : {16, 8, 0}) {
        const Rgb channel = (colour >> shift) & 0xFF;
        muted |= (0xFF - (0xFF - channel) / 3) << shift;
    }
    return muted;
}

TerritoryMaps::TerritoryMaps(const QImage& baseMap)
    : baseMap_(detached(baseMap)),
      workMap_(detached(baseMap_)),
      chartBackMap_(detached(baseMap_))
{
    for (const PaintedPiece& piece : piecesInPaintingOrder())
        fills_.push_back({piece.province, fillArea(baseMap_, piece.seed)});
}

void TerritoryMaps::paintMap(const OwnerCodeArray& ownerCodes, const ProvinceSet& muted)
{
    clearWorkMap();
    paintOwners(ownerCodes, muted);
}

void TerritoryMaps::clearWorkMap()
{
    // Same size and format, so a byte copy into the existing buffer serves.
    std::memcpy(workMap_.bits(), baseMap_.constBits(), std::size_t(baseMap_.sizeInBytes()));
}

void TerritoryMaps::paintOwners(const OwnerCodeArray& ownerCodes, const ProvinceSet& muted)
{
    // One detach check for the whole record, not one per span.
    uchar* const pixels = workMap_.bits();
    const qsizetype stride = workMap_.bytesPerLine();
    for (const Fill& fill : fills_) {
        const std::uint8_t owner = ownerCodes[std::size_t(fill.province)];
        if (owner >= kOwnerPaletteSize)
            continue;
        const Rgb plain = OwnerPalette[owner];
        const QRgb colour = 0xFF000000u | (muted[std::size_t(fill.province)] ? mutedColour(plain) : plain);
        for (const RowSpan& span : fill.spans) {
            // wmemset is the C library's tuned fill of 32-bit units (wchar_t is
            // 32 bits here); a plain loop is not vectorised at -O2.
            wchar_t* row = reinterpret_cast<wchar_t*>(pixels + span.y * stride);
            std::wmemset(row + span.x0, wchar_t(colour), std::size_t(span.x1 - span.x0));
        }
    }
}

void TerritoryMaps::copyWorkMapToChartBack()
{
    chartBackMap_ = detached(workMap_);
}

}  // namespace senki
