/*
 * Tests the painting of territories onto the map picture. TerritoryMaps keeps a base map and a
 * work map, and paintMap recolours the work map from one owner code per province, with an optional
 * set of muted provinces. Most tests compare the result pixel for pixel with
 * testing::referencePaint, an independent fill. TerritoryPainter, reached through painter() or
 * built from Pixels, returns each painting as Pixels of its own, adds front lines and event rings
 * in either pixel order, and is shared by two threads in one test. MapAreas, which splits a
 * picture into areas bounded by the border colour, is tested on a small hand-made picture.
 */
#include "map/base_map.h"
#include "map/facts.h"
#include "map/fill_plan.h"
#include "map/pixel_image.h"
#include "map/territory_maps.h"
#include "support/reference_fill.h"
#include "tools/savegen/synthetic_save.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace senki {
namespace {

// Palette entries hold no alpha byte, so an opaque alpha is added here to compare with what at()
// returns.
QRgb colour(int owner)
{
    return 0xFF000000u | kOwnerPalette[owner];
}
// The image may hold any alpha byte, so it is forced to FF and comparisons depend on the red,
// green and blue bytes only.
QRgb at(const QImage& image, SeedPoint p)
{
    return image.pixel(p.x, p.y) | 0xFF000000u;
}

class TerritoryMapsTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each test starts from a freshly loaded base map
    // and no painting carries over from another test.
    TerritoryMaps maps{loadBaseMap().value()};
};

TEST_F(TerritoryMapsTest, StartsAsTwoIndependentCopiesOfTheBaseMap)
{
    EXPECT_EQ(maps.baseMap().size(), QSize(kMapWidth, kMapHeight));
    EXPECT_EQ(maps.workMap(), maps.baseMap());
    OwnerCodeArray owners{};
    owners.fill(18);
    maps.paintMap(owners);
    // After owner 18 is painted everywhere the work map differs, while the base map still equals
    // the loaded file in RGB32, so painting wrote into a separate copy.
    EXPECT_NE(maps.workMap(), maps.baseMap());
    EXPECT_EQ(maps.baseMap(), loadBaseMap().value().convertToFormat(QImage::Format_RGB32));
}

TEST_F(TerritoryMapsTest, RandomRecordsEqualAnIndependentFill)
{
    // A fixed seed gives the same owner codes on every run, so a failing round can be reproduced.
    std::mt19937 random(7);
    // Rounds 0 to 4 draw owners inside the palette; round 5 draws any byte from 0 to 255, so codes
    // past the palette go through paintMap too. Each round paints over the one before, so pixels
    // left from an earlier round would show as a difference.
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
        // random() % 3 != 0 holds for two of the three remainders, so about two thirds of the
        // provinces are muted; round 2 again allows owner codes past the palette.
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
    // ProvinceSet().set() mutes every province, so province 61, owned by 8, must show the muted
    // form of palette entry 8.
    maps.paintMap(owners, ProvinceSet().set());
    EXPECT_EQ(at(maps.workMap(), provinceSeed(61)), 0xFF000000u | mutedColour(kOwnerPalette[8]));
    // The same owners with no muted set must give exactly the unmuted reference.
    maps.paintMap(owners);
    EXPECT_TRUE(testing::sameColours(maps.workMap(), testing::referencePaint(maps.baseMap(), owners)));
}

TEST(MutedColourTest, NeverAnOwnersPlainColourAndNeverDarker)
{
    EXPECT_EQ(mutedColour(0xFFFFFF), 0xFFFFFFu) << "white stays white";
    // Each palette colour other than white, once muted, must differ from every palette colour and
    // from the border colour, and none of its channels may fall below the plain one.
    for (const Rgb plain : kOwnerPalette) {
        if (plain == 0xFFFFFF)
            continue;
        const Rgb muted = mutedColour(plain);
        SCOPED_TRACE(::testing::Message() << std::hex << plain << " muted to " << muted);
        for (const Rgb other : kOwnerPalette)
            EXPECT_NE(muted, other);
        EXPECT_NE(muted, kBorderColour);
        // Shifts 16, 8 and 0 pick the red, green and blue bytes of a 0xRRGGBB value.
        for (const int shift : {16, 8, 0})
            EXPECT_GE((muted >> shift) & 0xFF, (plain >> shift) & 0xFF);
    }
}

