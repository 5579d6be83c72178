// What the window remembers between runs: where its file dialogs start, the
// saves opened last, and its size and view.

#include "ui/app_settings.h"
#include "window_fixture.h"

#include <QCoreApplication>
#include <QDir>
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

    // Nothing remembered: the window as it always opened.
    QSettings().clear();
    MainWindow first(dialogs, loadBaseMap().value());
    first.restoreLayout();
    EXPECT_EQ(first.pos(), QPoint(197, 122));
    EXPECT_TRUE(first.findChild<QAction*>(QStringLiteral("mapViewAction"))->isChecked());
}

}  // namespace
}  // namespace senki
