#pragma once
// The areas that the border fill reaches, worked out once for the whole map.
//
// A fill stops only at BorderColour pixels, and painting never adds or
// removes one (no owner colour equals it), so the pixels reached from a seed
// are the same for every record: the four-neighbour region of pixels that
// are not BorderColour around the seed. One pass over the base map labels
// every such region, and each fill becomes a handful of row spans.

#include "map/pixels.h"

#include <cstdint>
#include <span>
#include <vector>

namespace senki {

struct RowSpan {
    std::int32_t y;
    std::int32_t x0;  // first pixel of the span
    std::int32_t x1;  // one past the last pixel
};

class MapAreas {
public:
    // Labels every area of `map` (colours compared on 24 bits).
    explicit MapAreas(const Pixels& map);

    int count() const { return int(areas_.size()); }
    // The area that a fill from `seed` reaches, or -1 for a seed outside the
    // map or on a border pixel.
    int areaAt(SeedPoint seed) const;
    // The area's pixels as row spans, top row first, left to right.
    const std::vector<RowSpan>& spans(int area) const { return areas_[std::size_t(area)]; }

    // A span of pixels off the borders, and its area.
    struct Run {
        RowSpan span;
        int area;
    };
    // Row y's runs, left to right.
    std::span<const Run> row(int y) const
    {
        return std::span(runs_).subspan(rowStarts_[std::size_t(y)],
                                        rowStarts_[std::size_t(y) + 1] - rowStarts_[std::size_t(y)]);
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Run> runs_;               // every row's runs of pixels off the borders, in reading order
    std::vector<std::size_t> rowStarts_;  // the first run of each row, and the end
    std::vector<std::vector<RowSpan>> areas_;
};

}  // namespace senki
