// Names files as players write them, from the table of cases that the
// page's reader is held to as well: the names each gives or the refusal,
// word for word, and the file written of the names read.

#include "map/owner_names.h"
#include "support/shared_table.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace senki {
namespace {

std::string joinedLines(const QJsonValue& lines)
{
    QStringList joined;
    for (const QJsonValue& line : lines.toArray())
        joined << line.toString();
    return joined.join(QLatin1Char('\n')).toStdString();
}

// The names as the table writes them: owners by code, each with its name
// and its colour, and the values.
QJsonObject asTable(const OwnerNames& names)
{
    QJsonObject owners;
    for (const auto& [owner, naming] : names.owners) {
        QJsonObject entry;
        if (!naming.name.empty())
            entry.insert(QStringLiteral("name"), QString::fromStdString(naming.name));
        if (naming.colour)
            entry.insert(QStringLiteral("colour"), QString::fromStdString(colourText(*naming.colour)));
        owners.insert(QString::number(owner), entry);
    }
    QJsonArray values;
    for (const std::string& value : names.values)
        values << QString::fromStdString(value);
    return {{QStringLiteral("owners"), owners}, {QStringLiteral("values"), values}};
}

TEST(OwnerNamesTest, TheSharedTableOfNamesFiles)
{
    const QJsonArray cases = testing::sharedCases(SENKI_NAMES_CASES);
    for (const QJsonValue& value : cases) {
        const QJsonObject c = value.toObject();
        SCOPED_TRACE(c[QStringLiteral("name")].toString().toStdString());
        const Result<OwnerNames> read = readOwnerNames(joinedLines(c[QStringLiteral("text")]));
        if (c.contains(QStringLiteral("refused"))) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().message, c[QStringLiteral("refused")].toString().toStdString());
            continue;
        }
        ASSERT_TRUE(read) << read.error().message;
        EXPECT_EQ(asTable(*read), c[QStringLiteral("names")].toObject());
        if (c.contains(QStringLiteral("written"))) {
            EXPECT_EQ(writeOwnerNames(*read), joinedLines(c[QStringLiteral("written")]));
            EXPECT_EQ(readOwnerNames(writeOwnerNames(*read)).value(), *read) << "what is written reads back";
        }
    }
}

TEST(OwnerNamesTest, AFileOfTensOfThousandsOfKeysIsRefusedAtTheFirstWrongOneByItsLine)
{
    std::string file = R"({"senki": "names", "version": 1, "owners": {)";
    for (int code = 0; code < 41664; ++code)
        file += (code == 0 ? "\n\"" : ",\n\"") + std::to_string(code) + R"(": {"name": "N"})";
    file += "}}";
    const Result<OwnerNames> read = readOwnerNames(file);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().message, "258 行目: \"256\" は所有者の番号 (0〜255) ではありません");
}

TEST(OwnerNamesTest, AColourChosenInTheWindowKeepsTheRules)
{
    OwnerNames names;
    names.owners[3] = {"北方連合", 0x123456};
    EXPECT_FALSE(namingProblem(names, 21, {"Northland", 0x3a6ea5}));
    EXPECT_FALSE(namingProblem(names, 3, {"北方連合", 0x654321})) << "its own colour changed";
    EXPECT_EQ(namingProblem(names, 21, {"", 0x123456}).value_or(""),
              "所有者 21 の色 #123456 は所有者 3 がすでに地図で使っています");
    // Too long, a bidi control, and bytes that are no UTF-8.
    for (const std::string name : {std::string(41, 'a'), std::string("North\u202Eland"), std::string("\xff")})
        EXPECT_EQ(namingProblem(names, 21, {name, std::nullopt}).value_or(""),
                  "所有者 21 の名前は 1〜40 文字の、改行などを含まない文字列にしてください");
    EXPECT_EQ(names.palette()[3], 0x123456u);
    EXPECT_EQ(names.palette()[4], kOwnerPalette[4]);
}

TEST(OwnerNamesTest, BytesThatAreNoUtf8AreRefusedAtTheirLine)
{
    const std::string head = "{\"senki\": \"names\", \"version\": 1,\n \"owners\": {\n";
    for (const std::string name : {"a\xff", "\xed\xa0\x80" /* a surrogate */, "\xc0\xaf" /* overlong */}) {
        const Result<OwnerNames> read = readOwnerNames(head + "\"3\": {\"name\": \"" + name + "\"}}}");
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().message, "3 行目: JSON として読めません");
    }
}

}  // namespace
}  // namespace senki
