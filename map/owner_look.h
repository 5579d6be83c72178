#pragma once
// How an owner is shown beside the map: its name and its colour, as the
// player named it (map/owner_names.h) or as the game's codes and palette
// give them. One look serves the legend, the charts, the comparison, the
// exports and the command line. Names are UTF-8.

#include "map/owner_names.h"

#include <cstdint>
#include <optional>
#include <string>

namespace senki {

class OwnerLook {
public:
    // The game's codes and palette.
    OwnerLook() = default;
    explicit OwnerLook(OwnerNames names);

    const OwnerNames& names() const { return names_; }
    // The colours of the codes that the map paints, with the player's in place.
    const OwnerPalette& palette() const { return palette_; }

    // "北方連合 (21)" for an owner the player named, "所有者 21" otherwise.
    std::string name(std::uint8_t owner) const;
    // The name alone where there is no room for the code: "北方連合", or "所有者 21".
    std::string shortName(std::uint8_t owner) const;
    // The owner's colour on the map; nothing for codes that paint none.
    std::optional<Rgb> colour(std::uint8_t owner) const;
    // The chart's value `series` (0 to kSeriesCount - 1): its name, or "値 1".
    std::string valueName(int series) const;

private:
    OwnerNames names_;
    OwnerPalette palette_ = kOwnerPalette;
};

}  // namespace senki
