#pragma once
// What a player probably meant by a mistyped command or option.

#include <optional>
#include <string>
#include <vector>

namespace senki::cli {

// The one of `names` nearest to `typed` (letters left out, added, changed
// or swapped), when it is near enough to be the one meant: at most one
// mistake in a short name, two in a longer one.
std::optional<std::string> nearestName(const std::string& typed, const std::vector<std::string>& names);

}  // namespace senki::cli
