/*
 * Tests the main window from outside through WindowFixture. Each test writes synthetic saves with
 * a given record count and seed, opens them through scripted dialog answers, and checks the
 * slider, caption, message boxes and painted map. Saves are read on a worker thread, so
 * `savesRead()` waits before checking a result that depends on a reload, a drop or a second open.
 * Auto-play is driven either by calling `playNextRecord()` as one timer tick or by running the
 * event loop against the real timer.
 */
#include "history/calendar.h"
#include "history/history_loader.h"
#include "map/base_map.h"
#include "support/reference_fill.h"
#include "window_fixture.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QUrl>

#include <cstdlib>

namespace senki {
namespace {

using testing::utf8;

// Adds helpers that rebuild the expected picture of a record and read the slider as the history
// position.
class MainWindowTest : public testing::WindowFixture {
protected:
    // The map that record `index` of the war numbered `seed` (with `records`
    // records) must show, painted independently of the window.
    QImage expectedMap(int records, std::uint64_t seed, int index) const
    {
        // Rebuilding the war from the same count and seed that `save()` was given lets the
        // comparison stand for the file's contents without reading the file back.
        const auto war = savegen::syntheticWar(records, seed);
        // Paints the base map with that record's owner codes only, so a mismatch points at the
        // window's own painting or loading.
        return testing::referencePaint(window.maps().baseMap(), war[std::size_t(index)].ownerCodes);
    }
    // The slider value is the index of the record shown, from 0 to the last index.
    int position() const { return slider()->value(); }
    int maximum() const { return slider()->maximum(); }
};

// Checks the state after construction, before any save is opened: the caption, the geometry, the
// menus, the shortcuts and the player settings.
TEST_F(MainWindowTest, StartsWithItsDesign)
{
    window.show();
    EXPECT_EQ(caption(), QString::fromUtf8("トルメリア 戦記"));
    // Most of the screen, in its middle, the map fitted to its view and
    // larger than its own size.
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window.geometry()));
    // For example, on a 1920 by 1080 work area the window must be wider than 1440 and taller than
    // 810.
    EXPECT_GT(window.width(), screen.width() * 3 / 4);
    EXPECT_GT(window.height(), screen.height() * 3 / 4);
    // A tolerance of one pixel allows for rounding when the free space on each side is odd.
    EXPECT_LE(std::abs(window.geometry().center().x() - screen.center().x()), 1);
    EXPECT_TRUE(action("fitZoomAction")->isChecked());
    // With fit-to-view checked, the map is scaled up to fill a view larger than the map itself.
    EXPECT_GT(view()->zoom(), 1.0);
    EXPECT_GT(window.maximumSize().width(), window.minimumSize().width()) << "the window can be resized";
    EXPECT_EQ(view()->picture(), loadBaseMap().value());
    EXPECT_EQ(position(), 0);
    // Before a load the slider still has a range of 0 to 10, and no history exists behind it.
    EXPECT_EQ(maximum(), 10);
    EXPECT_EQ(slider()->pageStep(), 1);
    EXPECT_EQ(playTimer()->interval(), 500);
    EXPECT_FALSE(playTimer()->isActive());
    EXPECT_FALSE(window.history().loaded());
    // Keyboard focus on the slider lets the arrow and page keys step through records without a
    // click.
    EXPECT_EQ(window.focusWidget(), slider()) << "the keys move through the war at once";

