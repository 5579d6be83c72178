/*
 * Reads a record named by the player, either as a record number or as a written half month.
 * readRecordText rejects overlong text and makes full-width characters and blanks plain. It then
 * tries the whole text as an integer, and otherwise reads it with DateReader, checks the month and
 * day, and turns the date into a record through recordOfHalfMonth. parseRecord turns that reading
 * into the record or a message that quotes the text and gives the history's range.
 */
#include "history/record_text.h"

#include "history/calendar.h"

#include <charconv>
#include <initializer_list>
#include <optional>
#include <string>

namespace senki {

namespace {

// The text with full-width digits and marks (as an input method types them)
// made plain, and the blanks around it gone.
std::string plainText(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Reads past the end yield 0, so a multibyte sequence cut off at the end of the text is
        // copied byte by byte instead of being matched or read out of range.
        const auto byte = [&](std::size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0; };
        // U+FF01 to U+FF5E, full-width ASCII: EF BC 81..BF and EF BD 80..9E.
        if (byte(i) == 0xEF && (byte(i + 1) == 0xBC || byte(i + 1) == 0xBD) && byte(i + 2) >= 0x80) {
            // Full-width '1', EF BC 91, gives 0x21 + 0 + 0x10 = 0x31, '1'; the EF BD row continues
            // 0x40 further on.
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
    // Text made only of blanks becomes the empty string, which neither the number nor the date
    // reading accepts.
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
    // Gregorian rule: 1940 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(std::int64_t year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must already be 1..12, which readRecordText checks before calling.
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The text as given, cut short for a message.
std::string quoted(std::string_view text)
{
    // Counted like characterCount. The text is cut just before the first character past
    // kMaxRecordTextLength, so the quote keeps exactly that many characters and then the ellipsis.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
            starts && ++characters > std::size_t(kMaxRecordTextLength))
            return std::string(text.substr(0, i)) + "…";
    return std::string(text);
}

// A date as players write it, once full-width digits and blanks are made
// plain: a year of 1 to 6 digits, "/", "-", "." or 年, a month of 1 or 2
// digits and, when given, "/", "-", "." or 月 and then its half (上旬 or 下旬,
// 上 or 下, 前半 or 後半) or a day of 1 or 2 digits with or without 日; blanks
// may stand between the parts.
struct WrittenDate {
    std::int64_t year = 0;
    int month = 0;
    int day = 1;
    bool secondHalf = false;
};

class DateReader {
public:
    explicit DateReader(std::string_view text) : rest_(text) {}

    std::optional<WrittenDate> read()
    {
        WrittenDate date;
        // The comma operator runs skipBlanks between the year and its separator. No blanks can
        // lead, because plainText trimmed them.
        if (!number(6, date.year) || (skipBlanks(), !oneOf({"/", "-", ".", "年"})))
            return std::nullopt;
        std::int64_t month = 0;
        if (skipBlanks(), !number(2, month))
            return std::nullopt;
        date.month = int(month);
        // "1940/3" ends here, with day 1 and the first half.
        if (skipBlanks(), rest_.empty())
            return date;
        if (!oneOf({"/", "-", ".", "月"}))
            return std::nullopt;
        // A trailing separator, as in "1940/3/", also names the first half.
        if (skipBlanks(), rest_.empty())
            return date;
        // whole needs the word to be all that is left, so "上旬x" is refused instead of being read
        // as 上旬.
        if (whole({"上旬", "上", "前半"}))
            return date;
        if (whole({"下旬", "下", "後半"})) {
            date.secondHalf = true;
            return date;
        }
        std::int64_t day = 0;
        if (!number(2, day))
            return std::nullopt;
        date.day = int(day);
        skipBlanks();
        // After the day only 日 may follow, and nothing after it. Trailing blanks were already
        // trimmed.
        if (!rest_.empty() && !whole({"日"}))
            return std::nullopt;
        return date;
    }

private:
    // 1 to `most` ASCII digits, and no digit after them.
    bool number(std::size_t most, std::int64_t& value)
    {
        std::size_t digits = 0;
        value = 0;
        // Every digit in the run is consumed, but only the first `most` are added into value, so a
        // run that is too long fails without overflow. For "1234567" with most 6, 7 digits are
        // eaten and false is returned.
        for (; digits < rest_.size() && rest_[digits] >= '0' && rest_[digits] <= '9'; ++digits)
            if (digits < most)
                value = value * 10 + (rest_[digits] - '0');
        rest_.remove_prefix(digits);
        return digits >= 1 && digits <= most;
    }

    void skipBlanks()
    {
        while (!rest_.empty() && rest_.front() == ' ')
            rest_.remove_prefix(1);
    }

    bool oneOf(std::initializer_list<std::string_view> marks)
    {
        // The first mark that the text starts with is taken and removed. Multibyte marks such as 年
        // are compared byte by byte.
        for (const std::string_view mark : marks)
            if (rest_.starts_with(mark)) {
                rest_.remove_prefix(mark.size());
                return true;
            }
        return false;
    }

    // One of `words`, ending the text.
    bool whole(std::initializer_list<std::string_view> words)
    {
        for (const std::string_view word : words)
            if (rest_ == word) {
                rest_ = {};
                return true;
            }
        return false;
    }

    std::string_view rest_;
};

}  // namespace

RecordText readRecordText(std::string_view text, std::int32_t lastIndex)
{
    using Reading = RecordText::Reading;
    // The limit applies to the raw text in code points, before plainText. Longer text reads as
    // NotARecord.
    if (characterCount(text) > std::size_t(kMaxRecordTextLength))
        return {};
    const std::string plain = plainText(text);
    std::int64_t number = 0;
    // from_chars accepts a leading '-' but no '+' and no blanks. The text counts as a number only
    // if the parse reaches its end, so a bare "1940" is record 1940, not a year.
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), number);
    if (!plain.empty() && end == plain.data() + plain.size()) {
        // Too many digits to fit is still a number: it is clamped to INT64_MIN or INT64_MAX by its
        // sign and marked byNumber.
        if (error != std::errc())
            return {plain[0] == '-' ? Reading::BeforeTheWar : Reading::PastTheHistory,
                    plain[0] == '-' ? INT64_MIN : INT64_MAX, true};
        // With lastIndex 99, "-3" is BeforeTheWar, "100" is PastTheHistory and "42" is Record 42.
        const Reading reading = number < 0           ? Reading::BeforeTheWar
                                : number > lastIndex ? Reading::PastTheHistory
                                                     : Reading::Record;
        return {reading, number, true};
    }
    const std::optional<WrittenDate> date = DateReader(plain).read();
    // A day the month lacks names nothing: 1940/02/30 fails because 1940 is a leap year with 29
    // days in February.
    if (!date || date->month < 1 || date->month > 12 || date->day < 1 ||
        date->day > daysInMonth(date->year, date->month))
        return {};
    // Day 15 stays in the first half and day 16 starts the second. Without a day, date->day is 1.
    const int half = date->secondHalf || date->day > 15 ? 1 : 0;
    const std::int64_t record = recordOfHalfMonth(date->year, date->month, half);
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
        // A number on either side of the history gets one message, while dates get separate
        // messages for before the war and past the history.
        if (read.byNumber)
            return fail("record " + given + " is not in the history: " + range);
        if (read.reading == RecordText::Reading::BeforeTheWar)
            return fail(given + " is before the war: " + range);
        return fail(given + " is not in the history: " + range);
    case RecordText::Reading::NotARecord: break;
    }
    // NotARecord leaves the switch and reaches the message with examples of both forms.
    return fail("\"" + given + "\" is neither a record number nor a half month such as 1940/03/上旬 or 1940/3");
}

}  // namespace senki
