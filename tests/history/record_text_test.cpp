// Records named as players name them: numbers, and dates in the forms they
// type with and without a Japanese input method. The cases are the table
// that the page's reader is held to as well.

#include "history/record_text.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>

namespace senki {
namespace {

using Reading = RecordText::Reading;

// A text of the table: a string, or strings and runs ({"repeat", "times"}) joined.
std::string tableText(const QJsonValue& text)
{
    if (text.isString())
        return text.toString().toStdString();
    std::string joined;
    for (const QJsonValue& part : text.toArray()) {
        if (part.isString())
            joined += part.toString().toStdString();
        else
            for (int i = 0; i < part[QStringLiteral("times")].toInt(); ++i)
                joined += part[QStringLiteral("repeat")].toString().toStdString();
    }
    return joined;
}

TEST(RecordTextTest, TheSharedTableOfTexts)
{
    QFile file(QStringLiteral(SENKI_RECORD_TEXTS));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << SENKI_RECORD_TEXTS;
    const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
    const std::map<QString, Reading> readings = {{QStringLiteral("record"), Reading::Record},
                                                 {QStringLiteral("not-a-record"), Reading::NotARecord},
                                                 {QStringLiteral("before-the-war"), Reading::BeforeTheWar},
                                                 {QStringLiteral("past-the-history"), Reading::PastTheHistory}};
    const QJsonArray cases = table[QStringLiteral("cases")].toArray();
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue& value : cases) {
        const QJsonObject c = value.toObject();
        const std::string text = tableText(c[QStringLiteral("text")]);
        const std::string shown = text.substr(0, 80);
        const RecordText read = readRecordText(text, table[QStringLiteral("last")].toInt());
        EXPECT_EQ(read.reading, readings.at(c[QStringLiteral("reading")].toString())) << shown;
        if (!c[QStringLiteral("record")].isNull())
            EXPECT_EQ(read.record, c[QStringLiteral("record")].toInteger()) << shown;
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
        {"1946/1", "1946/1 is not in the history: the history holds 1939/09/下旬"},
        {"1939/05/上旬", "1939/05/上旬 is before the war: the history holds 1939/09/下旬"},
        {"1940/02/中旬", "\"1940/02/中旬\" is neither a record number nor a half month"},
        {"1940/02/30", "\"1940/02/30\" is neither a record number nor a half month"},
    };
    for (const auto& f : failures) {
        const Result<std::int32_t> parsed = parseRecord(f.text, 143);
        ASSERT_FALSE(parsed) << f.text;
        EXPECT_NE(parsed.error().message.find(f.message), std::string::npos) << parsed.error().message;
    }
    // A text too long to be a date is named by its beginning.
    const Result<std::int32_t> tooLong = parseRecord("1940" + std::string(28000, ' ') + "/3", 143);
    ASSERT_FALSE(tooLong);
    EXPECT_EQ(tooLong.error().message.rfind("\"1940" + std::string(60, ' ') + "…\" is neither", 0), 0u);
}

}  // namespace
}  // namespace senki