    // The menu bar: four menus and the auto-play command itself.
    QStringList bar;
    for (QAction* entry : window.menuBar()->actions())
        bar << entry->text();
    EXPECT_EQ(bar, QStringList({"ファイル", "表示", "移動", "速度", "自動"}));
    // Auto-play is a plain command on the menu bar, with no submenu under it.
    EXPECT_EQ(action("autoPlayAction")->menu(), nullptr);
    auto items = [this](const char* name) {
        QStringList captions;
        for (QAction* item : menu(name)->actions())
            captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return captions;
    };
    EXPECT_EQ(items("fileMenu"),
              QStringList({"開く", "最近使ったファイル", "今のマップを保存", "ムービーで保存", "共有用に書き出す...",
                           "HTMLで書き出す...", "-", "名前ファイルを開く...", "名前ファイルを保存...", "-", "終了"}));
    EXPECT_EQ(items("viewMenu"), QStringList({"マップ", "表", "マップ+表", "勢力", "-", "変化を強調", "前線を強調", "-",
                                              "画面に合わせる", "等倍", "2 倍", "3 倍"}));
    EXPECT_TRUE(action("mapViewAction")->isChecked());
    EXPECT_FALSE(action("chartViewAction")->isChecked() || action("mapAndChartViewAction")->isChecked());
    // The items the window always had keep no shortcut; none has a mnemonic or is disabled.
    for (const char* name : {"openAction", "saveMapAction", "saveMovieAction", "exitAction", "autoPlayAction",
                             "mapViewAction", "chartViewAction", "mapAndChartViewAction"}) {
        const QAction* item = action(name);
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
        EXPECT_TRUE(item->shortcut().isEmpty()) << item->text().toStdString();
        // An '&' in a caption would define a mnemonic, so its absence means none is defined.
        EXPECT_FALSE(item->text().contains('&')) << item->text().toStdString();
    }
    // The newer commands, with the key sequence each must show in Qt's portable text form.
    const std::pair<const char*, const char*> keys[] = {
        {"nextChangeAction", "Ctrl+Right"},
        {"previousChangeAction", "Ctrl+Left"},
        {"goToRecordAction", "Ctrl+G"},
        {"compareAction", "Ctrl+D"},
        {"playPauseAction", "Space"},
        {"slowerAction", "["},
        {"fasterAction", "]"},
        {"fitZoomAction", "Ctrl+0"},
        {"zoom1Action", "Ctrl+1"},
        {"zoom2Action", "Ctrl+2"},
        {"zoom3Action", "Ctrl+3"},
    };
    for (const auto& [name, key] : keys)
        EXPECT_EQ(action(name)->shortcut().toString(), QString::fromLatin1(key)) << name;
}

// With no history loaded, moving the slider and toggling auto-play twice must leave the caption,
// the picture and the timer untouched and raise no box.
TEST_F(MainWindowTest, BeforeAnyLoadTheSliderAndAutoPlayShowNothing)
{
    slider()->setValue(7);
    EXPECT_EQ(position(), 7);
    action("autoPlayAction")->trigger();
    action("autoPlayAction")->trigger();
    EXPECT_EQ(caption(), QString::fromUtf8("トルメリア 戦記"));
    EXPECT_EQ(view()->picture(), loadBaseMap().value());
    EXPECT_EQ(action("autoPlayAction")->text(), QString::fromUtf8("自動"));
    EXPECT_FALSE(playTimer()->isActive());
    EXPECT_FALSE(window.autoPlaying());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MainWindowTest, OpeningASaveShowsItsFirstRecord)
{
    const std::string path = save(144, 5);
    // The slider is moved before the open so that the test can show the open resets it to 0.
    slider()->setValue(6);
    open(path);
    ASSERT_TRUE(boxes().empty()) << boxes().front().text.toStdString();
    EXPECT_EQ(dialogs.fileSettings.back().filter, QString::fromUtf8("ノルテム(トルメリア1.01以降) (*.sav)"));
    EXPECT_EQ(dialogs.fileSettings.back().defaultSuffix, "sav");
    EXPECT_EQ(caption(), QString::fromUtf8("トルメリア 戦記 1939/09/下旬"));
    EXPECT_EQ(position(), 0);
    // The maximum is the record count minus one: 144 records give 143.
    EXPECT_EQ(maximum(), 143);
    EXPECT_TRUE(testing::sameColours(view()->picture(), expectedMap(144, 5, 0)));
    // The picture is 375 rows high, one more row than the view displays.
    EXPECT_EQ(view()->picture().height(), 375) << "the picture keeps the row the view does not show";

    slider()->setValue(1);
    EXPECT_EQ(caption(), QString::fromUtf8("トルメリア 戦記 1939/10/上旬"));
    slider()->setValue(40);
    EXPECT_EQ(caption(), utf8(recordCaption(40)));
    EXPECT_TRUE(testing::sameColours(view()->picture(), expectedMap(144, 5, 40)));
    // Different buffers mean a later change to the work map cannot alter the picture the view
    // already shows.
    EXPECT_NE(view()->picture().constBits(), window.maps().workMap().constBits())
        << "the view holds its own copy of WorkMap";

    // The dialog offers the last name again; a second file shows its record 0.
    open(save(60, 9));
    // The file dialog for the second open was offered the path chosen the first time.
    EXPECT_EQ(dialogs.offeredNames.back(), utf8(path));
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(maximum(), 59);
    EXPECT_TRUE(testing::sameColours(view()->picture(), expectedMap(60, 9, 0)));
}

