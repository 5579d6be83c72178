#include "map/territory_maps.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace senki {

static_assert(sizeof(wchar_t) == sizeof(QRgb), "pixels are filled as wchar_t units");

namespace {

constexpr std::uint8_t kNoProvince = 0xFF;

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
    provinceOfPixel_.assign(std::size_t(baseMap_.width()) * std::size_t(baseMap_.height()), kNoProvince);
    for (const Fill& fill : fills_)
        for (const RowSpan& span : fill.spans)
            std::fill_n(provinceOfPixel_.begin() + std::ptrdiff_t(span.y) * baseMap_.width() + span.x0,
                        span.x1 - span.x0, std::uint8_t(fill.province));
}

int TerritoryMaps::provinceAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= baseMap_.width() || y >= baseMap_.height())
        return -1;
    const std::uint8_t province = provinceOfPixel_[std::size_t(y) * std::size_t(baseMap_.width()) + std::size_t(x)];
    return province == kNoProvince ? -1 : province;
}

void TerritoryMaps::drawOutlines(QImage& picture, const std::vector<int>& provinces, QRgb colour) const
{
    const int width = baseMap_.width(), height = baseMap_.height();
    auto inside = [&](int x, int y, int province) {
        return x >= 0 && y >= 0 && x < width && y < height &&
               provinceOfPixel_[std::size_t(y) * std::size_t(width) + std::size_t(x)] == province;
    };
    for (const Fill& fill : fills_) {
        if (std::find(provinces.begin(), provinces.end(), fill.province) == provinces.end())
            continue;
        for (const RowSpan& span : fill.spans) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(span.y));
            for (int x = span.x0; x < span.x1; ++x)
                if (!inside(x - 1, span.y, fill.province) || !inside(x + 1, span.y, fill.province) ||
                    !inside(x, span.y - 1, fill.province) || !inside(x, span.y + 1, fill.province))
                    row[x] = colour;
        }
    }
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
