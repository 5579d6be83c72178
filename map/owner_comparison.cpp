/*
 * Compares two records' owner codes over the painted provinces. It lists each changed province in
 * province order and tallies each owner's holdings and moves in a table indexed by code. It then
 * keeps only owners present at either record and sorts them so the largest changes come first.
 */
#include "map/owner_comparison.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace senki {

ProvinceSet OwnerComparison::changedProvinces() const
{
    ProvinceSet provinces;
    for (const ProvinceChange& change : changed)
        provinces.set(std::size_t(change.province));
    return provinces;
}

OwnerComparison compareOwners(const OwnerCodeArray& from, const OwnerCodeArray& to)
{
    OwnerComparison comparison;
    comparison.fromOwners = from;
    comparison.toOwners = to;
    // 256 entries cover every possible uint8_t code, so indexing by a code can never go out of
    // range.
    std::array<OwnerBalance, 256> balances{};
    for (int p = kFirstPaintedProvince; p <= kLastPaintedProvince; ++p) {
        const std::uint8_t before = from[std::size_t(p)], after = to[std::size_t(p)];
        ++balances[before].atFrom;
        ++balances[after].atTo;
        if (before != after) {
            comparison.changed.push_back({p, before, after});
            ++balances[before].lost;
            ++balances[after].gained;
        }
    }
    for (int owner = 0; owner < 256; ++owner) {
        OwnerBalance balance = balances[std::size_t(owner)];
        // Skips codes that hold nothing at either record. A gain implies atTo > 0, so no owner
        // with changes is dropped.
        if (balance.atFrom == 0 && balance.atTo == 0)
            continue;
        balance.owner = std::uint8_t(owner);
        comparison.owners.push_back(balance);
    }
    // Stable: owners that tie stay in the order of their codes.
    std::stable_sort(comparison.owners.begin(), comparison.owners.end(),
                     [](const OwnerBalance& a, const OwnerBalance& b) {
                         // Gaining 3 and losing 1 nets 2, as does losing 2. The tie goes to the
                         // first owner, whose 4 moves beat 2.
                         const int netA = std::abs(a.gained - a.lost), netB = std::abs(b.gained - b.lost);
                         if (netA != netB)
                             return netA > netB;
                         if (a.gained + a.lost != b.gained + b.lost)
                             return a.gained + a.lost > b.gained + b.lost;
                         return a.atTo > b.atTo;
                     });
    return comparison;
}

}  // namespace senki
