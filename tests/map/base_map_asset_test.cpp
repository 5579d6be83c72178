// Checks the committed base map against every property that painting relies
// on: a four-neighbour border fill from each seed must cover exactly one
// closed area of its own.

#include <QImage>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "map/province_tables.h"

namespace {

using senki::kBorderColour;
using senki::SeedPoint;

// SetUp checks this size before every test, so the index y * kWidth + x that the tests use matches
// the image's own rows.
constexpr int kWidth = 560;
constexpr int kHeight = 375;

struct Piece {
    std::string name;
    SeedPoint seed;
};

// Each painted province from kFirstPaintedProvince to kLastPaintedProvince gives one seed, and
// each entry of kExtraSeeds adds another piece of a province, so a province in two pieces appears
// twice.
std::vector<Piece> allPieces()
{
    std::vector<Piece> pieces;
    for (int k = senki::kFirstPaintedProvince; k <= senki::kLastPaintedProvince; ++k) {
        pieces.push_back({std::to_string(k), senki::provinceSeed(k)});
    }
    for (const auto& extra : senki::kExtraSeeds) {
        pieces.push_back({std::to_string(extra.province) + " (second piece)", extra.seed});
    }
    return pieces;
}

// The asset split into the areas a four-neighbour fill sees: every pixel that
// is not BorderColour gets the number of its area.
struct AreaMap {
    QImage image;
    // Recorded before the conversion to RGB32, which drops the alpha channel.
    bool has_alpha = false;
    std::vector<int> area;  // -1 on border pixels
    std::vector<int> size;  // pixels per area

    // The alpha byte is masked off, so only red, green and blue decide whether a pixel is border.
    bool isBorder(int x, int y) const { return (image.pixel(x, y) & 0xFFFFFFu) == kBorderColour; }
    int areaAt(SeedPoint p) const { return area[p.y * image.width() + p.x]; }

    // Numbers areas in scan order: each non-border pixel not yet numbered starts a new area, whose
    // id is the number of areas so far, and a depth-first fill with an explicit stack spreads that
    // id to the four neighbours. A null image gives a map with no areas, which SetUp reports.
    static AreaMap load()
    {
        AreaMap m;
        m.image = QImage(QString::fromUtf8(SENKI_BASE_MAP_FILE));
        if (m.image.isNull())
            return m;
        m.has_alpha = m.image.hasAlphaChannel();
        m.image = m.image.convertToFormat(QImage::Format_RGB32);
        const int w = m.image.width();
        const int h = m.image.height();
        m.area.assign(static_cast<size_t>(w) * h, -1);
        std::vector<int> stack;
        for (int start = 0; start < w * h; ++start) {
            if (m.area[start] >= 0 || m.isBorder(start % w, start / w))
                continue;
            const int id = static_cast<int>(m.size.size());
            int count = 0;
            // A pixel is numbered when pushed rather than when popped, so it enters the stack only
            // once and count counts it only once.
            m.area[start] = id;
            stack.push_back(start);
            while (!stack.empty()) {
                const int i = stack.back();
                stack.pop_back();
                ++count;
                const int x = i % w;
                const int y = i / w;
                const int nx[4] = {x - 1, x + 1, x, x};
                const int ny[4] = {y, y, y - 1, y + 1};
                for (int k = 0; k < 4; ++k) {
                    // Neighbours off the image are skipped, so the image edge bounds an area just
                    // as a border does.
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h)
                        continue;
                    const int j = ny[k] * w + nx[k];
                    if (m.area[j] < 0 && !m.isBorder(nx[k], ny[k])) {
                        m.area[j] = id;
                        stack.push_back(j);
                    }
                }
            }
            m.size.push_back(count);
        }
        return m;
    }
};