TEST_F(TerritoryMapsTest, EveryPieceOfAProvinceTakesItsOwnersColour)
{
    // Every province starts with owner 0; only 61, 76 and 99 get other owners.
    OwnerCodeArray owners{};
    owners[61] = 18;
    owners[76] = 4;
    owners[99] = 8;
    maps.paintMap(owners);
    // kExtraSeeds lists further pieces of provinces; each piece must take the same colour as its
    // province's main seed, whichever owner it has.
    for (const ExtraSeed& extra : kExtraSeeds) {
        EXPECT_EQ(at(maps.workMap(), extra.seed), colour(owners[extra.province])) << extra.province;
        EXPECT_EQ(at(maps.workMap(), provinceSeed(extra.province)), colour(owners[extra.province]));
    }
    EXPECT_EQ(at(maps.workMap(), provinceSeed(62)), colour(0)) << "owner 0 paints white";
}

TEST_F(TerritoryMapsTest, UnpaintedProvincesAndUnknownOwnersChangeNoPixel)
{
    OwnerCodeArray owners{};
    maps.paintMap(owners);
    // The all-zero painting is the picture the next painting must leave exactly as it is.
    const QImage before = maps.workMap();
    // Provinces below kFirstPaintedProvince get owners 3 and up, and those above
    // kLastPaintedProvince get 200; since no pixel may change, paintMap leaves these provinces
    // alone.
    for (int p = 0; p < kFirstPaintedProvince; ++p)
        owners[p] = std::uint8_t(p + 3);
    for (int p = kLastPaintedProvince + 1; p < kProvinceCount; ++p)
        owners[p] = 200;
    maps.paintMap(owners);
    EXPECT_EQ(maps.workMap(), before);

    owners[40] = 33;  // past the palette: the province keeps the base map's pixels
    maps.paintMap(owners);
    // The areas come from the painter's own base map, so the spans walked are the pixels province
    // 40 covers.
    const MapAreas areas(maps.painter().baseMap());
    const int area = areas.areaAt(provinceSeed(40));
    // ASSERT stops the test before spans() is asked for area -1, the answer for a seed on a border
    // or outside.
    ASSERT_GE(area, 0);
    for (const RowSpan& span : areas.spans(area)) {
        for (int x = span.x0; x < span.x1; ++x)
            ASSERT_EQ(maps.workMap().pixel(x, span.y), maps.baseMap().pixel(x, span.y));
    }
}

// One painter serves the window, the exports and the comparison at once:
// each painting is a picture of its own, whatever else is painted meanwhile.
TEST(TerritoryPainterTest, PaintingChangesNothingShared)
{
    const QImage baseMap = loadBaseMap().value().convertToFormat(QImage::Format_RGB32);
    // One const painter serves every painting in this test; the synthetic war supplies owner codes
    // for 60 records.
    const TerritoryPainter painter(pixelsOf(baseMap));
    const auto war = savegen::syntheticWar(60, 3);
    const Pixels first = painter.paint(war[59].ownerCodes);
    // kept is copied before the other paintings start, so a later change to first would show as a
    // difference.
    const Pixels kept = first;
    // The vector is sized before the second thread starts, so each thread writes only its own
    // elements and nothing reallocates meanwhile.
    std::vector<Pixels> painted(war.size());
    // The second thread paints the even records with every province muted while this thread paints
    // the odd ones unmuted, so paintings with different settings overlap in time.
    std::thread other([&] {
        for (std::size_t r = 0; r < war.size(); r += 2)
            painted[r] = painter.paint(war[r].ownerCodes, ProvinceSet().set());
    });
    for (std::size_t r = 1; r < war.size(); r += 2)
        painted[r] = painter.paint(war[r].ownerCodes);
    other.join();
    EXPECT_EQ(first, kept);
    // The painter's base map must be untouched after all the paintings.
    EXPECT_EQ(painter.baseMap(), pixelsOf(baseMap));
    for (std::size_t r = 0; r < war.size(); ++r) {
        // The muting each record was painted with: every province for even r, none for odd.
        const ProvinceSet muted = r % 2 == 0 ? ProvinceSet().set() : ProvinceSet();
        ASSERT_TRUE(
            testing::sameColours(imageOf(painted[r]), testing::referencePaint(baseMap, war[r].ownerCodes, muted)))
            << "record " << r;
    }
}

