#include "history/record_text.h"

#include "history/calendar.h"

#include <charconv>
#include <regex>
#include <string>

namespace senki {

namespace {

// The text with full-width digits and marks (as an input method types them)
// made plain, and the blanks around it gone.
std::string plainText(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = [&](std::size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0; };
        // U+FF01 to U+FF5E, full-width ASCII: EF BC 81..BF and EF BD 80..9E.
        if (byte(i) == 0xEF && (byte(i + 1) == 0xBC || byte(i + 1) == 0xBD) && byte(i + 2) >= 0x80) {
            plain += char(0x21 + (byte(i + 1) - 0xBC) * 0x40 + byte(i + 2) - 0x81);
            i += 2;
        } else if (byte(i) == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80) {  // U+3000, the wide blank
            plain += ' ';
            i += 2;
        } else {
            plain += text[i];
        }
    }
    const std::size_t first = plain.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : plain.substr(first, plain.find_last_not_of(' ') - first + 1);
}

std::size_t characterCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (const char byte : utf8)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

bool isLeapYear(std::int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(std::int64_t year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The text as given, cut short for a message.
std::string quoted(std::string_view text)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
            starts && ++characters > std::size_t(kMaxRecordTextLength))
            return std::string(text.substr(0, i)) + "…";
    return std::string(text);
}

const std::regex& datePattern()
{
    static const std::regex pattern(kDatePattern);
    return pattern;
}

}  // namespace

RecordText readRecordText(std::string_view text, std::int32_t lastIndex)
{
    using Reading = RecordText::Reading;
    if (characterCount(text) > std::size_t(kMaxRecordTextLength))
        return {};
    const std::string plain = plainText(text);
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), number);
    if (!plain.empty() && end == plain.data() + plain.size()) {
        if (error != std::errc())
            return {plain[0] == '-' ? Reading::BeforeTheWar : Reading::PastTheHistory,
                    plain[0] == '-' ? INT64_MIN : INT64_MAX, true};
        const Reading reading = number < 0           ? Reading::BeforeTheWar
                                : number > lastIndex ? Reading::PastTheHistory
                                                     : Reading::Record;
        return {reading, number, true};
    }
    std::smatch date;
    if (!std::regex_match(plain, date, datePattern()))
        return {};
    const std::int64_t year = std::stoll(date[1]);
    const int month = std::stoi(date[2]);
    const int day = date[5].matched ? std::stoi(date[5]) : 1;
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return {};
    const int half = date[4].matched || day > 15 ? 1 : 0;
    const std::int64_t record = recordOfHalfMonth(year, month, half);
    if (record < 0)
        return {Reading::BeforeTheWar, record};
    return {record > lastIndex ? Reading::PastTheHistory : Reading::Record, record};
}

Result<std::int32_t> parseRecord(std::string_view text, std::int32_t lastIndex)
{
    const RecordText read = readRecordText(text, lastIndex);
    const std::string given = quoted(text);
    const std::string range = "the history holds " + recordDateText(0) + " to " + recordDateText(lastIndex) +
                              ", records 0 to " + std::to_string(lastIndex);
    switch (read.reading) {
    case RecordText::Reading::Record: return std::int32_t(read.record);
    case RecordText::Reading::BeforeTheWar:
    case RecordText::Reading::PastTheHistory:
        if (read.byNumber)
            return fail("record " + given + " is not in the history: " + range);
        if (read.reading == RecordText::Reading::BeforeTheWar)
            return fail(given + " is before the war: " + range);
        return fail(given + " is not in the history: " + range);
    case RecordText::Reading::NotARecord: break;
    }
    return fail("\"" + given + "\" is neither a record number nor a half month such as 1940/03/上旬 or 1940/3");
}

}  // namespace senki
