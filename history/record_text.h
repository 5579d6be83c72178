#pragma once
// A record as a player names it: its number, or its half month as the
// window shows it (1940/03/上旬).

#include "base/error.h"

#include <cstdint>
#include <string_view>

namespace senki {

// The record that `text` names, checked to lie within 0 to `lastIndex`.
Result<std::int32_t> parseRecord(std::string_view text, std::int32_t lastIndex);

}  // namespace senki
