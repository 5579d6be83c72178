/*
 * Builds JSON text by appending to text_ in call order. empty_ is a stack with one flag per open
 * object or array, and afterKey_ marks that a key was just written. beginItem reads both before
 * each key, value or opening bracket to decide whether a comma goes first. The caller keeps the
 * nesting and the key-then-value order.
 */
#include "base/json_writer.h"

#include <cstdio>

namespace senki {

// Example: beginObject, key a, value 1, key b writes {"a": 1 and then, since the object's flag is
// already false, ", " before "b".
void JsonWriter::beginItem()
{
    // A value that follows its key gets no comma; clearing the flag lets the next item be
    // separated again.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // At the top level the stack is empty and nothing goes before the item.
    if (!empty_.empty()) {
        if (!empty_.back())
            text_ += spacing_ == Spacing::Spaced ? ", " : ",";
        empty_.back() = false;
    }
}

JsonWriter& JsonWriter::open(char bracket)
{
    beginItem();
    text_ += bracket;
    // A new container starts empty, so its first item gets no comma.
    empty_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::close(char bracket)
{
    text_ += bracket;
    empty_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name)
{
    beginItem();
    appendString(name);
    text_ += spacing_ == Spacing::Spaced ? ": " : ":";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::int64_t number)
{
    beginItem();
    text_ += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text)
{
    beginItem();
    appendString(text);
    return *this;
}

void JsonWriter::appendString(std::string_view text)
{
    text_ += '"';
    for (const char c : text) {
        switch (c) {
        case '"': text_ += "\\\""; break;
        case '\\': text_ += "\\\\"; break;
        case '\n': text_ += "\\n"; break;
        case '\r': text_ += "\\r"; break;
        case '\t': text_ += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
                text_ += escaped;
            } else {
                text_ += c;
            }
        }
    }
    text_ += '"';
}

}  // namespace senki
