// Records named as players name them: numbers, and dates in the forms they
// type with and without a Japanese input method.

#include "history/record_text.h"

#include <gtest/gtest.h>

namespace senki {
namespace {

using Reading = RecordText::Reading;

TEST(RecordTextTest, NumbersAndDatesInEveryForm)
{
    constexpr std::int32_t kLast = 599;  // 1939/09/下旬 to 1964/09/上旬
    const struct {
        const char* text;
        Reading reading;
        std::int64_t record;
    } cases[] = {
        {"0", Reading::Record, 0},
        {" 42 ", Reading::Record, 42},
        {"599", Reading::Record, 599},
        {"600", Reading::PastTheHistory, 600},
        {"99999999999999999999", Reading::PastTheHistory, INT64_MAX},
        {"1939/09/下旬", Reading::Record, 0},
        {"1941/06/下旬", Reading::Record, 42},
        {"1950/1", Reading::Record, 247},
        {"1950/01/上", Reading::Record, 247},
        {"1950/01/下", Reading::Record, 248},
        {"1950年1月下旬", Reading::Record, 248},
        {"1950年1月", Reading::Record, 247},
        {"1950-1-20", Reading::Record, 248},
        {"1950/1/15", Reading::Record, 247},
        {"１９５０／１", Reading::Record, 247},
        {"1939/09/上旬", Reading::BeforeTheWar, -1},
        {"1939/1", Reading::BeforeTheWar, -17},
        {"1964/09/上", Reading::Record, 599},
        {"1964/09/下", Reading::PastTheHistory, 600},
        {"1950/13", Reading::NotARecord, 0},
        {"1950/1/32", Reading::NotARecord, 0},
        {"1950/01/中旬", Reading::NotARecord, 0},
        {"-1", Reading::BeforeTheWar, -1},
        {"", Reading::NotARecord, 0},
        {"record 5", Reading::NotARecord, 0},
    };
    for (const auto& c : cases) {
        const RecordText read = readRecordText(c.text, kLast);
        EXPECT_EQ(read.reading, c.reading) << c.text;
        if (c.reading != Reading::NotARecord)
            EXPECT_EQ(read.record, c.record) << c.text;
    }
}

TEST(RecordTextTest, TheCommandLineNamesTheRangeAsDates)
{
    EXPECT_EQ(parseRecord("1940/3", 143).value(), 11);
    const struct {
        const char* text;
        const char* message;
    } failures[] = {
        {"144", "record 144 is not in the history: the history holds 1939/09/下旬 to 1945/09/上旬, records 0 to 143"},
        {"1939/05/上旬", "1939/05/上旬 is before the war: the history holds 1939/09/下旬"},
        {"1940/02/中旬", "\"1940/02/中旬\" is neither a record number nor a half month"},
    };
    for (const auto& f : failures) {
        const Result<std::int32_t> parsed = parseRecord(f.text, 143);
        ASSERT_FALSE(parsed) << f.text;
        EXPECT_NE(parsed.error().message.find(f.message), std::string::npos) << parsed.error().message;
    }
}

}  // namespace
}  // namespace senki
