#include "map/territory_painter.h"

#include "map/facts.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace senki {

namespace {

constexpr std::uint8_t kNoProvince = 0xFF;

// Painting writes a row from left to right in blocks of 16 pixels, 64
// bytes, and lets a block reach past the end of its run: what follows in the
// row is written after it. Most runs and the gaps between them are shorter
// than a block, and one block a run costs less than a call or a loop whose
// length the processor cannot foresee.
constexpr int kBlock = 16;

// A block is four stores written out: the compiler would otherwise keep a
// loop of four inside the loop of blocks, which costs a tenth of the paint.
inline void fillBlocks(std::uint32_t* out, std::uint32_t colour, int count)
{
    const std::uint32_t four[4] = {colour, colour, colour, colour};
    int i = 0;
    do {
        std::memcpy(out + i, four, sizeof four);
        std::memcpy(out + i + 4, four, sizeof four);
        std::memcpy(out + i + 8, four, sizeof four);
        std::memcpy(out + i + 12, four, sizeof four);
        i += kBlock;
    } while (i < count);
}

// Fills exactly `count` pixels, four at a time, the last four overlapping
// the ones before.
inline void fillExactly(std::uint32_t* out, std::uint32_t colour, int count)
{
    if (count < 4) {
        for (int i = 0; i < count; ++i)
            out[i] = colour;
        return;
    }
    const std::uint32_t four[4] = {colour, colour, colour, colour};
    for (int i = 0; i + 4 <= count; i += 4)
        std::memcpy(out + i, four, sizeof four);
    std::memcpy(out + count - 4, four, sizeof four);
}

inline void copyBlocks(std::uint32_t* out, const std::uint32_t* in, int count)
{
    // Two gaps in three are the border between two provinces, one to four
    // pixels: reading a whole block of the base map for them was the
    // largest cost left.
    if (count <= 4) {
        std::memcpy(out, in, 4 * sizeof(std::uint32_t));
        return;
    }
    if (count > 4 * kBlock) {  // the sea: the C library copies long stretches fastest
        std::memcpy(out, in, std::size_t(count) * sizeof(std::uint32_t));
        return;
    }
    int i = 0;
    do {
        std::memcpy(out + i, in + i, kBlock * sizeof(std::uint32_t));
        i += kBlock;
    } while (i < count);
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

TerritoryPainter::TerritoryPainter(Pixels baseMap, const std::vector<PaintedPiece>& pieces)
    : baseMap_(std::move(baseMap)),
      areas_(baseMap_)
{
    std::vector<bool> painted(std::size_t(areas_.count()), false);
    for (const PaintedPiece& piece : pieces) {
        const int area = areas_.areaAt(piece.seed);
        pieces_.push_back({piece.province, area});
        if (area >= 0)
            painted[std::size_t(area)] = true;
    }
    // The painted areas' runs, row by row, left to right.
    for (int y = 0; y < baseMap_.height; ++y) {
        rowStarts_.push_back(runs_.size());
        for (const MapAreas::Run& run : areas_.row(y))
            if (painted[std::size_t(run.area)])
                runs_.push_back({run.span.x0, run.span.x1, run.area});
    }
    rowStarts_.push_back(runs_.size());

    provinceOfPixel_.assign(baseMap_.pixels.size(), kNoProvince);
    for (const Piece& piece : pieces_)
        if (piece.area >= 0)
            for (const RowSpan& span : areas_.spans(piece.area))
                std::fill_n(provinceOfPixel_.begin() + std::ptrdiff_t(span.y) * baseMap_.width + span.x0,
                            span.x1 - span.x0, std::uint8_t(piece.province));

    // The outline pixels with the painted provinces around them, for the front lines.
    const int width = baseMap_.width, height = baseMap_.height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (rgbOf(baseMap_.at(x, y), baseMap_.order) != kBorderColour)
                continue;
            std::vector<std::uint8_t> around;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && y + dy >= 0 && x + dx < width && y + dy < height)
                        if (const std::uint8_t province =
                                provinceOfPixel_[std::size_t(y + dy) * std::size_t(width) + std::size_t(x + dx)];
                            province != kNoProvince) {
                            // Kept in increasing order, each once.
                            const auto at = std::lower_bound(around.begin(), around.end(), province);
                            if (at == around.end() || *at != province)
                                around.insert(at, province);
                        }
            for (std::size_t i = 0; i < around.size(); ++i)
                for (std::size_t j = i + 1; j < around.size(); ++j)
                    borderPixels_.push_back({y * width + x, around[i], around[j]});
        }
}

Pixels TerritoryPainter::paint(OwnerCodes ownerCodes, const ProvinceSet& muted) const
{
    Pixels picture(baseMap_.width, baseMap_.height, baseMap_.order);
    paint(ownerCodes, muted, picture.view());
    return picture;
}

std::vector<std::uint32_t> TerritoryPainter::areaColours(OwnerCodes ownerCodes, const ProvinceSet& muted) const
{
    // Each area takes the colour of the last piece painted on it.
    std::vector<std::uint32_t> colourOfArea(std::size_t(areas_.count()), 0);
    for (const Piece& piece : pieces_) {
        const std::uint8_t owner = ownerCodes[std::size_t(piece.province)];
        if (piece.area < 0 || owner >= kOwnerPaletteSize)
            continue;
        const Rgb plain = palette_[owner];
        colourOfArea[std::size_t(piece.area)] =
            pixelOf(muted[std::size_t(piece.province)] ? mutedColour(plain) : plain, baseMap_.order);
    }
    return colourOfArea;
}

