#pragma once
// A record as a player names it: its number, or its half month written the
// way players write dates. The window shows 1940/03/上旬; 1940/3 (the first
// half), 1940/03/下, 1940年3月下旬, 1940-3-20 (a day past the 15th is the
// second half) and full-width digits name records too, so that no input
// method is needed. A day the month does not have (1940/02/30) names none.

#include "base/error.h"
#include "history/facts.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace senki {

struct RecordText {
    enum class Reading {
        Record,          // a record of the history
        NotARecord,      // neither a record number nor a date
        BeforeTheWar,    // a date before the first half month, 1939/09/下旬, or a negative number
        PastTheHistory,  // a record number or date after the history's last record
    };
    Reading reading = Reading::NotARecord;
    std::int64_t record = 0;  // the record named, held or not; negative before the war
    bool byNumber = false;    // named by its number rather than its date
};

// What `text` names, for a history of records 0 to `lastIndex`.
RecordText readRecordText(std::string_view text, std::int32_t lastIndex);

// The record that `text` names, or why it names none, in words for the
// command line: the history's range given as dates and numbers.
Result<std::int32_t> parseRecord(std::string_view text, std::int32_t lastIndex);

}  // namespace senki
