#pragma once
// A strict reader of JSON text (RFC 8259) for files that players write by
// hand: UTF-8 checked, each key once in an object, nesting at most
// kMaxJsonDepth deep, and every refusal placed at its line and column.
// Values keep where they were written and objects the order of their keys,
// so that a reader of a file can name the line of what it refuses.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace senki {

// Deep enough for any file of ours, shallow enough for the WebAssembly core's stack.
inline constexpr int kMaxJsonDepth = 64;

// Where something is written: the line and the column from 1, the column
// counted in characters.
struct JsonPlace {
    int line = 1;
    int column = 1;
    auto operator<=>(const JsonPlace&) const = default;
};

struct JsonMember;

struct JsonValue {
    enum class Kind { Null, False, True, Number, String, Array, Object };

    Kind kind = Kind::Null;
    JsonPlace place;
    std::string text;                 // a string's characters in UTF-8, or a number as written
    std::vector<JsonValue> items;     // an array's
    std::vector<JsonMember> members;  // an object's, in the order written

    // The value of the key `key` of an object, or null.
    const JsonMember* member(std::string_view key) const;
    // A number's value when it is a whole number of at most 18 digits, however
    // written: 1, 1.0 and 10e-1 are 1.
    std::optional<std::int64_t> wholeNumber() const;
};

struct JsonMember {
    std::string key;
    JsonPlace place;  // of the key
    JsonValue value;
};

struct JsonError {
    enum class Problem {
        Syntax,        // no JSON at `place`
        NotUtf8,       // bytes that are no UTF-8
        DuplicateKey,  // `key` written a second time in one object
        TooDeep,       // an array or object more than kMaxJsonDepth deep
    };
    Problem problem = Problem::Syntax;
    JsonPlace place;
    std::string key;
};

// The value that `text` holds, or where and why it holds none.
std::variant<JsonValue, JsonError> readJson(std::string_view text);

}  // namespace senki
