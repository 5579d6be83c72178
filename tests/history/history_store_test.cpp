/*
 * Checks HistoryStore: it starts empty and is filled by replace from a history area. Chart values
 * are kept only up to record 255, while every whole record stays readable, and an area without a
 * whole record is refused, leaving the store as it was. historyArea builds the areas from
 * savegen's synthetic wars.
 */
#include "history/history_store.h"
#include "tools/savegen/synthetic_save.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace senki {
namespace {

std::vector<std::uint8_t> historyArea(int records, std::uint64_t seed, int trailing = 0)
{
    // The area is filled with 0x77 first, so any trailing bytes after the encoded records hold no
    // record data.
    std::vector<std::uint8_t> area(std::size_t(records) * kRecordSize + std::size_t(trailing), 0x77);
    const auto war = savegen::syntheticWar(records, seed);
    for (int i = 0; i < records; ++i)
        encodeRecord(war[i], area.data() + std::size_t(i) * kRecordSize);
    return area;
}

TEST(HistoryStoreTest, StartsEmptyAndReadsNothing)
{
    HistoryStore store;
    EXPECT_FALSE(store.loaded());
    EXPECT_EQ(store.lastIndex(), -1);
    EXPECT_THROW(store.readRecord(0), std::out_of_range);
}

TEST(HistoryStoreTest, ChartValuesStopAtRecord255ButEveryRecordIsReadable)
{
    HistoryStore store;
    // 50 trailing bytes, fewer than a record, after 300 records.
    store.replace(historyArea(300, 7, 50));
    const auto war = savegen::syntheticWar(300, 7);
    EXPECT_TRUE(store.loaded());
    EXPECT_EQ(store.lastIndex(), 299);
    EXPECT_EQ(store.lastChartIndex(), 255);
    for (int i = 0; i <= 255; ++i)
        for (int s = 0; s < kSeriesCount; ++s)
            ASSERT_EQ(store.seriesTable()[s][i], war[i].seriesValues[s]) << "record " << i;
    EXPECT_EQ(store.readRecord(299).ownerCodes, war[299].ownerCodes);
    EXPECT_THROW(store.readRecord(300), std::out_of_range) << "the trailing part record is never read";
    EXPECT_THROW(store.readRecord(-1), std::out_of_range);
}

TEST(HistoryStoreTest, ReplacingWithAShorterHistoryKeepsHigherChartValuesUnread)
{
    HistoryStore store;
    store.replace(historyArea(200, 1));
    const std::int32_t before = store.seriesTable()[1][120];
    store.replace(historyArea(50, 2));
    EXPECT_EQ(store.lastIndex(), 49);
    EXPECT_EQ(store.lastChartIndex(), 49);
    // The shorter history writes chart values only up to record 49, so index 120 still holds the
    // first war's value, though lastChartIndex now stops at 49.
    EXPECT_EQ(store.seriesTable()[1][120], before);
    EXPECT_EQ(store.seriesTable()[0][49], savegen::syntheticWar(50, 2)[49].seriesValues[0]);
}

TEST(HistoryStoreTest, RefusesAnAreaWithoutAWholeRecordAndStaysAsItWas)
{
    HistoryStore store;
    store.replace(historyArea(1, 3));
    EXPECT_EQ(store.lastIndex(), 0);
    // 122 bytes is short of one record; the throw must leave the earlier one-record history in
    // place.
    EXPECT_THROW(store.replace(std::vector<std::uint8_t>(122)), std::invalid_argument);
    EXPECT_EQ(store.lastIndex(), 0);
    EXPECT_EQ(store.historyData().size(), std::size_t(kRecordSize));
}

}  // namespace
}  // namespace senki
