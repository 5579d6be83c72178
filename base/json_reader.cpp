/*
 * Parses JSON text into a JsonValue tree, or into a JsonError giving the first problem and its
 * line and column. JsonReader walks the text once by recursive descent. value looks at the first
 * byte and hands off to object, array, string, word or number, each of which moves the shared
 * index at_. A refusal records its error once and returns false all the way up. placeHere counts
 * only forward from where it last stopped, so places must be asked for at non-decreasing
 * positions. wholeNumber later turns a number's kept text into an integer when it is exactly one.
 */
#include "base/json_reader.h"

#include "base/utf8.h"

#include <algorithm>

#include <optional>
#include <set>

namespace senki {

const JsonMember* JsonValue::member(std::string_view key) const
{
    // Returns the first member with the key; the reader refuses duplicate keys, so there is at
    // most one.
    for (const JsonMember& member : members)
        if (member.key == key)
            return &member;
    return nullptr;
}

std::optional<std::int64_t> JsonValue::wholeNumber() const
{
    if (kind != Kind::Number)
        return std::nullopt;
    // The digits without the point, and the power of ten that they are multiplied by.
    const std::size_t e = text.find_first_of("eE");
    const std::string_view mantissa = std::string_view(text).substr(0, e);
    long long exponent = 0;
    // The exponent always has digits here: number() refuses an e with none after it.
    if (e != std::string::npos) {
        const std::string_view power = std::string_view(text).substr(e + 1);
        const bool negative = power.front() == '-';
        for (const char c : power.substr(power.front() == '-' || power.front() == '+' ? 1 : 0)) {
            exponent = exponent * 10 + (c - '0');
            // The bound keeps exponent from overflowing long long on a long run of digits.
            if (exponent > 100000)
                return std::nullopt;  // too large or too small a number to be one of ours
        }
        if (negative)
            exponent = -exponent;
    }
    // Example "1.50e2": the mantissa is "1.50" and the exponent 2. The two digits after the point
    // bring the exponent to 0, giving digits "150". The trailing zero then moves into the
    // exponent, giving "15" and 1, and the result is 150.
    std::string digits;
    bool afterPoint = false;
    for (const char c : mantissa) {
        if (c == '.')
            afterPoint = true;
        else if (c != '-') {
            digits += c;
            exponent -= afterPoint ? 1 : 0;
        }
    }
    // Leading zeros add nothing, and trailing zeros become powers of ten, so "100" is kept as
    // digits "1" and exponent 2.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    // Only zeros, such as "-0.0", means zero.
    if (digits.empty())
        return 0;
    // A negative exponent left over means nonzero digits after the point, so "0.5" is not whole. A
    // total of at most 18 digits keeps the value below 10^18, within int64.
    if (exponent < 0 || std::int64_t(digits.size()) + exponent > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    for (; exponent > 0; --exponent)
        value *= 10;
    // The sign comes from the mantissa's first byte, because the digit loop skipped the minus.
    return mantissa.front() == '-' ? -value : value;
}

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::optional<unsigned> hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return unsigned(c - '0');
    if (c >= 'a' && c <= 'f')
        return unsigned(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return unsigned(c - 'A' + 10);
    return std::nullopt;
}

// One pass over the text; the first refusal stops it. Places are asked for
// in the order of the text, so that counting columns stays one pass too.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    std::variant<JsonValue, JsonError> read()
    {
        JsonValue root;
        skipSpace();
        if (value(root, 0)) {
            skipSpace();
            // Only space may follow the root value: "1 2" is refused at the 2.
            if (at_ == text_.size())
                return root;
            refuse(JsonError::Problem::Syntax);
        }
        return *error_;
    }

private:
    bool value(JsonValue& out, int depth)
    {
        // The place is taken at the value's first byte, before anything is read.
        out.place = placeHere();
        if (at_ == text_.size())
            return refuse(JsonError::Problem::Syntax);
        switch (text_[at_]) {
        case '{': return object(out, depth + 1);
        case '[': return array(out, depth + 1);
        case '"': out.kind = JsonValue::Kind::String; return string(out.text);
        case 't': out.kind = JsonValue::Kind::True; return word("true");
        case 'f': out.kind = JsonValue::Kind::False; return word("false");
        case 'n': out.kind = JsonValue::Kind::Null; return word("null");
        // Any other byte goes to number, which refuses what cannot start one.
        default: out.kind = JsonValue::Kind::Number; return number(out);
        }
    }

    bool object(JsonValue& out, int depth)
    {
        out.kind = JsonValue::Kind::Object;
        // The root container has depth 1, and each nested object or array adds one through
        // value().
        if (depth > kMaxJsonDepth)
            return refuse(JsonError::Problem::TooDeep);
        ++at_;
        skipSpace();
        if (take('}'))
            return true;
        std::set<std::string, std::less<>> keys;
        do {
            skipSpace();
            JsonMember& member = out.members.emplace_back();
            member.place = placeHere();
            if (at_ == text_.size() || text_[at_] != '"' || !string(member.key))
                return refuse(JsonError::Problem::Syntax);
            // A repeated key is reported at its own place together with the key, which refuse
            // would not carry, so the error is set directly.
            if (!keys.insert(member.key).second) {
                error_ = JsonError{JsonError::Problem::DuplicateKey, member.place, member.key};
                return false;
            }
            skipSpace();
            if (!take(':'))
                return refuse(JsonError::Problem::Syntax);
            skipSpace();
            if (!value(member.value, depth))
                return false;
            skipSpace();
        } while (take(','));
        // A trailing comma is refused above, when no key follows it.
        return take('}') || refuse(JsonError::Problem::Syntax);
    }

    bool array(JsonValue& out, int depth)
    {
        out.kind = JsonValue::Kind::Array;
        if (depth > kMaxJsonDepth)
            return refuse(JsonError::Problem::TooDeep);
        ++at_;
        skipSpace();
        if (take(']'))
            return true;
        do {
            skipSpace();
            if (!value(out.items.emplace_back(), depth))
                return false;
            skipSpace();
        } while (take(','));
        return take(']') || refuse(JsonError::Problem::Syntax);
    }

    // A string from its opening quote, its characters in `out`.
    bool string(std::string& out)
    {
        ++at_;
        while (at_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                return true;
            }
            // Raw control bytes below 0x20 must be escaped in JSON.
            if (c < 0x20)
                return refuse(JsonError::Problem::Syntax);
            if (c == '\\') {
                if (!escape(out))
                    return false;
                continue;
            }
            char32_t character = 0;
            // A length of 0 marks bytes that are not valid UTF-8; a valid character's bytes are
            // copied as they stand.
            const std::size_t length = utf8CharacterAt(text_, at_, character);
            if (length == 0)
                return refuse(JsonError::Problem::NotUtf8);
            out.append(text_.substr(at_, length));
            at_ += length;
        }
        return refuse(JsonError::Problem::Syntax);
    }

