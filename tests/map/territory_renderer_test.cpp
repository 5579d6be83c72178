#include "map/base_map.h"
#include "map/fill_plan.h"
#include "map/territory_maps.h"
#include "support/reference_fill.h"
#include "tools/savegen/synthetic_save.h"

#include <gtest/gtest.h>

#include <random>

namespace senki {
namespace {

QRgb colour(int owner)
{
    return 0xFF000000u | OwnerPalette[owner];
}
QRgb at(const QImage& image, SeedPoint p)
{
    return image.pixel(p.x, p.y) | 0xFF000000u;
}

class TerritoryMapsTest : public ::testing::Test {
protected:
    TerritoryMaps maps{loadBaseMap().value()};
};

TEST_F(TerritoryMapsTest, StartsAsThreeIndependentCopiesOfTheBaseMap)
{
    EXPECT_EQ(maps.baseMap().size(), QSize(kMapWidth, kMapHeight));
    EXPECT_EQ(maps.workMap(), maps.baseMap());
    EXPECT_EQ(maps.chartBackMap(), maps.baseMap());
    OwnerCodeArray owners{};
    owners.fill(18);
    maps.paintMap(owners);
    EXPECT_NE(maps.workMap(), maps.baseMap());
    EXPECT_EQ(maps.chartBackMap(), loadBaseMap().value().convertToFormat(QImage::Format_RGB32));
    maps.copyWorkMapToChartBack();
    EXPECT_EQ(maps.chartBackMap(), maps.workMap());
}

TEST_F(TerritoryMapsTest, RandomRecordsEqualAnIndependentFill)
{
    std::mt19937 random(7);
    for (int round = 0; round < 6; ++round) {
        OwnerCodeArray owners;
        for (auto& owner : owners)
            owner = std::uint8_t(round == 5 ? random() % 256 : random() % kOwnerPaletteSize);
        maps.paintMap(owners);
        EXPECT_TRUE(testing::sameColours(maps.workMap(), testing::referencePaint(maps.baseMap(), owners)))
            << "round " << round;
    }
}

TEST_F(TerritoryMapsTest, MutedProvincesTakeTheMutedColourOfTheirOwner)
{
    std::mt19937 random(11);
    for (int round = 0; round < 3; ++round) {
        OwnerCodeArray owners;
        ProvinceSet muted;
        for (std::size_t p = 0; p < owners.size(); ++p) {
            owners[p] = std::uint8_t(round == 2 ? random() % 256 : random() % kOwnerPaletteSize);
            muted[p] = random() % 3 != 0;
        }
        maps.paintMap(owners, muted);
        EXPECT_TRUE(testing::sameColours(maps.workMap(), testing::referencePaint(maps.baseMap(), owners, muted)))
            << "round " << round;
    }
    // The same owners unmuted in the next painting: nothing of the muting stays.
    OwnerCodeArray owners;
    owners.fill(8);
    maps.paintMap(owners, ProvinceSet().set());
    EXPECT_EQ(at(maps.workMap(), provinceSeed(61)), 0xFF000000u | mutedColour(OwnerPalette[8]));
    maps.paintMap(owners);
    EXPECT_TRUE(testing::sameColours(maps.workMap(), testing::referencePaint(maps.baseMap(), owners)));
}

TEST(MutedColourTest, NeverAnOwnersPlainColourAndNeverDarker)
{
    EXPECT_EQ(mutedColour(0xFFFFFF), 0xFFFFFFu) << "white stays white";
    for (const Rgb plain : OwnerPalette) {
        if (plain == 0xFFFFFF)
            continue;
        const Rgb muted = mutedColour(plain);
        SCOPED_TRACE(::testing::Message() << std::hex << plain << " muted to " << muted);
        for (const Rgb other : OwnerPalette)
            EXPECT_NE(muted, other);
        EXPECT_NE(muted, kBorderColour);
        for (const int shift : {16, 8, 0})
            EXPECT_GE((muted >> shift) & 0xFF, (plain >> shift) & 0xFF);
    }
}

TEST_F(TerritoryMapsTest, EveryPieceOfAProvinceTakesItsOwnersColour)
{
    OwnerCodeArray owners{};
    owners[61] = 18;
    owners[76] = 4;
    owners[99] = 8;
    maps.paintMap(owners);
    for (const ExtraSeed& extra : ExtraSeeds) {
        EXPECT_EQ(at(maps.workMap(), extra.seed), colour(owners[extra.province])) << extra.province;
        EXPECT_EQ(at(maps.workMap(), provinceSeed(extra.province)), colour(owners[extra.province]));
    }
    EXPECT_EQ(at(maps.workMap(), provinceSeed(62)), colour(0)) << "owner 0 paints white";
}

TEST_F(TerritoryMapsTest, UnpaintedProvincesAndUnknownOwnersChangeNoPixel)
{
    OwnerCodeArray owners{};
    maps.paintMap(owners);
    const QImage before = maps.workMap();
    for (int p = 0; p < kFirstPaintedProvince; ++p)
        owners[p] = std::uint8_t(p + 3);
    for (int p = kLastPaintedProvince + 1; p < kProvinceCount; ++p)
        owners[p] = 200;
    maps.paintMap(owners);
    EXPECT_EQ(maps.workMap(), before);

    owners[40] = 33;  // past the palette: the province keeps the base map's pixels
    maps.paintMap(owners);
    const auto area = fillArea(maps.baseMap(), provinceSeed(40));
    ASSERT_FALSE(area.empty());
    for (const RowSpan& span : area) {
        for (int x = span.x0; x < span.x1; ++x)
            ASSERT_EQ(maps.workMap().pixel(x, span.y), maps.baseMap().pixel(x, span.y));
    }
}

TEST_F(TerritoryMapsTest, ARecordLooksTheSameWhateverWasShownBefore)
{
    const auto war = savegen::syntheticWar(60, 3);
    maps.paintMap(war[59].OwnerCodes);
    const QImage alone = maps.workMap().copy();
    maps.paintMap(war[10].OwnerCodes);
    maps.paintMap(war[59].OwnerCodes);
    EXPECT_EQ(maps.workMap(), alone);
}

TEST_F(TerritoryMapsTest, BorderPixelsNeverChange)
{
    OwnerCodeArray owners;
    owners.fill(19);
    maps.paintMap(owners);
    for (int y = 0; y < kMapHeight; ++y) {
        for (int x = 0; x < kMapWidth; ++x) {
            if ((maps.baseMap().pixel(x, y) & 0xFFFFFF) == kBorderColour) {
                ASSERT_EQ(maps.workMap().pixel(x, y) & 0xFFFFFF, kBorderColour) << x << "," << y;
            }
        }
    }
}

TEST(FillAreaTest, FollowsTheFourNeighbourBorderRule)
{
    // A 6 × 5 picture: two areas that touch only at a corner, a pixel of pure
    // black (an ordinary colour), and the border colour with a stray fourth byte.
    const char* rows[] = {
        "..#...", "..#...", "###...", "...#..", "K..#..",
    };
    QImage image(6, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            image.setPixel(x, y, rows[y][x] == '#' ? 0x7F010101u : rows[y][x] == 'K' ? 0xFF000000u : 0xFFF2FFE8u);
    // The top-left area: 4 pixels, never leaking diagonally past (2,2).
    const auto topLeft = fillArea(image, {0, 0});
    int pixels = 0;
    for (const RowSpan& span : topLeft)
        pixels += span.x1 - span.x0;
    EXPECT_EQ(pixels, 4);
    // Pure black does not stop a fill: (0,4) belongs to the bottom-left area.
    const auto bottomLeft = fillArea(image, {1, 3});
    pixels = 0;
    for (const RowSpan& span : bottomLeft)
        pixels += span.x1 - span.x0;
    EXPECT_EQ(pixels, 6);
    EXPECT_TRUE(fillArea(image, {2, 0}).empty()) << "a seed on the border fills nothing";
    EXPECT_TRUE(fillArea(image, {-1, 0}).empty()) << "a seed outside fills nothing";
    EXPECT_TRUE(fillArea(image, {6, 0}).empty());
}

}  // namespace
}  // namespace senki
