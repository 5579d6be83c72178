// The last step of saving a movie from the window: the choice of a codec,
// the progress window with its abort button, and what the user is told.

#include "container/fourcc.h"
#include "movie/compress_in_place.h"
#include "support/movie_probe.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "ui/compressing_resave.h"
#include "ui/progress_window.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace senki {
namespace {

using testing::fileBytes;
using testing::probeVideo;

// Frames in each uncompressed movie the fixture writes.
constexpr int kFrames = 45;

// The visible top-level widget named "progressWindow"; null when none is shown.
QWidget* shownProgressWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("progressWindow") && widget->isVisible())
            return widget;
    return nullptr;
}

class CompressingResaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from a fresh uncompressed movie, whose bytes are kept to tell whether
        // it was rewritten.
        ASSERT_TRUE(testing::makeUncompressedMovie(movie_, kFrames));
        uncompressed_ = fileBytes(movie_);
        // The scripted answer runs the test's hook, then returns the options it was offered with
        // only the codec set to `choice_`, so a remembered quality passes through unchanged.
        dialogs_.compressionAnswer = [this](const CompressionOptions& previous) {
            if (onDialog_)
                onDialog_();
            CompressionOptions choice = previous;
            choice.codec = choice_;
            return std::optional(choice);
        };
    }

    // The step, to its end: the compression runs on a worker thread.
    void resave()
    {
        CompressingResave resave(dialogs_, nullptr);
        // The options remembered by the run before are given first, and taken back once it ends,
        // so each call is offered the last choice.
        resave.remember(remembered_);
        resave.run(movie_);
        // Compression runs on a worker thread; the event loop is spun for up to 60 seconds until
        // the step is no longer busy.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !resave.busy(); }, 60000));
        remembered_ = resave.remembered();
    }

    testing::TempDir dir_;
    std::string movie_ = dir_.file("war.avi");
    std::string uncompressed_;
    testing::ScriptedDialogs dialogs_;
    CompressionOptions remembered_;
    std::uint32_t choice_ = fourcc("MJPG");
    std::function<void()> onDialog_;
};

TEST_F(CompressingResaveTest, FullFramesOrNoChoiceLeaveTheMovieAlone)
{
    choice_ = kFullFramesHandler;
    bool windowShown = false;
    // The single shot fires once the event loop runs after the answer, when a progress window
    // would be up if compression had started.
    onDialog_ = [&] { QTimer::singleShot(0, [&] { windowShown = shownProgressWindow() != nullptr; }); };
    resave();
    // The second run declines the choice altogether.
    dialogs_.compressionAnswer = [](const CompressionOptions&) { return std::nullopt; };
    resave();
    // Runs the single shot still pending from the second dialog before `windowShown` is read.
    QApplication::processEvents();
    EXPECT_FALSE(windowShown);
    EXPECT_TRUE(dialogs_.messages.empty());
    // Nothing but the movie is left in the folder: no temporary file beside it.
    EXPECT_TRUE(dir_.holdsAtMost("war.avi"));
    EXPECT_TRUE(fileBytes(movie_) == uncompressed_);
}

TEST_F(CompressingResaveTest, TheChoiceIsOfferedAgainNextTime)
{
    remembered_.quality = 6000;
    bool windowDuringSave = false;
    onDialog_ = [&] { QTimer::singleShot(0, [&] { windowDuringSave = shownProgressWindow() != nullptr; }); };
    resave();
    EXPECT_TRUE(windowDuringSave);
    EXPECT_EQ(shownProgressWindow(), nullptr);
    EXPECT_TRUE(dialogs_.messages.empty());
    // The MJPG choice is compressed in place, and the quality of 6000 remembered before was
    // offered to the dialog.
    EXPECT_EQ(probeVideo(movie_)["codec_name"], "mjpeg");
    ASSERT_EQ(dialogs_.offeredCompressions.size(), 1u);
    EXPECT_EQ(dialogs_.offeredCompressions[0].quality, 6000);
    EXPECT_EQ(remembered_.codec, fourcc("MJPG"));
}

// A click on 中断 while the movie is compressed: the window closes before the
// warning, nothing remains at the temporary name, and the next time is not
// stopped by the old click.
TEST_F(CompressingResaveTest, AbortKeepsTheUncompressedMovie)
{
    // Once compression has started, the abort button of the shown progress window is clicked.
    onDialog_ = [] {
        QTimer::singleShot(0, [] {
            QWidget* window = shownProgressWindow();
            ASSERT_NE(window, nullptr);
            window->findChild<QPushButton*>(QStringLiteral("abortButton"))->click();
        });
    };
    resave();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(dialogs_.messages[0].text, QString::fromUtf8(kCompressionAborted));
    // The scripted dialogs record that the progress window was already hidden when the warning
    // came.
    EXPECT_FALSE(dialogs_.messages[0].progressWindowVisible);
    EXPECT_TRUE(dir_.holdsAtMost("war.avi"));
    EXPECT_TRUE(fileBytes(movie_) == uncompressed_);

    // Without the hook the next run compresses, and no second message comes: the earlier abort
    // does not carry over.
    onDialog_ = nullptr;
    resave();
    EXPECT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(probeVideo(movie_)["codec_name"], "mjpeg");
}

TEST_F(CompressingResaveTest, AMovieThatCannotBeOpenedIsToldBeforeAnyChoice)
{
    // With the movie gone, the warning comes before the codec dialog is ever offered.
    std::filesystem::remove(movie_);
    resave();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::Warning);
    EXPECT_TRUE(dialogs_.messages[0].text.startsWith(QString::fromUtf8(kCannotOpenMovie)));
    EXPECT_TRUE(dialogs_.offeredCompressions.empty());
}

TEST(ProgressWindowTest, LayoutAndTheJobItFollows)
{
    ProgressWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("進行状況"));
    EXPECT_EQ(window.size(), QSize(200, 80));
    const auto* label = window.findChild<QLabel*>();
    const auto* bar = window.findChild<QProgressBar*>();
    auto* abort = window.findChild<QPushButton*>();
    EXPECT_EQ(label->pos(), QPoint(8, 8));
    EXPECT_EQ(label->text(), QStringLiteral("圧縮ＡＶＩファイル作成中..."));
    EXPECT_EQ(bar->geometry(), QRect(20, 24, 160, 16));
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(abort->geometry(), QRect(64, 48, 72, 24));
    EXPECT_EQ(abort->text(), QStringLiteral("中断"));

    // The bar shows the percents of a job on a worker thread as they come,
    // while this thread goes on; 中断 cancels the job at its next report.
    BackgroundJob job;
    // The window follows the job before it starts, so every report reaches the bar.
    window.follow(job);
    window.showCentred();
    std::optional<Result<>> ended;
    job.start<void>(
        [](const ProgressCallback& progress) -> Result<> {
            // The percent climbs to 99 and stays there; the loop ends only when a report is
            // refused, and then returns the cancelled error.
            for (int percent = 0;; percent = std::min(percent + 1, 99)) {
                if (!progress(percent))
                    return cancelledError();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        },
        [&](const Result<>& result) { ended = result; });
    EXPECT_TRUE(job.running());
    // The bar reaching 37 shows the reports arrive while this thread only spins the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() >= 37; }, 30000));
    EXPECT_FALSE(ended) << "the work goes on until it is cancelled";
    abort->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.has_value(); }, 30000));
    // The result handed to the end callback carries the cancelled flag.
    EXPECT_TRUE(ended->error().cancelled);
    EXPECT_FALSE(job.running());

    // The close box only hides the window.
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace senki
