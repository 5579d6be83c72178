#pragma once
// How an owner is shown beside the map: its name and its colour.

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>

namespace senki {

// How a list or a table names an owner: "所有者 4".
QString ownerName(std::uint8_t owner);
// The owner's colour on the map; nothing for codes that paint none.
std::optional<QColor> ownerColour(std::uint8_t owner);

}  // namespace senki
