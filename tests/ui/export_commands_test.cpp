// The File menu's exports driven through the menu, with the save dialog and
// the choices answered by the test.

#include "container/fourcc.h"
#include "export/map_snapshot.h"
#include "export/war_page.h"
#include "history/calendar.h"
#include "map/base_map.h"
#include "support/dated_map.h"
#include "support/movie_probe.h"
#include "support/reference_fill.h"
#include "support/run_program.h"
#include "ui/save_watcher.h"
#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>

#include <fstream>

namespace senki {
namespace {

class ExportCommandsTest : public testing::WindowFixture {
protected:
    ExportCommandsTest()
    {
        dialogs.compressionAnswer = [this](const CompressionOptions&) {
            ++codecChoices;
            if (duringResave)
                duringResave();
            return std::optional(CompressionOptions{.codec = chosenCodec});
        };
    }

    // A command of the File menu, its save dialog answering `answer` (empty:
    // cancelled), to the end of what it writes.
    void exportThrough(const char* command, const std::string& answer)
    {
        startExport(command, answer);
        ASSERT_TRUE(exportsDone());
    }
    void startExport(const char* command, const std::string& answer)
    {
        dialogs.fileAnswers.push_back(QString::fromStdString(answer));
        action(command)->trigger();
    }
    const FileDialogSettings& saveDialogSettings() const { return dialogs.fileSettings.back(); }

    // Frame `index` of a full-frame movie, decoded to rgb24.
    std::string frame(const std::string& movie, int index) { return testing::decodeFrame(movie, index, "rgb24"); }

    // What the frames of `record` must hold: its map with its date, as a
    // 16-bit frame decoded to rgb24.
    std::string expectedFrame(int records, int record)
    {
        return testing::expectedRgb24From16Bits(
            testing::datedReferenceMap(savegen::syntheticWar(records, 1)[record].ownerCodes, record));
    }

