/*
 * Converts between record indices and half-month date texts. An index is offset by kFirstHalfMonth
 * and split into 24 half months a year. Parsing reverses that, then confirms the result by
 * formatting it again.
 */
#include "history/calendar.h"

#include <cstdio>
#include <stdexcept>

namespace senki {

std::string recordDateText(std::int64_t index)
{
    if (index < 0)
        throw std::out_of_range("a record index is never negative");
    // k counts half months from the start of kFirstYear. For example, k = 41 gives year kFirstYear
    // + 1, k % 24 = 17 gives month 17 / 2 + 1 = 9, and half 41 % 2 = 1.
    const std::int64_t k = index + kFirstHalfMonth;
    const std::int64_t year = kFirstYear + k / 24;
    const int month = int(k % 24) / 2 + 1;
    const int half = int(k % 2);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld/%02d/%s", static_cast<long long>(year), month, kHalfLabels[half]);
    return text;
}

std::int64_t recordOfHalfMonth(std::int64_t year, int month, int half)
{
    // The inverse of recordDateText's arithmetic, with no range check; a month outside 1 to 12
    // simply moves into a neighbouring year.
    return (year - kFirstYear) * 24 + (month - 1) * 2 + half - kFirstHalfMonth;
}

std::optional<std::int64_t> recordOfDateText(std::string_view text)
{
    // "YYYY/MM/" and a half-month label: read the numbers, then accept the
    // text only when it is exactly what the record's date would be.
    const std::size_t slash = text.find('/');
    // The year may have 1 to 12 digits, which keeps year * 10 within int64. The slash, two month
    // digits and one more byte must follow it.
    if (slash == std::string_view::npos || slash == 0 || slash > 12 || text.size() < slash + 4)
        return std::nullopt;
    std::int64_t year = 0;
    for (const char c : text.substr(0, slash)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        year = year * 10 + (c - '0');
    }
    const std::string_view month = text.substr(slash + 1, 2);
    if (month[0] < '0' || month[0] > '9' || month[1] < '0' || month[1] > '9')
        return std::nullopt;
    // The byte between the month and the label is not examined here; the round trip below rejects
    // anything but '/'.
    const std::string_view label = text.substr(slash + 4);
    const int half = label == kHalfLabels[0] ? 0 : label == kHalfLabels[1] ? 1 : -1;
    if (half < 0)
        return std::nullopt;
    const std::int64_t index = recordOfHalfMonth(year, (month[0] - '0') * 10 + (month[1] - '0'), half);
    // A negative index is a half month before the war. Formatting again rejects month 00 or 13, a
    // year with extra leading zeros and a wrong separator, because each gives a different text.
    if (index < 0 || recordDateText(index) != text)
        return std::nullopt;
    return index;
}

std::string recordCaption(std::int64_t index)
{
    return std::string(kCaptionPrefix) + recordDateText(index);
}

}  // namespace senki
