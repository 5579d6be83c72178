// The events found in small wars, from the table of cases that the page's
// chronicle is held to as well, and the time of a long war's chronicle.

#include "chronicle/chronicle_text.h"
#include "history/history_record.h"
#include "support/shared_table.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace senki {
namespace {

// The history of a case: record 0 from `start`, then one record per change.
HistoryStore warOf(const QJsonObject& c)
{
    // Record 0 sets every owner code to `all`, then the `provinces` object overrides single codes
    // by numeric key; e.g. all 8 with {"28": 5} makes province 28 owner 5 and the rest 8.
    const QJsonObject start = c[QStringLiteral("start")].toObject();
    HistoryRecord record;
    record.ownerCodes.fill(std::uint8_t(start[QStringLiteral("all")].toInt()));
    const QJsonObject own = start[QStringLiteral("provinces")].toObject();
    for (auto at = own.begin(); at != own.end(); ++at)
        record.ownerCodes[std::size_t(at.key().toInt())] = std::uint8_t(at.value().toInt());
    std::vector<std::uint8_t> area(kRecordSize);
    encodeRecord(record, area.data());
    // Each change starts from the previous record and sets only the provinces it names, so
    // ownership carries forward from record to record.
    for (const QJsonValue& change : c[QStringLiteral("changes")].toArray()) {
        const QJsonObject changed = change.toObject();
        for (auto at = changed.begin(); at != changed.end(); ++at)
            record.ownerCodes[std::size_t(at.key().toInt())] = std::uint8_t(at.value().toInt());
        area.resize(area.size() + kRecordSize);
        // The pointer is taken after resize because growing the vector may move its bytes; the new
        // record goes into the last kRecordSize slot.
        encodeRecord(record, area.data() + area.size() - kRecordSize);
    }
    HistoryStore history;
    history.replace(std::move(area));
    return history;
}

TEST(WarEventsTest, TheSharedTableOfWars)
{
    const QJsonArray cases = testing::sharedCases(SENKI_CHRONICLE_CASES);
    for (const QJsonValue& value : cases) {
        const QJsonObject c = value.toObject();
        SCOPED_TRACE(c[QStringLiteral("name")].toString().toStdString());
        // The case's owners are wrapped in a names document and read back through readOwnerNames,
        // so the names pass through the same reader a names file does.
        const QByteArray namesFile =
            QJsonDocument(QJsonObject{{QStringLiteral("senki"), QStringLiteral("names")},
                                      {QStringLiteral("version"), 1},
                                      {QStringLiteral("owners"), c[QStringLiteral("names")][QStringLiteral("owners")]}})
                .toJson();
        const OwnerLook look(c.contains(QStringLiteral("names")) ? readOwnerNames(namesFile.toStdString()).value()
                                                                 : OwnerNames());
        const std::string json = warEventsJson(findWarEvents(warOf(c)), look);
        const QJsonArray expected = c[QStringLiteral("events")].toArray();
        // Compared as parsed arrays, so only the values count, not the spacing of the written
        // text.
        EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(json)).array(), expected) << json;
    }
}

// senki-export chronicle --json writes the events as they are told: the
// pieces make the text one writer made before, byte for byte, and a write
// that fails ends them.
TEST(WarEventsTest, TheJsonWrittenAPieceAtATime)
{
    HistoryRecord record;
    // Every code starts at 8; each following record hands one more province, 28 to 32, to owner 5,
    // giving records 0 to 5.
    record.ownerCodes.fill(8);
    std::vector<std::uint8_t> area(kRecordSize);
    encodeRecord(record, area.data());
    for (const int province : {28, 29, 30, 31, 32}) {
        record.ownerCodes[std::size_t(province)] = 5;
        area.resize(area.size() + kRecordSize);
        encodeRecord(record, area.data() + area.size() - kRecordSize);
    }
    HistoryStore history;
    history.replace(std::move(area));
    const std::vector<WarEvent> events = findWarEvents(history);
    std::vector<std::string> pieces;
    // The sink keeps every piece and returns true so the writer goes on.
    writeWarEventsJson(events, OwnerLook(), [&](std::string_view piece) {
        pieces.emplace_back(piece);
        return true;
    });
    std::string whole;
    for (const std::string& piece : pieces)
        whole += piece;
    EXPECT_EQ(whole, warEventsJson(events, OwnerLook()));
    // Records 1 to 5 each take one province, so there is one offensive from 1 to 5 of five
    // provinces with none retaken, then a peak at record 5; with no names an owner is told as 所有者
    // and its code.
    EXPECT_EQ(whole, "[{\"kind\": \"offensive\", \"from\": 1, \"to\": 5, \"owner\": 5, \"from_owner\": 8, "
                     "\"provinces\": [28, 29, 30, 31, 32], \"retaken\": 0, "
                     "\"text\": \"1939/10/上旬–12/上旬 所有者 5 が 所有者 8 から 5 州を奪う\"}, "
                     "{\"kind\": \"peak\", \"from\": 5, \"to\": 5, \"owner\": 5, \"provinces\": [28, 29, 30, 31, 32], "
                     "\"text\": \"1939/12/上旬 所有者 5 が最大の 5 州に達する\"}]");
    // Two events give 2 brackets + 2 events + 1 separator = 5 pieces.
    EXPECT_EQ(pieces.size(), 5u) << "the brackets, the events and the separator apart";

    int writes = 0;
    // The sink fails on its first call (1 < 1 is false), so a writer that stops at once leaves the
    // count at 1.
    writeWarEventsJson(events, OwnerLook(), [&](std::string_view) { return ++writes < 1; });
    EXPECT_EQ(writes, 1) << "nothing more after a failed write";
}

}  // namespace
}  // namespace senki
