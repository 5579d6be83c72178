#include "map/owner_look.h"

#include <utility>

namespace senki {

OwnerLook::OwnerLook(OwnerNames names) : names_(std::move(names)), palette_(names_.palette())
{
}

QString OwnerLook::name(std::uint8_t owner) const
{
    const auto named = names_.owners.find(owner);
    if (named == names_.owners.end() || named->second.name.isEmpty())
        return QString::fromUtf8(kOwnerNameText).arg(owner);
    // In one pass: a name may hold "%1" of its own.
    return QString::fromUtf8(kOwnerNamedText).arg(named->second.name, QString::number(owner));
}

QString OwnerLook::shortName(std::uint8_t owner) const
{
    const auto named = names_.owners.find(owner);
    if (named == names_.owners.end() || named->second.name.isEmpty())
        return QString::fromUtf8(kOwnerNameText).arg(owner);
    return named->second.name;
}

std::optional<QColor> OwnerLook::colour(std::uint8_t owner) const
{
    if (owner >= kOwnerPaletteSize)
        return std::nullopt;
    return QColor::fromRgb(palette_[owner]);
}

QString OwnerLook::valueName(int series) const
{
    if (series >= 0 && std::size_t(series) < names_.values.size())
        return names_.values[std::size_t(series)];
    return QString::fromUtf8(kValueNameText).arg(series + 1);
}

}  // namespace senki
