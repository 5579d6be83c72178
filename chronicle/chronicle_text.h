#pragma once
// The chronicle told: each event of the war as a sentence, with the names
// the player gave the powers, and the list as JSON for the command line and
// the page (senki-export chronicle --json, window.senki.chronicle()).

#include "chronicle/war_events.h"
#include "map/owner_look.h"

#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace senki {

// "1940/05/上旬–06/下旬" for records `from` to `to`, or one date; the last
// date leaves out the year in the same year.
QString eventDates(std::int32_t from, std::int32_t to);

// "1940/05/上旬–06/下旬 北方連合 (21) が 所有者 7 から 12 州を奪う".
QString warEventText(const WarEvent& event, const OwnerLook& look);

// [{"kind": "offensive", "from": 10, "to": 15, "owner": 5, "from_owner": 7,
//   "provinces": [...], "retaken": 0, "text": "..."}, ...]: "from_owner"
// only where it applies, "retaken" for offensives; one line.
std::string warEventsJson(const std::vector<WarEvent>& events, const OwnerLook& look);

// The same text handed to `write` a piece at a time (the opening bracket,
// each event with the separator before it, the closing bracket), so that a
// long chronicle is never held whole; stops at the first write that
// returns false.
void writeWarEventsJson(const std::vector<WarEvent>& events, const OwnerLook& look,
                        const std::function<bool(std::string_view)>& write);

}  // namespace senki
