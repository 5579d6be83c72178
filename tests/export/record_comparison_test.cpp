/*
 * Checks the comparison of two history records in each of its outputs: the JSON and table reports
 * of which provinces changed owner and how many each owner held, the picture that shows the
 * changed provinces at the second record with the rest muted and the dates written in, and the
 * sheet that sets that picture beside a caption and a coloured owners' table. A fixture loads a
 * known three-record war into a HistoryStore before each test. compareRecords must accept the pair
 * before any output is made. Expected pictures come from a reference painting of the same raw
 * owner codes.
 */
#include "export/comparison_report.h"
#include "export/comparison_sheet.h"
#include "export/date_overlay.h"
#include "export/record_comparison.h"
#include "history/history_store.h"
#include "map/base_map.h"
#include "map/owner_look.h"
#include "map/pixel_image.h"
#include "map/province_tables.h"
#include "map/territory_painter.h"
#include "support/known_changes.h"
#include "support/reference_fill.h"

#include <gtest/gtest.h>

namespace senki {
namespace {

class RecordComparisonTest : public ::testing::Test {
protected:
    // The store is filled from the same war vector that the expected pictures read, so both
    // describe the same owners.
    void SetUp() override { history.replace(testing::historyAreaOf(war)); }

    // A refused comparison marks the test failed with its message before value() is taken.
    RecordComparison compare(std::int32_t from, std::int32_t to) const
    {
        const Result<RecordComparison> comparison = compareRecords(history, from, to);
        EXPECT_TRUE(comparison) << comparison.error().message;
        return comparison.value();
    }
    // What the picture must be: the reference painting of record `to`, every
    // province but the changed ones muted, with the dates written in.
    QImage expectedPicture(const RecordComparison& comparison) const
    {
        // The mask ~changedProvinces() picks every province that did not change hands, and those
        // are the ones painted muted.
        QImage picture = testing::referencePaint(imageOf(painter.baseMap()), war[std::size_t(comparison.to)].ownerCodes,
                                                 ~comparison.holdings.changedProvinces());
        drawDateOverlayOutlined(picture, comparisonDates(comparison));
        return picture;
    }
    QRgb plainAt(std::int32_t record, int province) const
    {
        // Reads the reference painting at the province's seed point and forces alpha to 0xFF, so
        // pixels compare on colour alone.
        const SeedPoint seed = provinceSeed(province);
        return testing::referencePaint(imageOf(painter.baseMap()), war[std::size_t(record)].ownerCodes)
                   .pixel(seed.x, seed.y) |
               0xFF000000u;
    }

