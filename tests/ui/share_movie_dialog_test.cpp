// The share dialog's choices as the user changes them: the scale that keeps
// one-pixel borders sharp in MP4 and WebM, and the frame size and estimate
// that it names.

#include "export/movie_size_estimate.h"
#include "history/history_store.h"
#include "map/base_map.h"
#include "map/pixel_image.h"
#include "map/territory_painter.h"
#include "map/war_summary.h"
#include "support/known_changes.h"
#include "support/save_files.h"
#include "ui/share_movie_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace senki {
namespace {

class ShareMovieDialogTest : public ::testing::Test {
protected:
    // The summary is built from the store after replace, so it reads the known-changes war.
    ShareMovieDialogTest()
    {
        history.replace(testing::historyAreaOf(testing::knownChangesWar()));
        summary = WarSummary(history);
    }

    // Picks the item by the enum value stored as its data, not by its position; when no item
    // carries it, findData gives -1 and the selection is cleared.
    void choose(ShareMovieDialog& dialog, MovieFormat format)
    {
        auto* formats = dialog.findChild<QComboBox*>(QStringLiteral("format"));
        formats->setCurrentIndex(formats->findData(int(format)));
    }
    static QSpinBox* scale(ShareMovieDialog& dialog) { return dialog.findChild<QSpinBox*>(QStringLiteral("scale")); }
    // isHidden tests the label's own flag; isVisible would be false for every widget because the
    // dialog is never shown.
    static bool hinted(ShareMovieDialog& dialog)
    {
        return !dialog.findChild<QLabel*>(QStringLiteral("scaleHint"))->isHidden();
    }
    static QString estimate(ShareMovieDialog& dialog)
    {
        return dialog.findChild<QLabel*>(QStringLiteral("estimate"))->text();
    }

    HistoryStore history;
    WarSummary summary;
    // value() takes the loaded base map, so the fixture needs the map to load.
    TerritoryPainter painter{pixelsOf(loadBaseMap().value())};
};

TEST_F(ShareMovieDialogTest, VideoFormatsTakeTheSharpScaleAndTheSizeWrittenIsNamed)
{
    // Trace: GIF at scale 1 gives 560 × 375; MP4 raises the scale to 2, doubling both sides to
    // 1120 × 750; scale 1 under MP4 rounds the odd height up to 376; scale 3 under WebM keeps the
    // odd 1125.
    MovieRequest previous;
    previous.format = MovieFormat::Gif;
    previous.last = 2;
    ShareMovieDialog dialog(nullptr, history, summary, painter, previous);
    EXPECT_EQ(scale(dialog)->value(), 1);
    EXPECT_FALSE(hinted(dialog));
    EXPECT_TRUE(estimate(dialog).startsWith(QStringLiteral("560 × 375,"))) << estimate(dialog).toStdString();

    choose(dialog, MovieFormat::Mp4);
    EXPECT_EQ(scale(dialog)->value(), 2) << "raised to keep the borders sharp";
    EXPECT_FALSE(hinted(dialog));
    EXPECT_TRUE(estimate(dialog).startsWith(QStringLiteral("1120 × 750,"))) << estimate(dialog).toStdString();

    scale(dialog)->setValue(1);  // the user's own choice stays, with the hint
    EXPECT_TRUE(hinted(dialog));
    EXPECT_TRUE(estimate(dialog).startsWith(QStringLiteral("560 × 376,"))) << "H.264 takes even sizes";
    const MovieRequest chosen = dialog.request();
    // The estimate ends with the byte count rounded up to whole kilobytes of 1000 bytes: 12,001
    // bytes shows as 13 KB.
    EXPECT_TRUE(estimate(dialog).endsWith(QStringLiteral("%1 KB").arg((estimatedBytes(chosen, summary) + 999) / 1000)))
        << estimate(dialog).toStdString();

    scale(dialog)->setValue(3);
    choose(dialog, MovieFormat::WebM);
    EXPECT_EQ(scale(dialog)->value(), 3) << "a larger scale is left as it is";
    EXPECT_TRUE(estimate(dialog).startsWith(QStringLiteral("1680 × 1125,"))) << estimate(dialog).toStdString();
}

}  // namespace
}  // namespace senki