// Saves are read on a worker thread: the save opened last is the one shown,
// and the game's last write is read however the reads fall.
TEST_F(MainWindowTest, TheLastSaveOpenedAndTheLastWriteAreWhatIsShown)
{
    const std::string first = save(144, 5);
    const std::string second = save(60, 9);
    window.openFile(utf8(first));
    // `openFile` returns while the read is still under way, which is why the second open below can
    // overlap it.
    EXPECT_TRUE(window.readingSave());
    // Opening again during a read must leave the later save on screen, whichever read finishes
    // first.
    window.openFile(utf8(second));
    ASSERT_TRUE(savesRead());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(maximum(), 59);
    EXPECT_TRUE(testing::sameColours(view()->picture(), expectedMap(60, 9, 0)));

    // The first reload may still be reading when the file is overwritten and a second reload
    // starts; the history must end up with 80 records, so the maximum is 79.
    window.reloadHistory();
    std::filesystem::copy_file(save(80, 9), second, std::filesystem::copy_options::overwrite_existing);
    window.reloadHistory();  // the game wrote while the save was being read
    ASSERT_TRUE(savesRead());
    EXPECT_EQ(maximum(), 79);
}

TEST_F(MainWindowTest, CancellingTheDialogChangesNothing)
{
    open(save(20));
    slider()->setValue(4);
    const QImage shown = view()->picture().copy();
    // The open action with no queued answer stands for the user cancelling the dialog.
    action("openAction")->trigger();  // no answer queued: the dialog is cancelled
    EXPECT_EQ(position(), 4);
    EXPECT_EQ(caption(), utf8(recordCaption(4)));
    EXPECT_EQ(view()->picture(), shown);
    EXPECT_TRUE(boxes().empty());
}

// A save is refused both when nothing follows its fixed part and when the bytes after it are fewer
// than one whole record; in either case the earlier state remains.
TEST_F(MainWindowTest, ASaveWithoutHistoryGetsTheLoadersBoxAndChangesNothing)
{
    // Nothing after the fixed part, and less than one whole record after it.
    for (const int trailing : {0, 122}) {
        open(save(0, 1, trailing));
        ASSERT_EQ(boxes().size(), 1u) << trailing;
        EXPECT_EQ(boxes()[0].kind, MessageKind::Plain);
        EXPECT_EQ(boxes()[0].caption, QString::fromUtf8("セーブデータエラー"));
        EXPECT_EQ(boxes()[0].text, QString::fromUtf8("このデータは対応していません"));
        EXPECT_FALSE(window.history().loaded());
        // With nothing loaded before, the range stays at its starting value of 10.
        EXPECT_EQ(maximum(), 10);
        EXPECT_EQ(caption(), QString::fromUtf8("トルメリア 戦記"));
        // Clearing the messages lets the next pass count its boxes from zero.
        dialogs.messages.clear();
    }

    // After a good save: the earlier history stays and its record 0 is shown.
    open(save(30, 2));
    // After a good load, a refused save keeps that 30-record history but still moves the display
    // back to record 0.
    slider()->setValue(12);
    open(save(0, 1, 50));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(window.history().lastIndex(), 29);
    EXPECT_EQ(maximum(), 29);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(caption(), utf8(recordCaption(0)));
    EXPECT_TRUE(testing::sameColours(view()->picture(), expectedMap(30, 2, 0)));
}