TEST_F(TerritoryMapsTest, BorderPixelsNeverChange)
{
    OwnerCodeArray owners;
    owners.fill(19);
    maps.paintMap(owners);
    for (int y = 0; y < kMapHeight; ++y) {
        for (int x = 0; x < kMapWidth; ++x) {
            // The alpha byte is masked off; each pixel that is the border colour in the base map
            // must keep it after owner 19 is painted everywhere.
            if ((maps.baseMap().pixel(x, y) & 0xFFFFFF) == kBorderColour) {
                ASSERT_EQ(maps.workMap().pixel(x, y) & 0xFFFFFF, kBorderColour) << x << "," << y;
            }
        }
    }
}

// The front lines: the outlines between two provinces of different owners
// take their colour, the others stay the base map's, and so does every
// pixel that is not an outline; a player's palette changes the fills only.
TEST_F(TerritoryMapsTest, FrontLinesFollowTheOwnersAndNothingElse)
{
    const QImage base = maps.baseMap().convertToFormat(QImage::Format_RGB32);
    OwnerCodeArray owners{};
    owners.fill(8);
    // With owner 8 everywhere, every outline lies between provinces of one owner, so
    // drawFrontLines must leave this picture as painted.
    QImage oneOwner = imageOf(maps.painter().paint(owners));
    const QImage plain = oneOwner.copy();
    maps.painter().drawFrontLines(viewOf(oneOwner), owners);
    EXPECT_EQ(oneOwner, plain) << "no front within one owner's land";

    // Only province 50 changes owner, so its outline toward its neighbours is the only front.
    owners[50] = 4;
    QImage twoOwners = imageOf(maps.painter().paint(owners));
    const QImage painted = twoOwners.copy();
    maps.painter().drawFrontLines(viewOf(twoOwners), owners);
    int front = 0;
    for (int y = 0; y < base.height(); ++y)
        for (int x = 0; x < base.width(); ++x) {
            // Only pixels that drawFrontLines changed are checked; each must now hold
            // kFrontLineColour and must have been the border colour in the base map.
            if (twoOwners.pixel(x, y) == painted.pixel(x, y))
                continue;
            ++front;
            ASSERT_EQ(twoOwners.pixel(x, y) & 0xFFFFFFu, kFrontLineColour);
            ASSERT_EQ(base.pixel(x, y) & 0xFFFFFFu, kBorderColour) << "only outlines become front lines";
            // Beside province 50 and another province.
            bool besideFifty = false;
            // The pixel itself or one of its eight neighbours must lie in province 50.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    besideFifty = besideFifty || maps.painter().provinceAt(x + dx, y + dy) == 50;
            EXPECT_TRUE(besideFifty) << x << "," << y;
        }
    EXPECT_GT(front, 20) << "province 50's outline toward its neighbours";
}

// The event's ring: the province's outline light, the pixels just inside
// it dark, so that it shows on a light owner as on a dark one; nothing else
// changes.
TEST_F(TerritoryMapsTest, TheEventRingHasALightOutlineAndADarkLineInside)
{
    OwnerCodeArray owners{};
    owners.fill(8);
    // The ring is drawn on a copy of a one-owner painting, so each changed pixel comes from
    // drawEventRing alone.
    const Pixels plain = maps.painter().paint(owners);
    Pixels ringed = plain;
    maps.painter().drawEventRing(ringed.view(), {50, 61});
    int light = 0, dark = 0;
    for (int y = 0; y < kMapHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x) {
            if (ringed.at(x, y) == plain.at(x, y))
                continue;
            const int province = maps.painter().provinceAt(x, y);
            ASSERT_TRUE(province == 50 || province == 61) << x << "," << y;
            bool outline = false, besideOutline = false;
            // With four neighbours: a pixel with a neighbour in another province is on its
            // province's outline, and a pixel beside a light one lies just inside it.
            for (const auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                outline = outline || maps.painter().provinceAt(x + dx, y + dy) != province;
                besideOutline =
                    besideOutline || rgbOf(ringed.at(x + dx, y + dy), ringed.order) == kEventRingLightColour;
            }
            const Rgb colour = rgbOf(ringed.at(x, y), ringed.order);
            if (outline) {
                ++light;
                ASSERT_EQ(colour, kEventRingLightColour) << x << "," << y;
            } else {
                // A changed pixel off the outline must be dark and touch a light pixel, so the
                // dark line is one pixel inside the light one.
                ++dark;
                ASSERT_EQ(colour, kEventRingDarkColour) << x << "," << y;
                ASSERT_TRUE(besideOutline) << x << "," << y;
            }
        }
    // The lower bounds make sure both lines were drawn, not just that nothing wrong changed.
    EXPECT_GT(light, 40);
    EXPECT_GT(dark, 30);
}

