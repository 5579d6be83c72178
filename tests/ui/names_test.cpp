// The powers named in the window: from the legend, from a names file, kept
// in the file in use and with the save, and shown wherever an owner is.

#include "map/province_tables.h"
#include "support/save_files.h"
#include "ui/legend_panel.h"
#include "ui/owner_naming_dialog.h"
#include "window_fixture.h"

#include <QLineEdit>
#include <QLineSeries>

#include <fstream>

namespace senki {
namespace {

class NamesTest : public testing::WindowFixture {
protected:
    // Owner 8 holds the map but province 31, which owner 4 holds.
    std::string twoPowers()
    {
        HistoryRecord record;
        record.ownerCodes.fill(8);
        record.ownerCodes[31] = 4;
        const std::string path = dir.file("two.sav");
        testing::writeSave(path, {record, record});
        return path;
    }

    QStringList legend() const
    {
        QStringList rows;
        const auto* panel = window.findChild<LegendPanel*>();
        for (int row = 0; row < panel->count(); ++row)
            rows << panel->item(row)->text();
        return rows;
    }
    void nameFromLegend(std::uint8_t owner) { emit window.findChild<LegendPanel*>()->namingRequested(owner); }
    QRgb mapColourOf(int province) const
    {
        const SeedPoint seed = provinceSeed(province);
        return view()->picture().pixel(seed.x, seed.y) & 0xFFFFFF;
    }
};

// The name field counts characters as the names file does: a name of forty
// emoji (eighty UTF-16 units) is kept whole, and what is typed or pasted
// beyond forty is cut where it was put, never inside a pair.
TEST(OwnerNamingDialogTest, TheNameFieldHoldsFortyCharactersOfAnyKind)
{
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    OwnerNamingDialog dialog(nullptr, 21, {emoji.repeated(40).toStdString(), std::nullopt}, std::nullopt);
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("ownerName"));
    EXPECT_EQ(dialog.naming().name, emoji.repeated(40).toStdString());
    name->setCursorPosition(2);
    name->insert(QStringLiteral("ab"));
    EXPECT_EQ(dialog.naming().name, emoji.repeated(40).toStdString());

    name->clear();
    name->insert(emoji.repeated(41));
    EXPECT_EQ(dialog.naming().name, emoji.repeated(40).toStdString());
    name->setText(emoji.repeated(39));
    name->setCursorPosition(2);
    name->insert(QStringLiteral("a") + emoji + QStringLiteral("b"));
    EXPECT_EQ(dialog.naming().name, (emoji + QStringLiteral("a") + emoji.repeated(38)).toStdString());
    EXPECT_FALSE(namingProblem({}, 21, dialog.naming()));
}

TEST_F(NamesTest, AnOwnerNamedFromTheLegendIsShownEverywhereAndKeptWithTheSave)
{
    const std::string campaign = twoPowers();
    open(campaign);
    // The outline's colour is refused with the reason, and asked again.
    dialogs.namingAnswers = {{"北方連合", kBorderColour}, {"北方連合", 0x3a6ea5}};
    nameFromLegend(4);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("所有者 4 の色 #010101 は地図の境界線の色です"));
    EXPECT_EQ(dialogs.offeredNamings.size(), 2u);
    EXPECT_EQ(legend(), QStringList({"所有者 8: 77 州", "北方連合 (4): 1 州"}));
    EXPECT_EQ(mapColourOf(31), 0x3a6ea5u);
    hoverProvince(31);
    EXPECT_TRUE(status().startsWith(QStringLiteral("州 31 — 北方連合 (4) — "))) << status().toStdString();

    // Opened again, the campaign has its names.
    open(save(2));
    EXPECT_FALSE(legend().join(QLatin1Char('\n')).contains(QStringLiteral("北方連合"))) << "another campaign";
    open(campaign);
    EXPECT_EQ(legend(), QStringList({"所有者 8: 77 州", "北方連合 (4): 1 州"}));
    EXPECT_EQ(mapColourOf(31), 0x3a6ea5u);
}