    std::uint32_t chosenCodec = kFullFramesHandler;
    int codecChoices = 0;
    std::function<void()> duringResave;
};

TEST_F(ExportCommandsTest, AOneRecordHistoryGivesFifteenFramesWithItsDate)
{
    open(save(1));
    action("chartViewAction")->trigger();  // "表": the movie still shows maps
    const std::string movie = dir.file("war.avi");
    exportThrough("saveMovieAction", movie);

    EXPECT_EQ(saveDialogSettings().filter, "*.avi (*.avi)");
    EXPECT_EQ(saveDialogSettings().defaultSuffix, "avi");
    EXPECT_EQ(codecChoices, 1);
    auto video = testing::probeVideo(movie);
    EXPECT_EQ(video["nb_read_frames"], "15");
    EXPECT_EQ(video["r_frame_rate"], "30/1");
    EXPECT_EQ(video["width"] + "x" + video["height"], "560x375");
    EXPECT_TRUE(frame(movie, 0) == expectedFrame(1, 0));
    EXPECT_TRUE(frame(movie, 14) == expectedFrame(1, 0));
    EXPECT_TRUE(boxes().empty());

    // Afterwards the display holds the record at the slider without a date.
    EXPECT_EQ(view()->picture(), window.maps().workMap());
    EXPECT_EQ(caption(), "トルメリア 戦記 1939/09/下旬");
}

TEST_F(ExportCommandsTest, EveryRecordInOrderAndTheSlidersRecordShownAgain)
{
    open(save(3));
    slider()->setValue(1);
    const std::string movie = dir.file("war.avi");
    exportThrough("saveMovieAction", movie);

    EXPECT_EQ(testing::probeVideo(movie)["nb_read_frames"], "45");
    EXPECT_TRUE(frame(movie, 30) == expectedFrame(3, 2)) << "the frames of record 2";
    EXPECT_EQ(slider()->value(), 1);
    EXPECT_EQ(caption(), QString::fromStdString(recordCaption(1)));
    EXPECT_EQ(view()->picture(), window.maps().workMap());
}

TEST_F(ExportCommandsTest, CancellingWritesNothingAndRestoresTheDisplay)
{
    open(save(4));
    slider()->setValue(2);
    const QImage before = view()->picture();
    exportThrough("saveMovieAction", "");
    EXPECT_EQ(codecChoices, 0);
    EXPECT_EQ(view()->picture(), before);
    EXPECT_EQ(caption(), QString::fromStdString(recordCaption(2)));
    EXPECT_TRUE(QDir(QString::fromStdString(dir.path().string())).entryList({"*.avi"}).isEmpty());
}

TEST_F(ExportCommandsTest, TheSnapshotHoldsTheMapWithoutADateAfterAnExport)
{
    open(save(2));
    action("mapAndChartViewAction")->trigger();  // "マップ+表": the snapshot is still the map alone
    exportThrough("saveMovieAction", dir.file("war.avi"));

    const std::string snapshot = dir.file("map.bmp");
    exportThrough("saveMapAction", snapshot);
    EXPECT_EQ(saveDialogSettings().filter, "*.bmp (*.bmp)");
    EXPECT_EQ(saveDialogSettings().defaultSuffix, "bmp");
    QFile file(QString::fromStdString(snapshot));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.size(), 840054);
    const auto war = savegen::syntheticWar(2, 1);
    EXPECT_EQ(bytes, encodeMapSnapshot(testing::referencePaint(loadBaseMap().value(), war[0].ownerCodes)));
}

TEST_F(ExportCommandsTest, NothingHappensBeforeAHistoryIsLoaded)
{
    exportThrough("saveMovieAction", dir.file("x.avi"));
    exportThrough("saveMapAction", dir.file("x.bmp"));
    EXPECT_FALSE(QFile::exists(testing::utf8(dir.file("x.avi"))));
    EXPECT_TRUE(dialogs.fileSettings.empty()) << "no dialog was shown";
    EXPECT_TRUE(boxes().empty());
}

// The window goes on while a movie is made: the movie command can be chosen
// again then, and must not start a second export.
TEST_F(ExportCommandsTest, ASecondExportCannotStartWhileTheFirstCompresses)
{
    open(save(1));
    const std::string movie = dir.file("war.avi");
    duringResave = [this] {
        duringResave = nullptr;
        startExport("saveMovieAction", dir.file("second.avi"));
    };
    exportThrough("saveMovieAction", movie);
    EXPECT_EQ(codecChoices, 1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].kind, MessageKind::Warning);
    EXPECT_FALSE(QFile::exists(testing::utf8(dir.file("second.avi"))));
    EXPECT_EQ(testing::probeVideo(movie)["nb_read_frames"], "15");
}

TEST_F(ExportCommandsTest, ASnapshotThatCannotBeWrittenReachesTheErrorBox)
{
    open(save(1));
    exportThrough("saveMapAction", dir.file("no/such/dir/map.bmp"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].kind, MessageKind::Error);
    EXPECT_TRUE(boxes()[0].text.contains("map.bmp"));
}

// No export of the window writes over the save it has open, by whatever
// name: each is told so and writes nothing.
TEST_F(ExportCommandsTest, NoExportWritesOverTheOpenSave)
{
    const std::string path = save(6);
    open(path);
    const std::string saveBytes = testing::fileBytes(path);
    std::filesystem::create_symlink(path, dir.file("link.html"));
    dialogs.shareMovieAnswer = [](const MovieRequest&) {
        MovieRequest gif;
        gif.format = MovieFormat::Gif;
        return std::optional(gif);
    };
    dialogs.warPageAnswer = [](const WarPageOptions&) { return std::optional(WarPageOptions{}); };
    const std::pair<const char*, std::string> exports[] = {
        {"saveMapAction", path},
        {"saveMovieAction", path},
        {"shareMovieAction", (dir.path() / "." / std::filesystem::path(path).filename()).string()},
        {"warPageAction", dir.file("link.html")},
    };
    for (const auto& [command, answer] : exports) {
        SCOPED_TRACE(command);
        dialogs.messages.clear();
        exportThrough(command, answer);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_TRUE(boxes()[0].text.contains(QStringLiteral("開いているセーブデータです")));
        EXPECT_TRUE(testing::fileBytes(path) == saveBytes);
    }
    EXPECT_EQ(codecChoices, 0);
}

