#pragma once
// The texts of the facts files name what they show as %1, %2, ...

#include <initializer_list>
#include <string>
#include <string_view>

namespace senki {

// `text` with %1 to %9 replaced by `values` in order, in one pass: what a
// value holds is never read as a place for another.
std::string filledText(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace senki