// The page's pictures: a base map in ImageData's byte order paints the same
// colours, fills, front lines and rings, in that order.
TEST(TerritoryPainterTest, PaintsInTheBaseMapsPixelOrder)
{
    const Pixels argb = pixelsOf(loadBaseMap().value());
    Pixels abgr = argb;
    abgr.order = PixelOrder::Abgr;
    // Each pixel is read as RGB in Argb order and written back in Abgr order, so both painters
    // start from the same colours.
    for (std::uint32_t& pixel : abgr.pixels)
        pixel = pixelOf(rgbOf(pixel, PixelOrder::Argb), PixelOrder::Abgr);
    const TerritoryPainter painter(argb), pagePainter(abgr);
    const auto war = savegen::syntheticWar(12, 5);
    for (const HistoryRecord& record : war) {
        // Both painters get the same owners with only province 40 muted.
        Pixels expected = painter.paint(record.ownerCodes, ProvinceSet().set(40));
        Pixels painted = pagePainter.paint(record.ownerCodes, ProvinceSet().set(40));
        // Each picture goes through the same calls in the same order on its own painter.
        for (auto [picture, by] : {std::pair{&expected, &painter}, {&painted, &pagePainter}}) {
            by->drawFrontLines(picture->view(), record.ownerCodes);
            by->drawEventRing(picture->view(), {45});
        }
        // Each side is read as RGB in its own order, so byte order is the only difference allowed.
        for (std::size_t i = 0; i < painted.pixels.size(); ++i)
            ASSERT_EQ(rgbOf(painted.pixels[i], PixelOrder::Abgr), rgbOf(expected.pixels[i], PixelOrder::Argb)) << i;
    }
}

TEST(MapAreasTest, FollowTheFourNeighbourBorderRule)
{
    // A 6 × 5 picture: two areas that touch only at a corner, a pixel of pure
    // black (an ordinary colour), and the border colour with a stray fourth byte.
    const char* rows[] = {
        "..#...", "..#...", "###...", "...#..", "K..#..",
    };
    QImage image(6, 5, QImage::Format_RGB32);
    // '#' becomes the border colour with a fourth byte other than FF, 'K' opaque black, '.' an
    // ordinary colour.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            image.setPixel(x, y, rows[y][x] == '#' ? 0x7F010101u : rows[y][x] == 'K' ? 0xFF000000u : 0xFFF2FFE8u);
    const MapAreas areas(pixelsOf(image));
    // Counts an area's pixels by summing span widths; x1 is one past the last pixel, so a span
    // from 2 to 5 holds 3.
    auto pixels = [&](SeedPoint seed) {
        int count = 0;
        for (const RowSpan& span : areas.spans(areas.areaAt(seed)))
            count += span.x1 - span.x0;
        return count;
    };
    // The top-left area: 4 pixels, never leaking diagonally past (2,2).
    EXPECT_EQ(pixels({0, 0}), 4);
    // Pure black does not stop a fill: (0,4) belongs to the bottom-left area.
    EXPECT_EQ(pixels({1, 3}), 6);
    EXPECT_EQ(areas.areaAt({0, 4}), areas.areaAt({1, 3}));
    // The right-hand area reaches round the border's corner at (3,3).
    EXPECT_EQ(pixels({5, 0}), 13);
    EXPECT_EQ(areas.count(), 3);
    EXPECT_EQ(areas.areaAt({2, 0}), -1) << "a seed on the border fills nothing";
    EXPECT_EQ(areas.areaAt({-1, 0}), -1) << "a seed outside fills nothing";
    // x = 6 is one past the last column of the 6-pixel-wide picture.
    EXPECT_EQ(areas.areaAt({6, 0}), -1);
}

}  // namespace
}  // namespace senki
