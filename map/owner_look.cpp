#include "map/owner_look.h"

#include "map/facts.h"
#include "map/province_tables.h"

namespace senki {

QString ownerName(std::uint8_t owner)
{
    return QString::fromUtf8(kOwnerNameText).arg(owner);
}

std::optional<QColor> ownerColour(std::uint8_t owner)
{
    if (owner >= kOwnerPaletteSize)
        return std::nullopt;
    return QColor::fromRgb(kOwnerPalette[owner]);
}

}  // namespace senki
