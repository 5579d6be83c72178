// What the window remembers between runs: where its file dialogs start, the
// saves opened last, the record each showed last, and its size and view.

#include "history/calendar.h"
#include "ui/app_settings.h"
#include "window_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QSettings>

#include <filesystem>

namespace senki {
namespace {

class RememberedSettingsTest : public testing::WindowFixture {
protected:
    void SetUp() override
    {
        QSettings().clear();
        // A home of the test's own, with a documents folder in it.
        savedHome_ = qgetenv("HOME");
        std::filesystem::create_directories(home() + "/Documents");
        qputenv("HOME", QByteArray::fromStdString(home()));
    }
    void TearDown() override
    {
        qputenv("HOME", savedHome_);
        QSettings().clear();
    }

    std::string home() const { return dir.file("home"); }
    QString startedIn() const { return dialogs.fileSettings.back().initialDir; }
    // The entries of File > "最近使ったファイル" as the menu shows them when opened.
    QStringList recentEntries()
    {
        QMenu* recent = menu("recentFilesMenu");
        emit recent->aboutToShow();
        QStringList entries;
        for (QAction* item : recent->actions())
            entries << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return entries;
    }
    void openRecent(int entry)
    {
        QMenu* recent = menu("recentFilesMenu");
        emit recent->aboutToShow();
        recent->actions().at(entry)->trigger();
        EXPECT_TRUE(savesRead());
    }

private:
    QByteArray savedHome_;
};

TEST_F(RememberedSettingsTest, DialogsStartInTheDocumentsFolderThenWhereTheUserLastWent)
{
    const QString documents = testing::utf8(home() + "/Documents");
    action("openAction")->trigger();
    EXPECT_EQ(startedIn(), documents);

    std::filesystem::create_directories(dir.file("saves"));
    std::filesystem::create_directories(dir.file("exports"));
    const std::string war = dir.file("saves/war.sav");
    std::filesystem::rename(save(3), war);
    open(war);
    EXPECT_EQ(startedIn(), documents);
    action("openAction")->trigger();
    EXPECT_EQ(startedIn(), testing::utf8(dir.file("saves")));

    dialogs.fileAnswers.push_back(testing::utf8(dir.file("exports/map.bmp")));
    action("saveMapAction")->trigger();
    EXPECT_EQ(startedIn(), documents) << "exports have their own folder";
    ASSERT_TRUE(boxes().empty());
    dialogs.warPageAnswer = [](const WarPageOptions& previous) { return std::optional(previous); };
    action("warPageAction")->trigger();
    EXPECT_EQ(startedIn(), testing::utf8(dir.file("exports")));

    // A folder that has gone, then a home without documents.
    std::filesystem::remove_all(dir.file("saves"));
    action("openAction")->trigger();
    EXPECT_EQ(startedIn(), documents);
    std::filesystem::remove_all(home() + "/Documents");
    action("openAction")->trigger();
    EXPECT_EQ(startedIn(), testing::utf8(home()));
    for (const FileDialogSettings& settings : dialogs.fileSettings)
        EXPECT_NE(settings.initialDir, QCoreApplication::applicationDirPath());
}

TEST_F(RememberedSettingsTest, RecentFilesHoldTheLastEightSavesLatestFirst)
{
    EXPECT_EQ(recentEntries(), QStringList{"(なし)"});
    std::vector<std::string> saves;
    for (int i = 0; i < 9; ++i) {
        saves.push_back(save(2, std::uint64_t(i + 1)));
        open(saves.back());
    }
    open(saves[3]);
    const QString folder = QDir::toNativeSeparators(testing::utf8(dir.path().string()));
    auto entry = [&](int number, int save) {
        return QStringLiteral("&%1 war%2.sav  (%3)").arg(number).arg(save + 1).arg(folder);
    };
    EXPECT_EQ(recentEntries(), QStringList({entry(1, 3), entry(2, 8), entry(3, 7), entry(4, 6), entry(5, 5),
                                            entry(6, 4), entry(7, 2), entry(8, 1), "-", "一覧を消去"}));

    openRecent(6);  // war3.sav
    EXPECT_EQ(window.history().readRecord(0).ownerCodes, savegen::syntheticWar(2, 3)[0].ownerCodes);
    EXPECT_EQ(recentEntries().front(), entry(1, 2));

    // A save that has gone gets the error box and leaves the list.
    std::filesystem::remove(saves[8]);
    openRecent(2);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].kind, MessageKind::Error);
    EXPECT_FALSE(recentEntries().join('\n').contains("war9.sav"));