// CIE L*a*b* of an sRGB colour (D65).
std::array<double, 3> labOf(QRgb rgb)
{
    // sRGB channels are linearised, turned into XYZ and scaled by the D65 white point; f then
    // takes the cube root above the CIE threshold 216/24389 and the linear segment below it.
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(qRed(rgb)), g = linear(qGreen(rgb)), b = linear(qBlue(rgb));
    const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    const double x = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
    const double y = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
    const double z = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
    return {116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

// The CIEDE2000 difference of two colours: about 2 is just noticeable, and
// past 20 two colours are plainly different ones.
double colourDifference(QRgb first, QRgb second)
{
    constexpr double kDegree = 3.14159265358979323846 / 180;
    const auto [l1, a1, b1] = labOf(first);
    const auto [l2, a2, b2] = labOf(second);
    const double meanChroma = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
    const double pow7 = std::pow(meanChroma, 7);
    const double g = 0.5 * (1 - std::sqrt(pow7 / (pow7 + std::pow(25.0, 7))));
    const double a1p = (1 + g) * a1, a2p = (1 + g) * a2;
    const double c1 = std::hypot(a1p, b1), c2 = std::hypot(a2p, b2);
    const auto hue = [](double b, double a) {
        const double h = std::atan2(b, a) / kDegree;
        return h < 0 ? h + 360 : h;
    };
    // A colour with zero chroma has no hue, so its hue is taken as 0; if either chroma is zero, dh
    // stays 0 and meanHue is the plain sum of the hues.
    const double h1 = c1 == 0 ? 0 : hue(b1, a1p), h2 = c2 == 0 ? 0 : hue(b2, a2p);
    double dh = 0, meanHue = h1 + h2;
    if (c1 * c2 != 0) {
        // Hue differences are wrapped into -180 to 180: h1 = 350 and h2 = 10 give dh = 20, not
        // -340.
        dh = h2 - h1 > 180 ? h2 - h1 - 360 : h2 - h1 < -180 ? h2 - h1 + 360 : h2 - h1;
        meanHue = std::abs(h1 - h2) > 180 ? (h1 + h2 + 360) / 2 : (h1 + h2) / 2;
    }
    const double dL = l2 - l1, dC = c2 - c1, dH = 2 * std::sqrt(c1 * c2) * std::sin(dh * kDegree / 2);
    const double meanL = (l1 + l2) / 2, meanC = (c1 + c2) / 2;
    // t weights the hue scale sh, while rotation and rc make the rotation term rt, which couples
    // the chroma and hue differences near hue 275.
    const double t = 1 - 0.17 * std::cos((meanHue - 30) * kDegree) + 0.24 * std::cos(2 * meanHue * kDegree) +
                     0.32 * std::cos((3 * meanHue + 6) * kDegree) - 0.20 * std::cos((4 * meanHue - 63) * kDegree);
    const double rotation = 30 * std::exp(-std::pow((meanHue - 275) / 25, 2));
    const double meanC7 = std::pow(meanC, 7);
    const double rc = 2 * std::sqrt(meanC7 / (meanC7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(meanL - 50, 2) / std::sqrt(20 + std::pow(meanL - 50, 2));
    const double sc = 1 + 0.045 * meanC, sh = 1 + 0.015 * meanC * t;
    const double rt = -std::sin(2 * rotation * kDegree) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

class BaseMapAssetTest : public ::testing::Test {
protected:
    // The asset is loaded and filled once per suite and shared by every test; SetUp then fails
    // each test on its own if the load failed or the size is wrong.
    static void SetUpTestSuite() { map_ = new AreaMap(AreaMap::load()); }
    static void TearDownTestSuite()
    {
        delete map_;
        map_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_FALSE(map_->image.isNull()) << "cannot load " << SENKI_BASE_MAP_FILE;
        ASSERT_EQ(map_->image.size(), QSize(kWidth, kHeight));
    }

    static AreaMap* map_;
};

AreaMap* BaseMapAssetTest::map_ = nullptr;

TEST_F(BaseMapAssetTest, IsAnOpaqueMapWithAClosedBottomRowAndNoPureBlack)
{
    const QImage& image = map_->image;
    EXPECT_FALSE(map_->has_alpha) << "the asset carries an alpha channel";

    for (int x = 0; x < kWidth; ++x) {
        ASSERT_TRUE(map_->isBorder(x, kHeight - 1)) << "bottom row is open at x=" << x;
    }
    int black = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            black += (image.pixel(x, y) & 0xFFFFFFu) == 0 ? 1 : 0;
    }
    EXPECT_EQ(black, 0) << "pure black pixels would look like outlines but not stop a fill";
}

TEST_F(BaseMapAssetTest, EverySeedFillsAnAreaOfItsOwnOfPaintableSize)
{
    std::set<int> seeded;
    for (const Piece& piece : allPieces()) {
        SCOPED_TRACE("province " + piece.name);
        const SeedPoint p = piece.seed;
        // Each seed must lie inside an area that holds no other seed and has between 75 and 7000
        // pixels.
        ASSERT_FALSE(map_->isBorder(p.x, p.y)) << "seed lies on an outline";
        const int a = map_->areaAt(p);
        EXPECT_TRUE(seeded.insert(a).second) << "area also holds another seed";
        EXPECT_GE(map_->size[a], 75);
        EXPECT_LE(map_->size[a], 7000);
    }
    // The two pieces of 61, 76 and 99 are counted above as separate pieces, so
    // sharing an area would have shown; what is left unseeded is sea.
    EXPECT_EQ(seeded.size(), allPieces().size());
    EXPECT_GT(map_->size.size(), seeded.size()) << "no sea areas";
}

TEST_F(BaseMapAssetTest, Province98IsAFramedSquare)
{
    const int a = map_->areaAt(senki::provinceSeed(98));
    ASSERT_GE(a, 0);
    // The bounds start inverted, so the first pixel of the area sets all four edges.
    int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (map_->area[y * kWidth + x] != a)
                continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // Equal width and height make the box square, a pixel count equal to the box's area rules out
    // holes and notches, and a box clear of the image edges leaves room for a border on every
    // side.
    EXPECT_EQ(x1 - x0, y1 - y0);
    EXPECT_EQ(map_->size[a], (x1 - x0 + 1) * (y1 - y0 + 1)) << "the area is not a filled square";
    EXPECT_TRUE(x0 > 0 && y0 > 0 && x1 < kWidth - 1 && y1 < kHeight - 1) << "the square must be framed on all sides";
}

// Land of any owner must never read as water: every pixel of the sea (the
// unseeded areas but for the two flat colours of unpainted land) differs
// plainly from every owner's colour.
TEST_F(BaseMapAssetTest, TheSeaIsNoOwnersColour)
{
    constexpr double kLeastDifference = 20;
    std::set<int> seeded;
    for (const Piece& piece : allPieces())
        seeded.insert(map_->areaAt(piece.seed));
    // Unseeded areas in these two flat colours are unpainted land, so they are left out of the
    // sea.
    const std::set<QRgb> unpaintedLand = {qRgb(242, 255, 232), qRgb(210, 222, 202)};
    std::set<QRgb> sea;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int a = map_->area[y * kWidth + x];
            // The alpha is forced to 0xFF so that the pixel compares equal to qRgb values, which
            // are opaque.
            const QRgb colour = map_->image.pixel(x, y) | 0xFF000000u;
            if (a >= 0 && !seeded.count(a) && !unpaintedLand.count(colour))
                sea.insert(colour);
        }
    // Each distinct sea colour is compared once with every palette colour, so the work is the
    // set's size times kOwnerPaletteSize rather than the pixel count.
    ASSERT_GT(sea.size(), 10u) << "the sea is textured";
    double least = 1000;
    for (const QRgb water : sea)
        for (int owner = 0; owner < senki::kOwnerPaletteSize; ++owner) {
            const senki::Rgb rgb = senki::kOwnerPalette[std::size_t(owner)];
            const double difference = colourDifference(water, 0xFF000000u | rgb);
            least = std::min(least, difference);
            EXPECT_GE(difference, kLeastDifference)
                << "sea " << std::hex << water << " is like owner " << std::dec << owner << "'s colour";
        }
    // The smallest difference goes into the test report even when every check passes, so the
    // margin above 20 stays visible.
    RecordProperty("least_difference", std::to_string(least));
}

}  // namespace
