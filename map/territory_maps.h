#pragma once
// The three map bitmaps and the painting of one record's owners.

#include "history/history_record.h"
#include "map/fill_plan.h"

#include <QImage>

#include <array>
#include <bitset>
#include <vector>

namespace senki {

using OwnerCodeArray = std::array<std::uint8_t, kProvinceCount>;
// A set of provinces: bit p stands for province p.
using ProvinceSet = std::bitset<kProvinceCount>;

// An owner's colour muted: two thirds of the way to white, so that it still
// tells the owner apart but never shows as that or any other owner's plain
// colour. White stays white.
Rgb mutedColour(Rgb colour);

class TerritoryMaps {
public:
    // Makes BaseMap, WorkMap and ChartBackMap as copies of `baseMap`, and
    // works out the area of every seed once.
    explicit TerritoryMaps(const QImage& baseMap);

    const QImage& baseMap() const { return baseMap_; }
    const QImage& workMap() const { return workMap_; }
    const QImage& chartBackMap() const { return chartBackMap_; }

    // The whole painting of one record: ClearWorkMap, then PaintOwners.
    void paintMap(const OwnerCodeArray& ownerCodes, const ProvinceSet& muted = {});
    // WorkMap becomes a copy of BaseMap, every pixel.
    void clearWorkMap();
    // Fills provinces 28..105 in increasing order, each second piece right
    // after its province, with the owner's colour. An owner code past the
    // palette (33..255) leaves its province as the base map draws it. The
    // provinces in `muted` take the mutedColour of their owner's colour.
    void paintOwners(const OwnerCodeArray& ownerCodes, const ProvinceSet& muted = {});
    // ChartBackMap becomes a copy of WorkMap.
    void copyWorkMapToChartBack();

    // The painted province whose area holds pixel (x, y) of the map, or -1.
    int provinceAt(int x, int y) const;
    // Draws on `picture` (of the map's size) the outline of each province of
    // `provinces`: the pixels of its areas that touch another area or a border.
    void drawOutlines(QImage& picture, const std::vector<int>& provinces, QRgb colour) const;

private:
    struct Fill {
        int province;
        std::vector<RowSpan> spans;
    };
    QImage baseMap_;
    QImage workMap_;
    QImage chartBackMap_;
    std::vector<Fill> fills_;                    // the 81 fills of a record, in painting order
    std::vector<std::uint8_t> provinceOfPixel_;  // kNoProvince off the painted areas
};

}  // namespace senki