    bool escape(std::string& out)
    {
        ++at_;
        if (at_ == text_.size())
            return refuse(JsonError::Problem::Syntax);
        const char c = text_[at_];
        static constexpr std::string_view kEscaped = "\"\\/bfnrt";
        static constexpr std::string_view kMeant = "\"\\/\b\f\n\r\t";
        // kEscaped and kMeant pair by position: the index of the escape letter in one picks the
        // character in the other.
        if (const std::size_t which = kEscaped.find(c); which != std::string_view::npos) {
            out += kMeant[which];
            ++at_;
            return true;
        }
        if (c != 'u')
            return refuse(JsonError::Problem::Syntax);
        std::optional<char32_t> unit = hexUnit();
        if (!unit)
            return refuse(JsonError::Problem::Syntax);
        char32_t character = *unit;
        // A character beyond the first plane is escaped as a surrogate pair; half of one is no character.
        if (character >= 0xD800 && character <= 0xDBFF && text_.substr(at_, 2) == "\\u") {
            at_ += 1;
            const std::optional<char32_t> low = hexUnit();
            if (!low || *low < 0xDC00 || *low > 0xDFFF)
                return refuse(JsonError::Problem::Syntax);
            character = 0x10000 + ((character - 0xD800) << 10) + (*low - 0xDC00);
        } else if (character >= 0xD800 && character <= 0xDFFF) {
            return refuse(JsonError::Problem::Syntax);
        }
        appendUtf8(out, character);
        return true;
    }

    // The four hex digits after a "u", at the "u".
    std::optional<char32_t> hexUnit()
    {
        ++at_;
        char32_t unit = 0;
        for (int i = 0; i < 4; ++i, ++at_) {
            const std::optional<unsigned> digit = at_ < text_.size() ? hexDigit(text_[at_]) : std::nullopt;
            if (!digit)
                return std::nullopt;
            unit = unit * 16 + *digit;
        }
        return unit;
    }

    bool number(JsonValue& out)
    {
        const std::size_t start = at_;
        take('-');
        // A leading 0 takes no more digits. In "01" the number ends after the 0, and the 1 left
        // over is refused by the caller.
        if (!take('0')) {
            if (!digits())
                return refuse(JsonError::Problem::Syntax);
        }
        if (take('.') && !digits())
            return refuse(JsonError::Problem::Syntax);
        if (take('e') || take('E')) {
            if (!take('+'))
                take('-');
            if (!digits())
                return refuse(JsonError::Problem::Syntax);
        }
        out.text = text_.substr(start, at_ - start);
        return true;
    }

    // One digit or more.
    bool digits()
    {
        const std::size_t start = at_;
        while (at_ < text_.size() && isDigit(text_[at_]))
            ++at_;
        return at_ > start;
    }

    bool word(std::string_view expected)
    {
        for (const char c : expected)
            if (!take(c))
                return refuse(JsonError::Problem::Syntax);
        return true;
    }

    bool take(char c)
    {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    void skipSpace()
    {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    // Always false, so that a refusal ends the read: `return refuse(...)`.
    bool refuse(JsonError::Problem problem)
    {
        // Only the first refusal is kept, so the place reported is where reading first failed.
        if (!error_)
            error_ = JsonError{problem, placeHere(), {}};
        return false;
    }

    JsonPlace placeHere()
    {
        // Counts from where the last call stopped up to at_. A newline starts a new line at column
        // 1, and each byte that is not a UTF-8 continuation byte is one column, so the two bytes
        // of "é" advance the column by one.
        for (; counted_ < at_ && counted_ < text_.size(); ++counted_) {
            const auto c = static_cast<unsigned char>(text_[counted_]);
            if (c == '\n')
                place_ = {place_.line + 1, 1};
            else if ((c & 0xC0) != 0x80)
                ++place_.column;
        }
        return place_;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t counted_ = 0;  // where placeHere has counted to
    JsonPlace place_;          // of the byte at counted_
    std::optional<JsonError> error_;
};

}  // namespace

std::variant<JsonValue, JsonError> readJson(std::string_view text)
{
    return JsonReader(text).read();
}

}  // namespace senki