    openRecent(int(recentEntries().size()) - 1);  // 一覧を消去
    EXPECT_EQ(recentEntries(), QStringList{"(なし)"});
}

TEST_F(RememberedSettingsTest, TheNextWindowOpensWithTheSizeAndViewOfTheLast)
{
    window.show();
    window.resize(900, 640);
    action("holdingsViewAction")->trigger();
    action("highlightChangesAction")->setChecked(true);
    window.close();

    MainWindow next(dialogs, loadBaseMap().value());
    next.restoreLayout();
    next.show();
    EXPECT_EQ(next.size(), QSize(900, 640));
    EXPECT_TRUE(next.findChild<QAction*>(QStringLiteral("holdingsViewAction"))->isChecked());
    EXPECT_TRUE(next.findChild<QAction*>(QStringLiteral("highlightChangesAction"))->isChecked());
    EXPECT_FALSE(next.findChild<QWidget*>(QStringLiteral("mapView"))->isVisible());

    // Nothing remembered: the window as it first opens.
    QSettings().clear();
    MainWindow first(dialogs, loadBaseMap().value());
    const QSize firstSize = first.size();
    first.restoreLayout();
    EXPECT_EQ(first.size(), firstSize);
    EXPECT_TRUE(first.findChild<QAction*>(QStringLiteral("mapViewAction"))->isChecked());
}

// A save opened again offers the record it showed last, in the status bar,
// until another record is shown; one that never left its first record, or
// whose record is past its history now, offers nothing.
TEST_F(RememberedSettingsTest, ASaveOpenedAgainOffersTheRecordItShowedLast)
{
    window.show();
    const std::string first = save(40, 1);
    const std::string second = save(12, 2);
    auto* offer = window.findChild<QPushButton*>(QStringLiteral("lastShownButton"));
    open(first);
    EXPECT_FALSE(offer->isVisibleTo(&window)) << "never shown before";
    slider()->setValue(30);
    open(second);  // the first is remembered at 30 as another is opened
    EXPECT_FALSE(offer->isVisibleTo(&window));

    open(first);
    EXPECT_EQ(slider()->value(), 0) << "the save opens at its first record";
    const QString date = testing::utf8(recordDateText(30));
    EXPECT_TRUE(offer->isVisibleTo(&window));
    EXPECT_EQ(offer->text(), QStringLiteral("前回の続き（%1）").arg(date));
    EXPECT_EQ(status(), QStringLiteral("前回は %1 を表示していました。").arg(date));
    open(second);  // the offer not taken: still the record to offer next time
    open(first);
    offer->click();
    EXPECT_EQ(slider()->value(), 30);
    EXPECT_FALSE(offer->isVisibleTo(&window)) << "the offer has had its answer";

    slider()->setValue(35);
    window.close();  // remembered as the window closes
    EXPECT_EQ(rememberedRecord(QString::fromStdString(first)), 35);
    EXPECT_EQ(rememberedRecord(QString::fromStdString(second)), 0);

    // The history is shorter now: record 35 is not there to offer.
    std::filesystem::copy_file(second, first, std::filesystem::copy_options::overwrite_existing);
    MainWindow next(dialogs, loadBaseMap().value());
    dialogs.fileAnswers.push_back(QString::fromStdString(first));
    next.findChild<QAction*>(QStringLiteral("openAction"))->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&next] { return !next.readingSave(); }, 60000));
    EXPECT_FALSE(next.findChild<QPushButton*>(QStringLiteral("lastShownButton"))->isVisibleTo(&next));
}

TEST_F(RememberedSettingsTest, TheRecordsOfTheLastFiftySavesShownAreKept)
{
    for (int save = 0; save <= kRememberedSaves; ++save)
        rememberRecord(QStringLiteral("/saves/%1.sav").arg(save), save);
    rememberRecord(QStringLiteral("/saves/1.sav"), 7);  // shown again: the latest
    EXPECT_EQ(rememberedRecord(QStringLiteral("/saves/0.sav")), std::nullopt) << "the one shown longest ago";
    EXPECT_EQ(rememberedRecord(QStringLiteral("/saves/1.sav")), 7);
    EXPECT_EQ(rememberedRecord(QStringLiteral("/saves/2.sav")), 2);
    EXPECT_EQ(rememberedRecord(QStringLiteral("/saves/50.sav")), 50);
}

}  // namespace
}  // namespace senki