TEST_F(MainWindowTest, AnUnreadableFileReachesOneErrorBoxAndChangesNothing)
{
    open(save(30));
    slider()->setValue(8);
    const QImage shown = view()->picture().copy();
    // The path is never created, so the read fails and a single error box must name the file.
    const std::string missing = dir.file("missing.sav");
    open(missing);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].kind, MessageKind::Error);
    EXPECT_TRUE(boxes()[0].text.contains(utf8(missing))) << boxes()[0].text.toStdString();
    EXPECT_EQ(position(), 8);
    EXPECT_EQ(caption(), utf8(recordCaption(8)));
    EXPECT_EQ(view()->picture(), shown);
    EXPECT_EQ(window.history().lastIndex(), 29);
}

// One row of the clamp table: the first war's length, the position chosen in it, and the second
// war's length with the maximum and position expected after the reload.
struct ClampCase {
    int firstRecords;
    int position;
    int secondRecords;
    int maximumAfterLoad;
    int positionAfterLoad;
};

class SliderClampTest : public MainWindowTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SliderClampTest, TheLoaderClampsThePositionAndOpenReturnsToZero)
{
    const ClampCase c = GetParam();
    const std::string first = save(c.firstRecords, 1);
    open(first);
    slider()->setValue(c.position);
    // The game writes another war into the save open.
    const std::string second = save(c.secondRecords, 2);
    // The second war is copied over the path already open, so `reloadHistory` reads new content
    // from the same file.
    std::filesystem::copy_file(second, first, std::filesystem::copy_options::overwrite_existing);
    window.reloadHistory();
    ASSERT_TRUE(savesRead());
    EXPECT_EQ(maximum(), c.maximumAfterLoad);
    EXPECT_EQ(position(), c.positionAfterLoad);
    // What is on display was read from the new store.
    EXPECT_EQ(caption(), utf8(recordCaption(c.positionAfterLoad)));
    // The map is compared with the new war only in rows where the loader moved the position.
    if (c.positionAfterLoad != c.position) {
        EXPECT_TRUE(testing::sameColours(view()->picture(), expectedMap(c.secondRecords, 2, c.positionAfterLoad)));
    }

    // An explicit open, unlike a reload, always returns the slider to record 0.
    open(second);
    EXPECT_EQ(position(), 0);
    EXPECT_TRUE(testing::sameColours(view()->picture(), expectedMap(c.secondRecords, 2, 0)));
}

// For example, in the row {200, 120, 50, 49, 49} the new history has 50 records, so its maximum is
// 49 and position 120 is clamped down to 49.
INSTANTIATE_TEST_SUITE_P(Loads, SliderClampTest,
                         ::testing::Values(ClampCase{200, 120, 50, 49, 49},  // clamped down to the new maximum
                                           ClampCase{50, 30, 200, 199, 30},  // kept until Open moves it
                                           ClampCase{20, 5, 300, 299, 5}),   // the whole of a long war
                         [](const ::testing::TestParamInfo<ClampCase>& info) {
                             const ClampCase& c = info.param;
                             // Row names such as "200At120Then50" identify the failing row in the
                             // test output.
                             return std::to_string(c.firstRecords) + "At" + std::to_string(c.position) + "Then" +
                                    std::to_string(c.secondRecords);
                         });

// Three clicks start, stop and start auto-play, and the caption reads "自動" while running and "停止"
// while stopped.
TEST_F(MainWindowTest, AutoPlayCommandTogglesAndNamesTheModeInForce)
{
    open(save(10));
    const char* captions[] = {"自動", "停止", "自動"};
    for (int click = 0; click < 3; ++click) {
        action("autoPlayAction")->trigger();
        EXPECT_EQ(action("autoPlayAction")->text(), QString::fromUtf8(captions[click])) << click;
        // Only the second click, with index 1, leaves auto-play stopped.
        EXPECT_EQ(window.autoPlaying(), click != 1);
        EXPECT_EQ(playTimer()->isActive(), window.autoPlaying());
    }
    EXPECT_EQ(position(), 0) << "starting shows nothing before the first tick";
}

