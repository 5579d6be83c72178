/*
 * Answers how an owner is shown, from the player's names or else the game's codes. The palette is
 * built once from the names at construction. name and shortName fall back to the code's text when
 * an owner is missing or has an empty name, colour gives nothing for codes past the palette, and
 * valueName falls back to a 1-based number.
 */
#include "map/owner_look.h"

#include "base/filled_text.h"

#include <utility>

namespace senki {

// palette_ is declared after names_, so it is built from the moved-in names_, not from the
// moved-from argument.
OwnerLook::OwnerLook(OwnerNames names) : names_(std::move(names)), palette_(names_.palette())
{
}

std::string OwnerLook::name(std::uint8_t owner) const
{
    const auto named = names_.owners.find(owner);
    // An entry with an empty name counts as unnamed.
    if (named == names_.owners.end() || named->second.name.empty())
        return filledText(kOwnerNameText, {std::to_string(owner)});
    return filledText(kOwnerNamedText, {named->second.name, std::to_string(owner)});
}

std::string OwnerLook::shortName(std::uint8_t owner) const
{
    const auto named = names_.owners.find(owner);
    if (named == names_.owners.end() || named->second.name.empty())
        return filledText(kOwnerNameText, {std::to_string(owner)});
    return named->second.name;
}

std::optional<Rgb> OwnerLook::colour(std::uint8_t owner) const
{
    if (owner >= kOwnerPaletteSize)
        return std::nullopt;
    return palette_[owner];
}

std::string OwnerLook::valueName(int series) const
{
    if (series >= 0 && std::size_t(series) < names_.values.size())
        return names_.values[std::size_t(series)];
    // Series without a name are numbered from 1: series 0 gives "値 1".
    return filledText(kValueNameText, {std::to_string(series + 1)});
}

}  // namespace senki