// Each export of the window names and colours the powers as senki-export
// does with the same names file: the same bytes from both.
TEST_F(ExportCommandsTest, EveryExportCarriesTheNamesAsTheCommandLineDoes)
{
    const std::string path = save(4);
    open(path);
    const std::string names = dir.file("names.json");
    std::ofstream(names) << R"({"senki": "names", "version": 1,
 "owners": {"1": {"name": "北方連合", "colour": "#3a6ea5"}, "2": {"name": "Southland"}}})";
    dialogs.fileAnswers.push_back(QString::fromStdString(names));
    action("openNamesAction")->trigger();
    ASSERT_TRUE(boxes().empty());
    slider()->setValue(2);

    // The choices the command line makes by default, whatever an earlier test left remembered.
    dialogs.shareMovieAnswer = [](const MovieRequest& previous) {
        MovieRequest gif;
        gif.names = previous.names;
        gif.format = MovieFormat::Gif;
        gif.first = 0;
        gif.last = 3;
        gif.legend = true;
        return std::optional(gif);
    };
    dialogs.warPageAnswer = [](const WarPageOptions&) { return std::optional(WarPageOptions{}); };
    const struct {
        const char* command;
        const char* file;
        std::string arguments;
    } exports[] = {
        {"saveMapAction", "map.bmp", "snapshot --record 2"},
        {"shareMovieAction", "war.gif", "movie --legend"},
        {"warPageAction", "war.html", "html"},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.command);
        exportThrough(e.command, dir.file(std::string("window-") + e.file));
        ASSERT_TRUE(boxes().empty()) << boxes()[0].text.toStdString();
        const std::string made = dir.file(std::string("cli-") + e.file);
        const testing::ProgramRun run =
            testing::runProgram(std::string(SENKI_EXPORT_PROGRAM) + " " + e.arguments + " '" + path + "' --names '" +
                                names + "' -o '" + made + "'");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(testing::fileBytes(dir.file(std::string("window-") + e.file)) == testing::fileBytes(made));
    }
}

// File > "共有用に書き出す...": the choices, then the file, then the movie;
// the choices are offered again next time, and a cancel writes nothing.
TEST_F(ExportCommandsTest, ASharedMovieRemembersItsChoices)
{
    open(save(6));
    slider()->setValue(4);
    MovieRequest chosen;
    chosen.format = MovieFormat::Gif;
    chosen.first = 1;
    chosen.last = 3;
    chosen.title = "Fall Gelb";
    dialogs.shareMovieAnswer = [&](const MovieRequest&) { return std::optional(chosen); };
    exportThrough("shareMovieAction", dir.file("war.gif"));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(saveDialogSettings().filter, QStringLiteral("GIF アニメーション (*.gif)"));
    EXPECT_EQ(testing::probeVideo(dir.file("war.gif"))["nb_read_frames"], "3");
    EXPECT_EQ(caption(), QString::fromStdString(recordCaption(4))) << "the slider's record is shown again";

    dialogs.shareMovieAnswer = [](const MovieRequest&) { return std::nullopt; };
    exportThrough("shareMovieAction", dir.file("never.gif"));
    ASSERT_EQ(dialogs.offeredShareMovies.size(), 2u);
    EXPECT_EQ(dialogs.offeredShareMovies[1].format, MovieFormat::Gif);
    EXPECT_EQ(dialogs.offeredShareMovies[1].title, "Fall Gelb");
    EXPECT_EQ(dialogs.offeredShareMovies[1].last, 3);
    EXPECT_FALSE(std::filesystem::exists(dir.file("never.gif")));
}

