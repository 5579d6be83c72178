// The strict JSON reader: what RFC 8259 refuses is refused at its line and
// column, and what it reads keeps its order, its places and its text.

#include "base/json_reader.h"

#include <gtest/gtest.h>

namespace senki {
namespace {

TEST(JsonReaderTest, RefusesWhatJsonIsNotAtItsLineAndColumn)
{
    using Problem = JsonError::Problem;
    struct Case {
        std::string text;
        Problem problem;
        JsonPlace place;
    };
    const Case cases[] = {
        {"", Problem::Syntax, {1, 1}},
        {"{\"a\": 1,}", Problem::Syntax, {1, 9}},
        {"[01]", Problem::Syntax, {1, 3}},
        {"[1.]", Problem::Syntax, {1, 4}},
        {"[.5]", Problem::Syntax, {1, 2}},
        {"[tru]", Problem::Syntax, {1, 5}},
        {"1 2", Problem::Syntax, {1, 3}},
        {"\xEF\xBB\xBF{}", Problem::Syntax, {1, 1}},     // a byte order mark is for the file's reader to drop
        {"{\"a\": \"x\ty\"}", Problem::Syntax, {1, 9}},  // a raw tab
        {"[\"\\'\"]", Problem::Syntax, {1, 4}},          // an escape JSON does not know
        {"[\"\\ud800x\"]", Problem::Syntax, {1, 9}},     // half a surrogate pair
        {"[\"北方\", x]", Problem::Syntax, {1, 8}},      // columns count characters
        {"[\n  \"a\xFF\"]", Problem::NotUtf8, {2, 5}},
        {"[\"\xED\xA0\x80\"]", Problem::NotUtf8, {1, 3}},  // a surrogate written in UTF-8
        {"[\"\xC0\xAF\"]", Problem::NotUtf8, {1, 3}},      // an overlong form
        {"{\"a\": 1,\n \"b\": {\"a\": 2}, \"a\": 3}", Problem::DuplicateKey, {2, 17}},
        {std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']'),
         Problem::TooDeep,
         {1, kMaxJsonDepth + 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = readJson(c.text);
        ASSERT_TRUE(std::holds_alternative<JsonError>(read));
        const JsonError& error = std::get<JsonError>(read);
        EXPECT_EQ(error.problem, c.problem);
        EXPECT_EQ(error.place, c.place) << error.place.line << ":" << error.place.column;
        if (c.problem == Problem::DuplicateKey)
            EXPECT_EQ(error.key, "a");
    }
    EXPECT_TRUE(
        std::holds_alternative<JsonValue>(readJson(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']'))));
}

TEST(JsonReaderTest, ReadsValuesWithTheirOrderPlacesAndText)
{
    const auto read = readJson("{\"z\": [true, null, -1.5e2],\n \"a\": \"\\u00e9\\ud83d\\ude00\\n\\/\", \"0\": {}}");
    ASSERT_TRUE(std::holds_alternative<JsonValue>(read));
    const JsonValue& root = std::get<JsonValue>(read);
    ASSERT_EQ(root.kind, JsonValue::Kind::Object);
    ASSERT_EQ(root.members.size(), 3u);
    EXPECT_EQ(root.members[0].key, "z") << "in the order written";
    EXPECT_EQ(root.members[1].place, (JsonPlace{2, 2}));
    EXPECT_EQ(root.members[2].place, (JsonPlace{2, 33}));

    const std::vector<JsonValue>& items = root.members[0].value.items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, JsonValue::Kind::True);
    EXPECT_EQ(items[1].kind, JsonValue::Kind::Null);
    EXPECT_EQ(items[2].kind, JsonValue::Kind::Number);
    EXPECT_EQ(items[2].text, "-1.5e2");
    EXPECT_EQ(items[2].wholeNumber(), -150);
    EXPECT_EQ(items[2].place, (JsonPlace{1, 20}));

    ASSERT_NE(root.member("a"), nullptr);
    EXPECT_EQ(root.member("a")->value.text, "é😀\n/");
    EXPECT_EQ(root.member("0")->value.kind, JsonValue::Kind::Object);
    EXPECT_EQ(root.member("b"), nullptr);
}

}  // namespace
}  // namespace senki
