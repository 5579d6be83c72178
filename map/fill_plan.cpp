/*
 * Labels the four-neighbour regions of non-border pixels. Each row is split into runs between
 * border pixels, runs in adjacent rows that share a column are joined in a union-find forest, and
 * the regions are numbered in the order their first run appears. areaAt then finds a seed's run by
 * binary search within its row.
 */
#include "map/fill_plan.h"

#include <algorithm>
#include <numeric>

namespace senki {

namespace {

// The label of a run's region, as a union-find forest over the runs.
int rootOf(std::vector<int>& parent, int run)
{
    while (parent[std::size_t(run)] != run)
        run = parent[std::size_t(run)] = parent[std::size_t(parent[std::size_t(run)])];
    return run;
}

}  // namespace

MapAreas::MapAreas(const Pixels& map) : width_(map.width), height_(map.height)
{
    // Both sides are masked to 24 bits, so the fourth byte of a pixel never affects the
    // comparison.
    const std::uint32_t border = pixelOf(kBorderColour, map.order) & 0xFFFFFFu;
    // The runs of each row, between border pixels.
    rowStarts_.reserve(std::size_t(height_) + 1);
    for (int y = 0; y < height_; ++y) {
        // Every row pushes its start, even one with no runs, and the final push gives the end, so
        // row y's runs are always [rowStarts_[y], rowStarts_[y+1]).
        rowStarts_.push_back(runs_.size());
        const std::uint32_t* row = map.pixels.data() + std::size_t(y) * std::size_t(width_);
        for (int x = 0; x < width_;) {
            if ((row[x] & 0xFFFFFFu) == border) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < width_ && (row[x] & 0xFFFFFFu) != border)
                ++x;
            // x1 is exclusive. In a width-5 row with border pixels at 0 and 3, the runs are [1,3)
            // and [4,5).
            runs_.push_back({{y, x0, x}, -1});
        }
    }
    rowStarts_.push_back(runs_.size());

    // Runs of neighbouring rows that share a column belong to one region.
    std::vector<int> parent(runs_.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (int y = 1; y < height_; ++y) {
        std::size_t above = rowStarts_[std::size_t(y) - 1];
        const std::size_t aboveEnd = rowStarts_[std::size_t(y)];
        for (std::size_t run = rowStarts_[std::size_t(y)]; run < rowStarts_[std::size_t(y) + 1]; ++run) {
            const RowSpan& span = runs_[run].span;
            // Runs in a row are sorted and disjoint, so a run above that ends at or before span.x0
            // cannot touch this run or any later one, and `above` only moves forward.
            while (above < aboveEnd && runs_[above].span.x1 <= span.x0)
                ++above;
            // Runs join only if they share a column: [2,5) above [5,8) touch only diagonally and
            // stay apart.
            for (std::size_t other = above; other < aboveEnd && runs_[other].span.x0 < span.x1; ++other) {
                const int a = rootOf(parent, int(run)), b = rootOf(parent, int(other));
                // Hanging the larger root under the smaller keeps each root at the region's
                // lowest-numbered run.
                parent[std::size_t(std::max(a, b))] = std::min(a, b);
            }
        }
    }

    // Areas numbered in reading order of their first pixel.
    std::vector<int> areaOfRoot(runs_.size(), -1);
    for (std::size_t run = 0; run < runs_.size(); ++run) {
        int& area = areaOfRoot[std::size_t(rootOf(parent, int(run)))];
        if (area < 0) {
            area = int(areas_.size());
            areas_.emplace_back();
        }
        runs_[run].area = area;
        // Spans are appended in run order, which gives each area's spans top row first, left to
        // right.
        areas_[std::size_t(area)].push_back(runs_[run].span);
    }
}

int MapAreas::areaAt(SeedPoint seed) const
{
    if (seed.x < 0 || seed.y < 0 || seed.x >= width_ || seed.y >= height_)
        return -1;
    const auto first = runs_.begin() + std::ptrdiff_t(rowStarts_[std::size_t(seed.y)]);
    const auto last = runs_.begin() + std::ptrdiff_t(rowStarts_[std::size_t(seed.y) + 1]);
    // Finds the first run ending after seed.x. The seed lies in that run only if the run starts at
    // or before it. With runs [1,3) and [4,5), x 3 finds [4,5) and returns -1.
    const auto run = std::upper_bound(first, last, seed.x, [](int x, const Run& r) { return x < r.span.x1; });
    return run != last && run->span.x0 <= seed.x ? run->area : -1;
}

}  // namespace senki