TEST_F(NamesTest, ANamesFileIsUsedSavedIntoAndRefusedWithItsReason)
{
    open(twoPowers());
    const std::string names = dir.file("names.json");
    std::ofstream(names) << R"({"senki": "names", "version": 1, "owners": {"8": {"name": "Northland"}},
 "values": ["工業力"]})";
    dialogs.fileAnswers.push_back(QString::fromStdString(names));
    action("openNamesAction")->trigger();
    EXPECT_EQ(legend().first(), QStringLiteral("Northland (8): 77 州"));
    EXPECT_EQ(chart()->series(0)->name(), QStringLiteral("工業力"));

    // A name given in the legend goes into the file in use.
    dialogs.namingAnswers = {{"<b>South</b>", std::nullopt}};
    nameFromLegend(4);
    const OwnerNames written = loadOwnerNames(names).value();
    EXPECT_EQ(written.owners.at(4).name, "<b>South</b>");
    EXPECT_EQ(written.owners.at(8).name, "Northland");
    EXPECT_EQ(legend().last(), QStringLiteral("<b>South</b> (4): 1 州")) << "markup shown as it is written";

    // A file that is refused changes nothing.
    const std::string bad = dir.file("bad.json");
    std::ofstream(bad) << "{\"senki\": \"names\", \"version\": 1,\n \"owners\": {\"4\": {\"colour\": \"#326598\"}}}";
    dialogs.fileAnswers.push_back(QString::fromStdString(bad));
    action("openNamesAction")->trigger();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(
        boxes()[0].text.endsWith(QStringLiteral("2 行目: 所有者 4 の色 #326598 は所有者 8 がすでに地図で使っています")))
        << boxes()[0].text.toStdString();
    EXPECT_EQ(legend().first(), QStringLiteral("Northland (8): 77 州"));

    // Saved under another name, which becomes the file in use.
    const std::string copy = dir.file("copy.json");
    dialogs.fileAnswers.push_back(QString::fromStdString(copy));
    action("saveNamesAction")->trigger();
    EXPECT_EQ(loadOwnerNames(copy).value(), window.look().names());
    EXPECT_EQ(status(), QStringLiteral("copy.json を書き出しました (%1 バイト)").arg(std::filesystem::file_size(copy)))
        << "a file below a kilobyte is told in bytes";
}

// senki --names FILE SAVE: the file is given before the save is open.
// Neither the names file saved nor a naming ever writes over the open save,
// and no export writes over the names file in use: each is told so.
TEST_F(NamesTest, NothingTheWindowWritesReplacesTheSaveOrTheNamesFile)
{
    const std::string campaign = twoPowers();
    open(campaign);
    const std::string saveBytes = testing::fileBytes(campaign);
    dialogs.fileAnswers.push_back(QString::fromStdString(campaign));
    action("saveNamesAction")->trigger();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.contains(QStringLiteral("開いているセーブデータです")))
        << boxes()[0].text.toStdString();
    dialogs.namingAnswers = {{"北方連合", std::nullopt}};
    nameFromLegend(4);
    EXPECT_TRUE(testing::fileBytes(campaign) == saveBytes) << "the save is as it was";

    const std::string names = dir.file("names.json");
    dialogs.fileAnswers.push_back(QString::fromStdString(names));
    action("saveNamesAction")->trigger();
    EXPECT_EQ(dialogs.offeredNames.back(), QString::fromStdString(dir.file("two-names.json")))
        << "beside the save, named after it";
    const std::string namesBytes = testing::fileBytes(names);
    ASSERT_NE(namesBytes.find("北方連合"), std::string::npos);
    dialogs.messages.clear();
    dialogs.fileAnswers.push_back(QString::fromStdString(names));
    action("saveMapAction")->trigger();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.contains(QStringLiteral("使用中の名前ファイルです"))) << boxes()[0].text.toStdString();
    EXPECT_TRUE(testing::fileBytes(names) == namesBytes) << "the names file is as it was";
}

TEST_F(NamesTest, ANamesFileGivenBeforeTheSaveIsUsedWithIt)
{
    const std::string names = dir.file("given.json");
    std::ofstream(names) << R"({"senki": "names", "version": 1, "owners": {"8": {"name": "Northland"}}})";
    window.useNamesFile(QString::fromStdString(names));
    open(twoPowers());
    EXPECT_EQ(legend().first(), QStringLiteral("Northland (8): 77 州"));
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace senki
