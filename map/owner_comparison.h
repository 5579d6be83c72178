#pragma once
// What changed hands between two records: the provinces drawn on the map
// whose owner code differs, and each owner's provinces before and after.
// Owner codes past the palette are owners like any other here, though the
// map leaves their provinces unpainted.

#include "map/territory_maps.h"

#include <cstdint>
#include <vector>

namespace senki {

struct ProvinceChange {
    int province;
    std::uint8_t fromOwner;
    std::uint8_t toOwner;
};

struct OwnerBalance {
    std::uint8_t owner;
    int atFrom;  // drawn provinces held at each record
    int atTo;
    int gained;  // changed provinces taken and lost in between
    int lost;
};

struct OwnerComparison {
    OwnerCodeArray fromOwners{};
    OwnerCodeArray toOwners{};
    std::vector<ProvinceChange> changed;  // in province order
    // Every owner holding a drawn province at either record, largest change
    // first: by the net change in size, then by gained and lost together,
    // then by the provinces held at `to`, then by owner code.
    std::vector<OwnerBalance> owners;

    ProvinceSet changedProvinces() const;
};

// Compares the drawn provinces (kFirstPaintedProvince..kLastPaintedProvince)
// of two records' owner codes; `from` may be the later of the two.
OwnerComparison compareOwners(const OwnerCodeArray& from, const OwnerCodeArray& to);

}  // namespace senki
