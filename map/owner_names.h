#pragma once
// What the player calls the powers: a name and a colour for owner codes, and
// names for the chart's three values, kept in a small JSON file that the
// player writes by hand or saves from Senki, the window or the page:
//
//   {"senki": "names", "version": 1,
//    "owners": {"3": {"name": "北方連合"}, "21": {"name": "Northland", "colour": "#3a6ea5"}},
//    "values": ["工業力", "兵力", "資金"]}
//
// Owner keys are the codes 0 to 255; a name has 1 to kMaxOwnerNameLength
// characters (code points) and none of kUnshownCharacters (a control
// character, a line separator, a bidi control); a colour is #rrggbb and replaces the
// palette's colour of its code, which must be one the map paints (0 to 32),
// never the outline's colour and never one that another owner on the map
// shows. The file is strict JSON (base/json_reader.h), each key once in an
// object. Unknown keys are ignored; anything else is refused with the line
// and the reason, the first problem by where it is written, the file's text
// in it shown with its unshown characters as escapes, and nothing is taken.
// Names are UTF-8. The page reads and writes the file through the
// WebAssembly core (core/names_exports.cpp), by these same functions.

#include "base/error.h"
#include "history/history_record.h"
#include "map/facts.h"
#include "map/province_tables.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifndef __wasi__
#include <filesystem>
#endif

namespace senki {

struct OwnerNaming {
    std::string name;           // empty when only the colour is given
    std::optional<Rgb> colour;  // in place of the palette's
    bool operator==(const OwnerNaming&) const = default;
};

struct OwnerNames {
    std::map<std::uint8_t, OwnerNaming> owners;
    std::vector<std::string> values;  // the chart's values in order, at most kSeriesCount

    bool empty() const { return owners.empty() && values.empty(); }
    // The game's palette with the colours given here in place.
    OwnerPalette palette() const;
    bool operator==(const OwnerNames&) const = default;
};

// The names that the text of a names file gives, or why it gives none: the
// line and the reason, in the words of map/facts.h.
Result<OwnerNames> readOwnerNames(std::string_view text);
#ifndef __wasi__
// The same for the file at `path`, its name leading a failure.
Result<OwnerNames> loadOwnerNames(const std::filesystem::path& path);
#endif

// Why `naming` cannot be what `names` says of `owner`, or nothing: the
// rules above, for a name and a colour chosen in the window.
std::optional<std::string> namingProblem(const OwnerNames& names, std::uint8_t owner, const OwnerNaming& naming);

// The text of a names file: one owner a line, codes in order.
std::string writeOwnerNames(const OwnerNames& names);

// "#3a6ea5".
std::string colourText(Rgb colour);

}  // namespace senki
