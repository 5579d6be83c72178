// The JSON writer: what the command line prints and the war page's data,
// and texts that need escaping.

#include "base/json_writer.h"

#include <gtest/gtest.h>

#include <functional>

namespace senki {
namespace {

// Key order b before a shows the writer keeps insertion order, and the only difference between the
// spaced and compact expectations is the space after each colon and comma.
TEST(JsonWriterTest, WritesInOrderWithTheSpacingAskedFor)
{
    // One writer script serves both spacings; the empty array and object written straight after a
    // value check that a nested container still gets its separator.
    const auto nested = [](JsonWriter& json) {
        json.beginObject();
        json.key("b").value(-2);
        json.key("a").beginArray().value(1).beginArray().endArray().beginObject().endObject().endArray();
        json.key("text").value("1940/03/上旬");
        json.endObject();
    };
    const struct {
        const char* name;
        JsonWriter::Spacing spacing;
        std::function<void(JsonWriter&)> write;
        const char* expected;
    } cases[] = {
        {"spaced", JsonWriter::Spacing::Spaced, nested, R"({"b": -2, "a": [1, [], {}], "text": "1940/03/上旬"})"},
        {"compact", JsonWriter::Spacing::Compact, nested, R"({"b":-2,"a":[1,[],{}],"text":"1940/03/上旬"})"},
        {"escapes", JsonWriter::Spacing::Compact,
         [](JsonWriter& json) { json.beginArray().value("\"q\" \\ \n\t\x01").endArray(); },
         R"(["\"q\" \\ \n\t\u0001"])"},
        {"a key that needs escaping", JsonWriter::Spacing::Spaced,
         [](JsonWriter& json) { json.beginObject().key("a\"b").value(0).endObject(); }, R"({"a\"b": 0})"},
    };
    for (const auto& c : cases) {
        // A fresh writer per case, so no text or unclosed container carries over from the case
        // before.
        JsonWriter json(c.spacing);
        c.write(json);
        EXPECT_EQ(json.text(), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace senki
