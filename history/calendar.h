#pragma once
// Turns a record index into the half month it stands for. Record 0 is the
// second half of September 1939, and the records follow without gaps.

// The calendar's constants and the caption's prefix are in history/facts.h.

#include "history/facts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace senki {

// The date text of record `index` (0 or more; a negative index throws), such as "1939/09/下旬", in UTF-8.
// The year has at least four digits and the month two; longer numbers are
// written in full.
std::string recordDateText(std::int64_t index);

// kCaptionPrefix followed directly by the date text.
std::string recordCaption(std::int64_t index);

// The record of a half month: `month` 1 to 12, `half` 0 for 上旬 and 1 for
// 下旬. Negative for a half month before the war.
std::int64_t recordOfHalfMonth(std::int64_t year, int month, int half);

// The record whose date text is exactly `text`, or nothing.
std::optional<std::int64_t> recordOfDateText(std::string_view text);

}  // namespace senki