// With 5 records the last index is 4, and the tick that reaches it also ends auto-play.
TEST_F(MainWindowTest, AutoPlayStepsToTheMaximumAndStopsThere)
{
    open(save(5));
    action("autoPlayAction")->trigger();
    for (int step = 1; step <= 3; ++step) {
        window.playNextRecord();
        EXPECT_EQ(position(), step);
        EXPECT_EQ(caption(), utf8(recordCaption(step)));
        EXPECT_TRUE(window.autoPlaying());
    }
    // Dragged back during auto-play: the next tick goes on from there.
    slider()->setValue(1);
    window.playNextRecord();
    EXPECT_EQ(position(), 2);
    window.playNextRecord();
    window.playNextRecord();
    EXPECT_EQ(position(), 4);
    EXPECT_EQ(caption(), utf8(recordCaption(4)));
    EXPECT_FALSE(window.autoPlaying());
    EXPECT_FALSE(playTimer()->isActive());
    EXPECT_EQ(action("autoPlayAction")->text(), QString::fromUtf8("停止"));
}

// A tick taken when already at the maximum moves nothing and stops auto-play.
TEST_F(MainWindowTest, AutoPlayAtTheMaximumStopsOnItsFirstTick)
{
    // A one-record history, and a longer one started at its maximum.
    for (const int records : {1, 8}) {
        open(save(records));
        slider()->setValue(records - 1);
        const QString before = caption();
        action("autoPlayAction")->trigger();
        ASSERT_TRUE(window.autoPlaying());
        window.playNextRecord();
        EXPECT_EQ(position(), records - 1);
        EXPECT_EQ(caption(), before);
        EXPECT_FALSE(window.autoPlaying());
        EXPECT_FALSE(playTimer()->isActive());
        EXPECT_EQ(action("autoPlayAction")->text(), QString::fromUtf8("停止"));
    }
}

TEST_F(MainWindowTest, AutoPlayOfALongHistoryReachesItsLastRecord)
{
    open(save(300));
    action("autoPlayAction")->trigger();
    int ticks = 0;
    // The limit of 400 ticks keeps a player that never stops from hanging the test.
    while (window.autoPlaying() && ticks < 400) {
        window.playNextRecord();
        ++ticks;
    }
    // From 0 to index 299 takes exactly 299 ticks, and the last one stops the player.
    EXPECT_EQ(ticks, 299);
    EXPECT_EQ(position(), 299);
    EXPECT_EQ(caption(), utf8(recordCaption(299)));
}

TEST_F(MainWindowTest, AutoPlayTicksOnTheRealTimer)
{
    open(save(3));
    // A 1 ms interval lets the real timer cover 3 records quickly; the loop still gives up after 5
    // seconds.
    playTimer()->setInterval(1);
    action("autoPlayAction")->trigger();
    QElapsedTimer waited;
    waited.start();
    while (window.autoPlaying() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_EQ(position(), 2);
    EXPECT_EQ(caption(), utf8(recordCaption(2)));
    EXPECT_FALSE(playTimer()->isActive());
}

TEST_F(MainWindowTest, ClosingDuringAutoPlayEndsIt)
{
    open(save(10));
    window.show();
    action("autoPlayAction")->trigger();
    // Exiting must stop the timer as well as hide the window.
    action("exitAction")->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(playTimer()->isActive());
    EXPECT_FALSE(window.autoPlaying());
}

TEST_F(MainWindowTest, ADroppedSaveOpensAsFileOpenWould)
{
    slider()->setValue(3);
    const std::string path = save(40, 4);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(utf8(path))});
    // The window has to accept the drag-enter event, or the drop is never delivered.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    ASSERT_TRUE(drop.isAccepted());
    // The open started by the drop is only run once pending events are processed, so events are
    // processed before waiting for the read.
    QCoreApplication::processEvents();
    ASSERT_TRUE(savesRead());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(maximum(), 39);
    EXPECT_EQ(position(), 0);
    EXPECT_TRUE(testing::sameColours(view()->picture(), expectedMap(40, 4, 0)));
    // The dropped path counts as the last file opened, so the next open dialog offers it.
    action("openAction")->trigger();  // cancelled, but the dialog offers the dropped name
    EXPECT_EQ(dialogs.offeredNames.back(), utf8(path));
}

}  // namespace
}  // namespace senki
