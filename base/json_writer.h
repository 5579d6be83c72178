#pragma once
// The one JSON writer of the program: JSON text written in order, an
// object's keys as they are given, whole numbers and strings. The command
// line prints it with a space after each ':' and ','; the war page's data
// is compact.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace senki {

class JsonWriter {
public:
    enum class Spacing { Spaced, Compact };
    explicit JsonWriter(Spacing spacing = Spacing::Spaced) : spacing_(spacing) {}

    JsonWriter& beginObject() { return open('{'); }
    JsonWriter& endObject() { return close('}'); }
    JsonWriter& beginArray() { return open('['); }
    JsonWriter& endArray() { return close(']'); }
    // Names the next value of an object.
    JsonWriter& key(std::string_view name);
    JsonWriter& value(std::int64_t number);
    // UTF-8 text, escaped where JSON needs it.
    JsonWriter& value(std::string_view text);

    const std::string& text() const { return text_; }

private:
    JsonWriter& open(char bracket);
    JsonWriter& close(char bracket);
    // The separator before a value or a key, unless it follows its key.
    void beginItem();
    void appendString(std::string_view text);

    Spacing spacing_;
    std::string text_;
    std::vector<bool> empty_;  // for each open object or array: nothing in it yet
    bool afterKey_ = false;
};

}  // namespace senki