// Each dialog offers a name of the save and the dates it exports, of its
// own kind, in the folder of the last file chosen, so that no file is
// replaced by one of another kind. Each export ends with its name and size
// in the status bar; the dialogs we added ask before replacing a file, the
// two first ones do not.
TEST_F(ExportCommandsTest, EachDialogOffersANameOfItsOwnKindAndEachExportSaysWhatItWrote)
{
    open(save(2));
    const auto toldWritten = [&](const char* name) {
        EXPECT_TRUE(status().startsWith(QString::fromUtf8(name) + QStringLiteral(" を書き出しました (")))
            << status().toStdString();
    };
    exportThrough("saveMapAction", dir.file("map.bmp"));
    toldWritten("map.bmp");
    exportThrough("saveMovieAction", dir.file("war.avi"));
    toldWritten("war.avi");
    slider()->setValue(1);
    exportThrough("saveMapAction", "");
    EXPECT_EQ(dialogs.offeredNames.back(), QString::fromStdString(dir.file("war1-1939-10上.bmp")));
    EXPECT_FALSE(saveDialogSettings().confirmOverwrite);
    exportThrough("saveMovieAction", "");
    EXPECT_EQ(dialogs.offeredNames.back(), QString::fromStdString(dir.file("war1-1939-09下-1939-10上.avi")));
    EXPECT_FALSE(saveDialogSettings().confirmOverwrite);

    MovieRequest chosen;
    chosen.format = MovieFormat::Mp4;
    chosen.last = 1;
    dialogs.shareMovieAnswer = [&](const MovieRequest&) { return std::optional(chosen); };
    exportThrough("shareMovieAction", dir.file("share.mp4"));
    toldWritten("share.mp4");
    EXPECT_TRUE(saveDialogSettings().confirmOverwrite);
    chosen.format = MovieFormat::Gif;
    exportThrough("shareMovieAction", "");
    EXPECT_EQ(dialogs.offeredNames.back(), QString::fromStdString(dir.file("war1-1939-09下-1939-10上.gif")));

    dialogs.warPageAnswer = [&](const WarPageOptions& previous) { return std::optional(previous); };
    exportThrough("warPageAction", dir.file("war.html"));
    toldWritten("war.html");
    EXPECT_TRUE(saveDialogSettings().confirmOverwrite);
}

// ムービーで保存 shows its progress while the frames are written; 中断 stops
// it, says so in the status bar, and leaves neither the partial movie nor an
// earlier one harmed.
TEST_F(ExportCommandsTest, AbortingTheFramesLeavesNoPartialMovie)
{
    open(save(40));
    const std::string movie = dir.file("war.avi");
    std::ofstream(movie) << "an earlier movie";
    bool progressShown = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QStringLiteral("progressWindow") && widget->isVisible()) {
                progressShown = true;
                widget->findChild<QPushButton*>(QStringLiteral("abortButton"))->click();
            }
    });
    exportThrough("saveMovieAction", movie);
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(codecChoices, 0) << "no codec is asked for";
    EXPECT_TRUE(boxes().empty()) << "the user stopped it: no box";
    EXPECT_EQ(status(), QStringLiteral("書き出しを中止しました"));
    EXPECT_EQ(testing::fileBytes(movie), "an earlier movie");
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"war.avi", "war1.sav"}));
    EXPECT_EQ(caption(), QString::fromStdString(recordCaption(0))) << "the slider's record is shown again";
}

// The game writes the save while a movie is made of it: the movie is of the
// war as it was when it began (it has a copy of its own), and the window
// reads the save at once.
TEST_F(ExportCommandsTest, ASaveWrittenDuringAMovieIsReadAtOnce)
{
    const std::string opened = save(3);
    open(opened);
    const std::string longer = save(5);
    QTimer::singleShot(0, [&] {
        std::filesystem::copy_file(longer, opened, std::filesystem::copy_options::overwrite_existing);
        emit window.findChild<SaveWatcher*>()->changed();
        EXPECT_TRUE(savesRead());
        EXPECT_EQ(window.history().lastIndex(), 4) << "read while the movie is made";
    });
    const std::string movie = dir.file("war.avi");
    exportThrough("saveMovieAction", movie);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(testing::probeVideo(movie)["nb_read_frames"], "45");
    EXPECT_TRUE(frame(movie, 30) == expectedFrame(3, 2));
    EXPECT_EQ(window.history().lastIndex(), 4);
}