PixelRect TerritoryPainter::changedArea(OwnerCodes before, OwnerCodes after) const
{
    const std::vector<std::uint32_t> was = areaColours(before, {}), is = areaColours(after, {});
    int x0 = baseMap_.width, y0 = baseMap_.height, x1 = 0, y1 = 0;
    for (std::size_t area = 0; area < was.size(); ++area)
        if (was[area] != is[area])
            for (const RowSpan& span : areas_.spans(int(area))) {
                x0 = std::min(x0, span.x0);
                x1 = std::max(x1, span.x1);
                y0 = std::min(y0, span.y);
                y1 = std::max(y1, span.y + 1);
            }
    return x1 > x0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

void TerritoryPainter::paint(OwnerCodes ownerCodes, const ProvinceSet& muted, PixelView picture) const
{
    const std::vector<std::uint32_t> colourOfArea = areaColours(ownerCodes, muted);

    // Row by row: the base map between the painted runs, and each run in
    // its colour. Each row ends in an exact copy, which the blocks before it
    // never pass: they stop short of the row's last block.
    const int width = baseMap_.width, height = baseMap_.height;
    const PaintRun* runs = runs_.data();
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* in = baseMap_.pixels.data() + std::size_t(y) * std::size_t(width);
        std::uint32_t* out = &picture.at(0, y);
        int written = 0;
        for (std::size_t r = rowStarts_[std::size_t(y)], end = rowStarts_[std::size_t(y) + 1]; r < end; ++r) {
            const PaintRun run = runs[r];
            const std::uint32_t colour = colourOfArea[std::size_t(run.area)];
            if (colour == 0 || run.x1 > width - kBlock)
                continue;
            if (run.x0 > written)
                copyBlocks(out + written, in + written, run.x0 - written);
            fillBlocks(out + run.x0, colour, run.x1 - run.x0);
            written = run.x1;
        }
        std::memcpy(out + written, in + written, std::size_t(width - written) * sizeof(std::uint32_t));
        // The runs in the row's last block, over the copy.
        for (std::size_t r = rowStarts_[std::size_t(y) + 1]; r-- > rowStarts_[std::size_t(y)];) {
            const PaintRun run = runs[r];
            if (run.x1 <= width - kBlock)
                break;
            if (const std::uint32_t colour = colourOfArea[std::size_t(run.area)])
                fillExactly(out + run.x0, colour, run.x1 - run.x0);
        }
    }
}

int TerritoryPainter::provinceAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= baseMap_.width || y >= baseMap_.height)
        return -1;
    const std::uint8_t province = provinceOfPixel_[std::size_t(y) * std::size_t(baseMap_.width) + std::size_t(x)];
    return province == kNoProvince ? -1 : province;
}

void TerritoryPainter::drawFrontLines(PixelView picture, OwnerCodes ownerCodes) const
{
    const std::uint32_t front = pixelOf(kFrontLineColour, picture.order);
    for (const BorderPixel& border : borderPixels_)
        if (ownerCodes[border.a] != ownerCodes[border.b])
            picture.pixels[border.index] = front;
}

bool TerritoryPainter::inside(int x, int y, int province) const
{
    return x >= 0 && y >= 0 && x < baseMap_.width && y < baseMap_.height &&
           provinceOfPixel_[std::size_t(y) * std::size_t(baseMap_.width) + std::size_t(x)] == province;
}

bool TerritoryPainter::onOutline(int x, int y, int province) const
{
    return !inside(x - 1, y, province) || !inside(x + 1, y, province) || !inside(x, y - 1, province) ||
           !inside(x, y + 1, province);
}

void TerritoryPainter::drawOutlines(PixelView picture, const std::vector<int>& provinces, Rgb colour) const
{
    const std::uint32_t pixel = pixelOf(colour, picture.order);
    for (const Piece& piece : pieces_) {
        if (piece.area < 0 || std::find(provinces.begin(), provinces.end(), piece.province) == provinces.end())
            continue;
        for (const RowSpan& span : areas_.spans(piece.area))
            for (int x = span.x0; x < span.x1; ++x)
                if (onOutline(x, span.y, piece.province))
                    picture.at(x, span.y) = pixel;
    }
}

void TerritoryPainter::drawEventRing(PixelView picture, const std::vector<int>& provinces) const
{
    const std::uint32_t light = pixelOf(kEventRingLightColour, picture.order);
    const std::uint32_t dark = pixelOf(kEventRingDarkColour, picture.order);
    for (const Piece& piece : pieces_) {
        if (piece.area < 0 || std::find(provinces.begin(), provinces.end(), piece.province) == provinces.end())
            continue;
        const int province = piece.province;
        auto besideOutline = [&](int x, int y) {
            return (inside(x - 1, y, province) && onOutline(x - 1, y, province)) ||
                   (inside(x + 1, y, province) && onOutline(x + 1, y, province)) ||
                   (inside(x, y - 1, province) && onOutline(x, y - 1, province)) ||
                   (inside(x, y + 1, province) && onOutline(x, y + 1, province));
        };
        for (const RowSpan& span : areas_.spans(piece.area))
            for (int x = span.x0; x < span.x1; ++x)
                if (onOutline(x, span.y, province))
                    picture.at(x, span.y) = light;
                else if (besideOutline(x, span.y))
                    picture.at(x, span.y) = dark;
    }
}

}  // namespace senki
