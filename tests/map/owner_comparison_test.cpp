#include "map/owner_comparison.h"
#include "tools/savegen/synthetic_save.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>

namespace senki {

bool operator==(const ProvinceChange& a, const ProvinceChange& b)
{
    return std::tie(a.province, a.fromOwner, a.toOwner) == std::tie(b.province, b.fromOwner, b.toOwner);
}
bool operator==(const OwnerBalance& a, const OwnerBalance& b)
{
    return std::tie(a.owner, a.atFrom, a.atTo, a.gained, a.lost) ==
           std::tie(b.owner, b.atFrom, b.atTo, b.gained, b.lost);
}
void PrintTo(const ProvinceChange& c, std::ostream* out)
{
    *out << "{" << c.province << ", " << int(c.fromOwner) << " -> " << int(c.toOwner) << "}";
}
void PrintTo(const OwnerBalance& b, std::ostream* out)
{
    *out << "{owner " << int(b.owner) << ": " << b.atFrom << " -> " << b.atTo << ", +" << b.gained << " -" << b.lost
         << "}";
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Owner 3 holds every drawn province but the ones named; the provinces that
// are not drawn belong to owners 1 and 2, which must never be counted.
OwnerCodeArray ownersWith(std::initializer_list<std::pair<int, std::uint8_t>> held)
{
    OwnerCodeArray owners;
    owners.fill(3);
    for (int p = 0; p < kFirstPaintedProvince; ++p)
        owners[std::size_t(p)] = 1;
    for (int p = kLastPaintedProvince + 1; p < kProvinceCount; ++p)
        owners[std::size_t(p)] = 2;
    for (const auto& [province, owner] : held)
        owners[std::size_t(province)] = owner;
    return owners;
}

TEST(OwnerComparisonTest, ChangedProvincesInOrderAndEachOwnersBalance)
{
    // 28 and 105 are the first and last drawn provinces; 200 is an owner
    // past the palette, whose provinces the map leaves unpainted.
    OwnerCodeArray from = ownersWith({{28, 9}, {40, 200}, {41, 9}, {61, 9}, {105, 5}});
    OwnerCodeArray to = ownersWith({{28, 5}, {40, 9}, {41, 9}, {61, 200}, {105, 9}, {77, 9}, {78, 0}});
    from[3] = 7;  // an undrawn province changing hands is not a change
    to[108] = 7;

    const OwnerComparison comparison = compareOwners(from, to);
    EXPECT_EQ(comparison.fromOwners, from);
    EXPECT_EQ(comparison.toOwners, to);
    EXPECT_THAT(comparison.changed,
                ElementsAre(ProvinceChange{28, 9, 5}, ProvinceChange{40, 200, 9}, ProvinceChange{61, 9, 200},
                            ProvinceChange{77, 3, 9}, ProvinceChange{78, 3, 0}, ProvinceChange{105, 5, 9}));
    // Largest net change first; equal ones by gained and lost together, then
    // by the provinces held at the second record, then by code.
    EXPECT_THAT(comparison.owners,
                ElementsAre(OwnerBalance{3, 73, 71, 0, 2}, OwnerBalance{9, 3, 4, 3, 2}, OwnerBalance{0, 0, 1, 1, 0},
                            OwnerBalance{5, 1, 1, 1, 1}, OwnerBalance{200, 1, 1, 1, 1}));
    const ProvinceSet changed = comparison.changedProvinces();
    EXPECT_EQ(changed.count(), 6u);
    EXPECT_TRUE(changed[28] && changed[40] && changed[61] && changed[77] && changed[78] && changed[105]);
}

TEST(OwnerComparisonTest, BackwardsInTimeSwapsEachSide)
{
    const auto war = savegen::syntheticWar(80, 5);
    const OwnerComparison forwards = compareOwners(war[10].ownerCodes, war[70].ownerCodes);
    const OwnerComparison backwards = compareOwners(war[70].ownerCodes, war[10].ownerCodes);
    ASSERT_FALSE(forwards.changed.empty());
    ASSERT_EQ(backwards.changed.size(), forwards.changed.size());
    for (std::size_t i = 0; i < forwards.changed.size(); ++i) {
        const ProvinceChange& f = forwards.changed[i];
        EXPECT_EQ(backwards.changed[i], (ProvinceChange{f.province, f.toOwner, f.fromOwner}));
    }
    ASSERT_EQ(backwards.owners.size(), forwards.owners.size());
    for (const OwnerBalance& f : forwards.owners) {
        EXPECT_EQ(f.atTo, f.atFrom + f.gained - f.lost) << int(f.owner);
        const auto b = std::find_if(backwards.owners.begin(), backwards.owners.end(),
                                    [&](const OwnerBalance& b) { return b.owner == f.owner; });
        ASSERT_NE(b, backwards.owners.end()) << int(f.owner);
        EXPECT_EQ(*b, (OwnerBalance{f.owner, f.atTo, f.atFrom, f.lost, f.gained}));
    }
}

TEST(OwnerComparisonTest, ARecordComparedWithItselfChangesNothing)
{
    // Owner 1 also holds the undrawn provinces before 28, which do not count.
    const OwnerCodeArray owners = ownersWith({{30, 1}, {31, 250}, {32, 250}});
    const OwnerComparison comparison = compareOwners(owners, owners);
    EXPECT_THAT(comparison.changed, IsEmpty());
    EXPECT_TRUE(comparison.changedProvinces().none());
    EXPECT_THAT(comparison.owners,
                ElementsAre(OwnerBalance{3, 75, 75, 0, 0}, OwnerBalance{250, 2, 2, 0, 0}, OwnerBalance{1, 1, 1, 0, 0}));
}

}  // namespace
}  // namespace senki
