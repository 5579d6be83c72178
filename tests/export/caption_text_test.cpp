// A caption too long for its line gives way in its names first, from the
// table of cases that the page's captions are held to as well.

#include "export/caption_text.h"
#include "support/shared_table.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace senki {
namespace {

// Maps a kind's name from the table to the enum by comparing it with warEventKindName of each of
// the five kinds listed. A name matching none records a test failure but still returns Peak, so
// the case goes on running.
WarEventKind kindOf(const QString& name)
{
    for (const WarEventKind kind : {WarEventKind::Offensive, WarEventKind::Fall, WarEventKind::Return,
                                    WarEventKind::Peak, WarEventKind::TurningPoint})
        if (name == QString::fromUtf8(warEventKindName(kind)))
            return kind;
    ADD_FAILURE() << name.toStdString();
    return WarEventKind::Peak;
}

TEST(CaptionTextTest, TheSharedTableOfCaptionsThatGiveWay)
{
    // Each case holds an event, owner names keyed by code, a character budget and the text the
    // caption must come out as.
    const QJsonArray cases = testing::sharedCases(SENKI_CAPTION_FIT);
    for (const QJsonValue& value : cases) {
        const QJsonObject c = value.toObject();
        SCOPED_TRACE(c[QStringLiteral("label")].toString().toStdString());
        const QJsonObject e = c[QStringLiteral("event")].toObject();
        // The aggregate is filled in member order. fromOwner starts empty and provinces starts as
        // an empty list, and both are filled in below from the case.
        WarEvent event{kindOf(e[QStringLiteral("kind")].toString()),
                       e[QStringLiteral("from")].toInt(),
                       e[QStringLiteral("to")].toInt(),
                       std::uint8_t(e[QStringLiteral("owner")].toInt()),
                       std::nullopt,
                       {},
                       e[QStringLiteral("count")].toInt()};
        // A null fromOwner in the table leaves the event without one.
        if (!e[QStringLiteral("fromOwner")].isNull())
            event.fromOwner = std::uint8_t(e[QStringLiteral("fromOwner")].toInt());
        for (const QJsonValue province : e[QStringLiteral("provinces")].toArray())
            event.provinces.push_back(province.toInt());
        OwnerNames names;
        const QJsonObject given = c[QStringLiteral("names")].toObject();
        // The table's keys are owner codes written as decimal strings. Each name is given no
        // second value (nullopt).
        for (auto name = given.begin(); name != given.end(); ++name)
            names.owners[std::uint8_t(name.key().toInt())] =
                OwnerNaming{name.value().toString().toStdString(), std::nullopt};
        // The fit test counts code points through toUcs4, so a character outside the Basic
        // Multilingual Plane counts once, not as its two UTF-16 units.
        const qsizetype characters = c[QStringLiteral("characters")].toInt();
        // fittedEventText calls the predicate on candidate lines. The result must equal the
        // table's text exactly, whatever it shortened to fit.
        const QString told = fittedEventText(event, OwnerLook(names),
                                             [&](const QString& line) { return line.toUcs4().size() <= characters; });
        EXPECT_EQ(told, c[QStringLiteral("text")].toString());
    }
}

}  // namespace
}  // namespace senki