// A movie to share is written while the window plays the war; closing the
// window stops the movie and leaves nothing behind.
TEST_F(ExportCommandsTest, TheWindowPlaysWhileAMovieIsWritten)
{
    open(save(300));
    MovieRequest chosen;
    chosen.format = MovieFormat::Mp4;
    chosen.scale = 8;
    dialogs.shareMovieAnswer = [&](const MovieRequest&) { return std::optional(chosen); };
    startExport("shareMovieAction", dir.file("long.mp4"));
    const auto* exports = window.findChild<ExportController*>();
    ASSERT_TRUE(exports->busy()) << status().toStdString();
    for (int faster = 0; faster < 3; ++faster)
        action("fasterAction")->trigger();  // ×8
    action("playPauseAction")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider()->value() >= 3; }, 30000));
    EXPECT_TRUE(exports->busy()) << "the movie is still being written" << status().toStdString();
    startExport("shareMovieAction", dir.file("second.mp4"));
    ASSERT_EQ(boxes().size(), 1u) << "a second movie waits for the first";
    EXPECT_EQ(boxes()[0].text, QString::fromUtf8(kExportRunningMessage));

    window.close();
    EXPECT_FALSE(exports->busy());
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"war1.sav"})) << "nothing of the movie is left";
}

TEST_F(ExportCommandsTest, PngFramesGoIntoTheChosenFolder)
{
    open(save(2));
    MovieRequest chosen;
    chosen.format = MovieFormat::PngFrames;
    chosen.last = 1;
    chosen.framesPerRecord = 2;
    dialogs.shareMovieAnswer = [&](const MovieRequest&) { return std::optional(chosen); };
    std::filesystem::create_directory(dir.path() / "frames");
    exportThrough("shareMovieAction", dir.file("frames"));
    EXPECT_EQ(dialogs.fileSettings.back().kind, FileDialogSettings::Kind::Folder);
    EXPECT_TRUE(std::filesystem::exists(dir.file("frames/00004.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("frames/00005.png")));
}

// File > "HTMLで書き出す...": the choices, then the file, then the page that
// the exporter makes of them; the choices are offered again next time, and a
// page that cannot be written reaches the error box.
TEST_F(ExportCommandsTest, AWarPageRemembersItsChoices)
{
    open(save(6));
    WarPageOptions chosen;
    chosen.firstRecord = 1;
    chosen.lastRecord = 4;
    chosen.zoom = 2;
    chosen.title = "Fall Gelb";
    dialogs.warPageAnswer = [&](const WarPageOptions&) { return std::optional(chosen); };
    exportThrough("warPageAction", dir.file("war.html"));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(saveDialogSettings().filter, QStringLiteral("HTML (*.html)"));
    EXPECT_EQ(testing::fileBytes(dir.file("war.html")), buildWarPage(window.history(), chosen).value().toStdString());

    exportThrough("warPageAction", dir.file("no/such/dir/war.html"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].kind, MessageKind::Error);
    EXPECT_TRUE(boxes()[0].text.contains("no/such/dir/war.html")) << boxes()[0].text.toStdString();

    dialogs.warPageAnswer = [](const WarPageOptions&) { return std::nullopt; };
    exportThrough("warPageAction", dir.file("never.html"));
    ASSERT_EQ(dialogs.offeredWarPages.size(), 3u);
    EXPECT_EQ(dialogs.offeredWarPages[2].firstRecord, 1);
    EXPECT_EQ(dialogs.offeredWarPages[2].lastRecord, 4);
    EXPECT_EQ(dialogs.offeredWarPages[2].zoom, 2);
    EXPECT_EQ(dialogs.offeredWarPages[2].title, "Fall Gelb");
    EXPECT_FALSE(std::filesystem::exists(dir.file("never.html")));
}

}  // namespace
}  // namespace senki
