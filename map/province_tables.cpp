#include "map/province_tables.h"

namespace senki {

const std::array<SeedPoint, kPaintedProvinceCount> kProvinceSeeds = {{
    {233, 49},  {233, 85},  {242, 112}, {196, 67},  {333, 112}, {342, 122}, {360, 122}, {388, 113},  // 28-35
    {305, 139}, {332, 157}, {351, 175}, {461, 29},  {470, 84},  {470, 112}, {525, 130}, {443, 148},  // 36-43
    {479, 130}, {470, 184}, {443, 103}, {434, 103}, {378, 122}, {415, 139}, {205, 140}, {232, 140},  // 44-51
    {232, 148}, {269, 157}, {214, 166}, {250, 175}, {241, 193}, {296, 193}, {323, 193}, {332, 221},  // 52-59
    {351, 257}, {333, 304}, {187, 76},  {297, 122}, {277, 140}, {334, 95},  {351, 157}, {379, 166},  // 60-67
    {379, 185}, {415, 184}, {443, 175}, {351, 203}, {387, 203}, {405, 203}, {416, 248}, {424, 221},  // 68-75
    {434, 249}, {150, 304}, {204, 313}, {297, 313}, {323, 349}, {517, 340}, {406, 1},   {416, 67},   // 76-83
    {398, 103}, {407, 85},  {343, 1},   {370, 1},   {296, 175}, {187, 194}, {181, 216}, {222, 203},  // 84-91
    {141, 230}, {470, 240}, {535, 240}, {518, 1},   {1, 148},   {1, 175},   {57, 257},  {39, 85},    // 92-99
    {12, 67},   {1, 1},     {58, 1},    {150, 13},  {168, 266}, {453, 349},                          // 100-105
}};

const std::array<ExtraSeed, 3> kExtraSeeds = {{
    {61, {297, 267}},
    {76, {425, 286}},
    {99, {67, 131}},
}};

const OwnerPalette kOwnerPalette = {{
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xC0C0C0, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,  // 0-7
    0x326598, 0xFFFF99, 0x679ACD, 0xCCFFCC, 0x9A67CD, 0xFFCBFE, 0xB4AFE9, 0x97FFFF,  // 8-15
    0xFECBFF, 0x9ACD9A, 0x5F5FFF, 0x808080, 0x94EB94, 0xFFCA64, 0xCD679A, 0xCDCD67,  // 16-23
    0xCD9A67, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080, 0xA6B5F7, 0xC1CFEF,  // 24-31
    0xBB8C80,                                                                        // 32
}};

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
