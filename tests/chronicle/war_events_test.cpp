// The events found in small wars, from the table of cases that the page's
// chronicle is held to as well, and the time of a long war's chronicle.

#include "chronicle/chronicle_text.h"
#include "history/history_record.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace senki {
namespace {

// The history of a case: record 0 from `start`, then one record per change.
HistoryStore warOf(const QJsonObject& c)
{
    const QJsonObject start = c[QStringLiteral("start")].toObject();
    HistoryRecord record;
    record.ownerCodes.fill(std::uint8_t(start[QStringLiteral("all")].toInt()));
    const QJsonObject own = start[QStringLiteral("provinces")].toObject();
    for (auto at = own.begin(); at != own.end(); ++at)
        record.ownerCodes[std::size_t(at.key().toInt())] = std::uint8_t(at.value().toInt());
    std::vector<std::uint8_t> area(kRecordSize);
    encodeRecord(record, area.data());
    for (const QJsonValue& change : c[QStringLiteral("changes")].toArray()) {
        const QJsonObject changed = change.toObject();
        for (auto at = changed.begin(); at != changed.end(); ++at)
            record.ownerCodes[std::size_t(at.key().toInt())] = std::uint8_t(at.value().toInt());
        area.resize(area.size() + kRecordSize);
        encodeRecord(record, area.data() + area.size() - kRecordSize);
    }
    HistoryStore history;
    history.replace(std::move(area));
    return history;
}

TEST(WarEventsTest, TheSharedTableOfWars)
{
    QFile file(QStringLiteral(SENKI_CHRONICLE_CASES));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << SENKI_CHRONICLE_CASES;
    const QJsonArray cases = QJsonDocument::fromJson(file.readAll()).object()[QStringLiteral("cases")].toArray();
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue& value : cases) {
        const QJsonObject c = value.toObject();
        SCOPED_TRACE(c[QStringLiteral("name")].toString().toStdString());
        const QByteArray namesFile =
            QJsonDocument(QJsonObject{{QStringLiteral("senki"), QStringLiteral("names")},
                                      {QStringLiteral("version"), 1},
                                      {QStringLiteral("owners"), c[QStringLiteral("names")][QStringLiteral("owners")]}})
                .toJson();
        const OwnerLook look(c.contains(QStringLiteral("names")) ? readOwnerNames(namesFile).value() : OwnerNames());
        const std::string json = warEventsJson(findWarEvents(warOf(c)), look);
        const QJsonArray expected = c[QStringLiteral("events")].toArray();
        EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(json)).array(), expected) << json;
    }
}

}  // namespace
}  // namespace senki
