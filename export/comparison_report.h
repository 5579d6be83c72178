#pragma once
// A comparison of two records as text: a table for people and JSON for
// programs.

#include <string>

namespace senki {

struct OwnerNames;
struct RecordComparison;

// The two dates, each province that changed hands with its owner before and
// after, and each owner's provinces at both records with what it gained and
// lost, largest change first, with the name the player gave it in `names`.
// UTF-8, lines ending in '\n'.
std::string comparisonTable(const RecordComparison& comparison, const OwnerNames& names);

// One line of JSON:
//   {"from": {"record": 3, "date": "1940/03/上旬"}, "to": {"record": 40, "date": "1941/09/下旬"},
//    "changed": [{"province": 31, "from_owner": 4, "to_owner": 9}, ...],
//    "owners": [{"owner": 9, "at_from": 12, "at_to": 17, "gained": 6, "lost": 1}, ...]}
// with `changed` in province order and `owners` largest change first; an
// owner that `names` names has its "name" after its "owner".
std::string comparisonJson(const RecordComparison& comparison, const OwnerNames& names);

}  // namespace senki
