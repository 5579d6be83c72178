// File > "ムービーで保存" and File > "今のマップを保存" driven through the menu,
// with the save dialog and the codec choice answered by the test.

#include "container/fourcc.h"
#include "export/date_overlay.h"
#include "export/map_snapshot.h"
#include "history/calendar.h"
#include "map/base_map.h"
#include "support/movie_probe.h"
#include "support/reference_fill.h"
#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <QSlider>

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

    // A command of the File menu, its save dialog answering `answer` (empty: cancelled).
    void Export(const char* action, const std::string& answer)
    {
        dialogs.fileAnswers.push_back(QString::fromStdString(answer));
        Action(action)->trigger();
    }
    const FileDialogSettings& SaveDialogSettings() const { return dialogs.fileSettings.back(); }

    // Frame `index` of a full-frame movie, decoded to rgb24.
    std::string Frame(const std::string& movie, int index) { return testing::DecodeFrame(movie, index, "rgb24"); }

    // What the frames of `record` must hold: its map with its date, as a
    // 16-bit frame decoded to rgb24.
    std::string ExpectedFrame(int records, int record)
    {
        const auto war = savegen::SyntheticWar(records, 1);
        QImage picture = testing::ReferencePaint(LoadBaseMap().value(), war[record].OwnerCodes);
        DrawDateOverlay(picture, QString::fromStdString(RecordDateText(record)));
        return testing::ExpectedRgb24From16Bits(picture);
    }

    std::uint32_t chosenCodec = kFullFramesHandler;
    int codecChoices = 0;
    std::function<void()> duringResave;
};

TEST_F(ExportCommandsTest, AOneRecordHistoryGivesFifteenFramesWithItsDate)
{
    const std::string save = Save(1);
    Open(save);
    Action("chartViewAction")->trigger();  // "表": the movie still shows maps
    const std::string movie = dir.File("war.avi");
    Export("saveMovieAction", movie);

    EXPECT_EQ(SaveDialogSettings().filter, "*.avi (*.avi)");
    EXPECT_EQ(SaveDialogSettings().defaultSuffix, "avi");
    EXPECT_EQ(codecChoices, 1);
    auto video = testing::ProbeVideo(movie);
    EXPECT_EQ(video["nb_read_frames"], "15");
    EXPECT_EQ(video["r_frame_rate"], "30/1");
    EXPECT_EQ(video["width"] + "x" + video["height"], "560x375");
    EXPECT_TRUE(Frame(movie, 0) == ExpectedFrame(1, 0));
    EXPECT_TRUE(Frame(movie, 14) == ExpectedFrame(1, 0));
    EXPECT_TRUE(Boxes().empty());

    // Afterwards the display holds the record at the slider without a date.
    EXPECT_EQ(View()->Picture(), window.Maps().WorkMap());
    EXPECT_EQ(Caption(), "トルメリア 戦記 1939/09/下旬");
}

TEST_F(ExportCommandsTest, EveryRecordInOrderAndTheSlidersRecordShownAgain)
{
    const std::string save = Save(3);
    Open(save);
    Slider()->setValue(1);
    const std::string movie = dir.File("war.avi");
    Export("saveMovieAction", movie);

    EXPECT_EQ(testing::ProbeVideo(movie)["nb_read_frames"], "45");
    EXPECT_TRUE(Frame(movie, 30) == ExpectedFrame(3, 2)) << "the frames of record 2";
    EXPECT_EQ(Slider()->value(), 1);
    EXPECT_EQ(Caption(), QString::fromStdString(RecordCaption(1)));
    EXPECT_EQ(View()->Picture(), window.Maps().WorkMap());
}

TEST_F(ExportCommandsTest, CancellingWritesNothingAndRestoresTheDisplay)
{
    Open(Save(4));
    Slider()->setValue(2);
    const QImage before = View()->Picture();
    Export("saveMovieAction", "");
    EXPECT_EQ(codecChoices, 0);
    EXPECT_EQ(View()->Picture(), before);
    EXPECT_EQ(Caption(), QString::fromStdString(RecordCaption(2)));
    EXPECT_TRUE(QDir(QString::fromStdString(dir.Path().string())).entryList({"*.avi"}).isEmpty());
}

TEST_F(ExportCommandsTest, TheSnapshotHoldsTheMapWithoutADateAfterAnExport)
{
    Open(Save(2));
    Action("mapAndChartViewAction")->trigger();  // "マップ+表": the snapshot is still the map alone
    Export("saveMovieAction", dir.File("war.avi"));

    const std::string snapshot = dir.File("map.bmp");
    Export("saveMapAction", snapshot);
    EXPECT_EQ(SaveDialogSettings().filter, "*.bmp (*.bmp)");
    EXPECT_EQ(SaveDialogSettings().defaultSuffix, "bmp");
    QFile file(QString::fromStdString(snapshot));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.size(), 840054);
    const auto war = savegen::SyntheticWar(2, 1);
    EXPECT_EQ(bytes, EncodeMapSnapshot(testing::ReferencePaint(LoadBaseMap().value(), war[0].OwnerCodes)));
}

TEST_F(ExportCommandsTest, NothingHappensBeforeAHistoryIsLoaded)
{
    Export("saveMovieAction", dir.File("x.avi"));
    Export("saveMapAction", dir.File("x.bmp"));
    EXPECT_FALSE(QFile::exists(testing::Utf8(dir.File("x.avi"))));
    EXPECT_TRUE(dialogs.fileSettings.empty()) << "no dialog was shown";
    EXPECT_TRUE(Boxes().empty());
}

// While the re-save runs, events are handled: the movie command can be chosen
// again then, and must not start a second export on the busy writer.
TEST_F(ExportCommandsTest, ASecondExportCannotStartWhileTheFirstCompresses)
{
    Open(Save(1));
    const std::string movie = dir.File("war.avi");
    duringResave = [this] {
        duringResave = nullptr;
        Export("saveMovieAction", dir.File("second.avi"));
    };
    Export("saveMovieAction", movie);
    EXPECT_EQ(codecChoices, 1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].kind, MessageKind::Warning);
    EXPECT_FALSE(QFile::exists(testing::Utf8(dir.File("second.avi"))));
    EXPECT_EQ(testing::ProbeVideo(movie)["nb_read_frames"], "15");
}

TEST_F(ExportCommandsTest, ASnapshotThatCannotBeWrittenReachesTheErrorBox)
{
    Open(Save(1));
    Export("saveMapAction", dir.File("no/such/dir/map.bmp"));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].kind, MessageKind::Error);
    EXPECT_TRUE(Boxes()[0].text.contains("map.bmp"));
}

}  // namespace
}  // namespace senki