    // Declared before history and painter, so it is built first; SetUp reads it.
    const std::vector<HistoryRecord> war = testing::knownChangesWar();
    HistoryStore history;
    TerritoryPainter painter{pixelsOf(loadBaseMap().value())};
};

// Samples a picture at a province's seed point, with alpha forced opaque like plainAt.
QRgb at(const QImage& picture, int province)
{
    return picture.pixel(provinceSeed(province).x, provinceSeed(province).y) | 0xFF000000u;
}

TEST_F(RecordComparisonTest, TheJsonListsTheChangesAndEveryOwnersBalance)
{
    // Owner 8 holds 74 provinces at record 0 and 72 at record 1 after losing 60 and 90. Owner 200
    // loses 41 and takes 90, so it holds 1 at both records with 1 gained and 1 lost.
    EXPECT_EQ(comparisonJson(compare(0, 1), {}),
              "{\"from\": {\"record\": 0, \"date\": \"1939/09/下旬\"}, \"to\": {\"record\": 1, \"date\": "
              "\"1939/10/上旬\"}, \"changed\": [{\"province\": 40, \"from_owner\": 4, \"to_owner\": 13}, "
              "{\"province\": 41, \"from_owner\": 200, \"to_owner\": 9}, {\"province\": 60, \"from_owner\": 8, "
              "\"to_owner\": 22}, {\"province\": 90, \"from_owner\": 8, \"to_owner\": 200}], \"owners\": ["
              "{\"owner\": 8, \"at_from\": 74, \"at_to\": 72, \"gained\": 0, \"lost\": 2}, "
              "{\"owner\": 13, \"at_from\": 1, \"at_to\": 2, \"gained\": 1, \"lost\": 0}, "
              "{\"owner\": 9, \"at_from\": 0, \"at_to\": 1, \"gained\": 1, \"lost\": 0}, "
              "{\"owner\": 22, \"at_from\": 0, \"at_to\": 1, \"gained\": 1, \"lost\": 0}, "
              "{\"owner\": 4, \"at_from\": 1, \"at_to\": 0, \"gained\": 0, \"lost\": 1}, "
              "{\"owner\": 200, \"at_from\": 1, \"at_to\": 1, \"gained\": 1, \"lost\": 1}, "
              "{\"owner\": 0, \"at_from\": 1, \"at_to\": 1, \"gained\": 0, \"lost\": 0}]}\n");
    // Records 2 and 1 hold the same owners, so changed is empty and every gain and loss is 0.
    // Owner 4, which holds nothing at either record, is not listed.
    EXPECT_EQ(comparisonJson(compare(2, 1), {}),
              "{\"from\": {\"record\": 2, \"date\": \"1939/10/下旬\"}, \"to\": {\"record\": 1, \"date\": "
              "\"1939/10/上旬\"}, \"changed\": [], \"owners\": ["
              "{\"owner\": 8, \"at_from\": 72, \"at_to\": 72, \"gained\": 0, \"lost\": 0}, "
              "{\"owner\": 13, \"at_from\": 2, \"at_to\": 2, \"gained\": 0, \"lost\": 0}, "
              "{\"owner\": 0, \"at_from\": 1, \"at_to\": 1, \"gained\": 0, \"lost\": 0}, "
              "{\"owner\": 9, \"at_from\": 1, \"at_to\": 1, \"gained\": 0, \"lost\": 0}, "
              "{\"owner\": 22, \"at_from\": 1, \"at_to\": 1, \"gained\": 0, \"lost\": 0}, "
              "{\"owner\": 200, \"at_from\": 1, \"at_to\": 1, \"gained\": 0, \"lost\": 0}]}\n");
}

TEST_F(RecordComparisonTest, TheTableTellsTheDatesTheChangesAndTheOwners)
{
    // Backwards, every row reverses the forward comparison. Change is "at to" minus "at from" and
    // always carries a sign: owner 8 goes from 72 to 74 for +2, and owner 200 shows +0 though it
    // gained and lost one province.
    EXPECT_EQ(comparisonTable(compare(1, 0), {}), "from  1939/10/上旬  (record 1)\n"
                                                  "to    1939/09/下旬  (record 0)\n"
                                                  "\n"
                                                  "4 provinces changed hands\n"
                                                  "province  owner before  owner after\n"
                                                  "      40            13            4\n"
                                                  "      41             9          200\n"
                                                  "      60            22            8\n"
                                                  "      90           200            8\n"
                                                  "\n"
                                                  "owner  at from  at to  change  gained  lost\n"
                                                  "    8       72     74      +2       2     0\n"
                                                  "    4        0      1      +1       1     0\n"
                                                  "   13        2      1      -1       0     1\n"
                                                  "    9        1      0      -1       0     1\n"
                                                  "   22        1      0      -1       0     1\n"
                                                  "  200        1      1      +0       1     1\n"
                                                  "    0        1      1      +0       0     0\n");
    // A record compared with itself replaces the province table with a sentence, while every
    // owner's row is still written, with +0.
    const std::string unchanged = comparisonTable(compare(1, 1), {});
    EXPECT_NE(unchanged.find("\nNo province changed hands.\n"), std::string::npos) << unchanged;
    EXPECT_NE(unchanged.find("\n    8       72     72      +0       0     0\n"), std::string::npos) << unchanged;
}

TEST_F(RecordComparisonTest, RecordsOutsideTheHistoryAreRefused)
{
    // The war holds records 0 to 2. The three pairs put an out-of-range record in the second
    // place, in the first place and in both places, so each side is checked.
    for (const auto& [from, to] : {std::pair{0, 3}, std::pair{-1, 0}, std::pair{3, 3}}) {
        const Result<RecordComparison> comparison = compareRecords(history, from, to);
        ASSERT_FALSE(comparison) << from << " " << to;
        EXPECT_NE(comparison.error().message.find("is not in the history (it holds 0 to 2)"), std::string::npos)
            << comparison.error().message;
    }
}

// Forwards and backwards: the changed provinces in their owners' colours at
// the second record, every other one muted, everything else as painted.
TEST_F(RecordComparisonTest, ThePictureShowsTheChangesAtTheSecondRecordAndMutesTheRest)
{
    for (const auto& [from, to] : {std::pair{0, 1}, std::pair{1, 0}}) {
        SCOPED_TRACE("from " + std::to_string(from) + " to " + std::to_string(to));
        const RecordComparison comparison = compare(from, to);
        const QImage picture = comparisonPicture(comparison, painter);
        EXPECT_TRUE(testing::sameColours(picture, expectedPicture(comparison)));

        // Changed provinces take their plain colour at record `to`, so the backward pass shows
        // record 0's owners.
        for (const int province : {40, 41, 60, 90})
            EXPECT_EQ(at(picture, province), plainAt(to, province)) << province;
        // These provinces kept their owner, so each must differ from its plain colour and equal
        // that colour's RGB part passed through mutedColour.
        for (const int province : {30, 61, 77, 105}) {
            EXPECT_NE(at(picture, province), plainAt(to, province)) << province;
            EXPECT_EQ(at(picture, province), 0xFF000000u | mutedColour(plainAt(to, province) & 0xFFFFFF));
        }
        EXPECT_EQ(at(picture, 50), 0xFFFFFFFFu) << "white stays white";
    }
    // Owner 200 has no colour: the province that it takes keeps the base map's look.
    EXPECT_EQ(at(comparisonPicture(compare(0, 1), painter), 90), at(imageOf(painter.baseMap()), 90));
}

TEST_F(RecordComparisonTest, NothingChangedMutesEveryProvince)
{
    const RecordComparison comparison = compare(2, 2);
    const QImage picture = comparisonPicture(comparison, painter);
    EXPECT_TRUE(testing::sameColours(picture, expectedPicture(comparison)));
    // Provinces whose owner lies outside the palette, or whose plain colour is white, are skipped,
    // because muting may leave them as they were.
    for (int province = kFirstPaintedProvince; province <= kLastPaintedProvince; ++province) {
        const bool painted = war[2].ownerCodes[std::size_t(province)] < kOwnerPaletteSize;
        if (painted && plainAt(2, province) != 0xFFFFFFFFu) {
            EXPECT_NE(at(picture, province), plainAt(2, province)) << province;
        }
    }
}

TEST_F(RecordComparisonTest, TheDatesAreWrittenBottomLeftAndTheScaleRepeatsEachPixel)
{
    const RecordComparison comparison = compare(0, 1);
    // The two records' dates, joined by an arrow in from-to order.
    EXPECT_EQ(comparisonDates(comparison), QStringLiteral("1939/09/下旬 → 1939/10/上旬"));
    const QImage picture = comparisonPicture(comparison, painter);
    // The same muted painting without the dates, so any pixel that differs from it belongs to the
    // dates.
    const QImage map = imageOf(painter.paint(war[1].ownerCodes, ~comparison.holdings.changedProvinces()));
    int white = 0;
    for (int y = 0; y < kMapHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x)
            if (picture.pixel(x, y) != map.pixel(x, y)) {
                // Every difference has to lie in the bottom kDateBottomMargin + 1 rows and the
                // first 200 columns.
                ASSERT_TRUE(y >= kMapHeight - kDateBottomMargin - 1 && x < 200) << x << "," << y;
                white += (picture.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
            }
    EXPECT_GT(white, 100) << "both dates, in white letters";

    // At scale 3 each pixel becomes a 3 by 3 block, so scaled pixel (7, 4) must equal picture
    // pixel (2, 1).
    const QImage scaled = comparisonPicture(comparison, painter, 3);
    ASSERT_EQ(scaled.size(), QSize(kMapWidth * 3, kMapHeight * 3));
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x)
            ASSERT_EQ(scaled.pixel(x, y), picture.pixel(x / 3, y / 3)) << x << "," << y;
}

// The sheet to share: the comparison's map whole, below a caption and beside
// the owners' table, with white margins all round.
TEST_F(RecordComparisonTest, TheSheetHoldsTheMapTheCaptionAndAColouredRowForEveryOwner)
{
    const RecordComparison comparison = compare(0, 1);
    // The map the sheet should hold is the muted painting at scale 2, with no date overlay on it.
    const QImage map =
        scaledSharp(imageOf(painter.paint(war[1].ownerCodes, ~comparison.holdings.changedProvinces())), 2)
            .convertToFormat(QImage::Format_RGB32);
    const QImage sheet = comparisonSheet(comparison, painter, OwnerLook(), 2).convertToFormat(QImage::Format_RGB32);

    QPoint mapAt(-1, -1);
    // Searches the top-left 40 by 100 pixels for the map's first pixel and confirms the whole map
    // from there. The mapAt.x() < 0 tests stop both loops at the first match.
    for (int y = 0; y < 100 && mapAt.x() < 0; ++y)
        for (int x = 0; x < 40 && mapAt.x() < 0; ++x)
            if (sheet.pixel(x, y) == map.pixel(0, 0) && sheet.copy(QRect(QPoint(x, y), map.size())) == map)
                mapAt = QPoint(x, y);
    // The map must start at least 12 pixels in, on the left.
    ASSERT_GE(mapAt.x(), 12) << "the map whole, with a margin on the left";
    EXPECT_GE(sheet.height() - mapAt.y() - map.height(), 12) << "and below";
    EXPECT_GT(sheet.width() - mapAt.x() - map.width(), 150) << "the table beside it";

    // The caption's letters above the map, clear of the sheet's edges.
    int inked = 0;
    for (int y = 0; y < mapAt.y(); ++y)
        for (int x = 0; x < sheet.width(); ++x) {
            const bool white = sheet.pixel(x, y) == 0xFFFFFFFFu;
            // The top 12 rows and the left 12 columns above the map must be pure white. Every
            // other non-white pixel counts as caption ink.
            if (y < 12 || x < 12)
                ASSERT_TRUE(white) << x << "," << y;
            inked += !white;
        }
    EXPECT_GT(inked, 300);

    // Each owner of the table shows its colour beside the map.
    const auto swatchPixels = [&](QRgb colour) {
        int count = 0;
        for (int y = mapAt.y(); y < sheet.height(); ++y)
            for (int x = mapAt.x() + map.width(); x < sheet.width(); ++x)
                count += sheet.pixel(x, y) == (colour | 0xFF000000u);
        return count;
    };
    // Owners at or beyond kOwnerPaletteSize, such as 200, have no palette colour, so there is no
    // swatch to look for.
    for (const OwnerBalance& owner : comparison.holdings.owners)
        if (owner.owner < kOwnerPaletteSize)
            EXPECT_GT(swatchPixels(kOwnerPalette[owner.owner]), 40) << int(owner.owner);
}

}  // namespace
}  // namespace senki
