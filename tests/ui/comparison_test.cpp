// 移動 > "比較...": the comparison's picture and table in the window, the
// ways back to the record shown, and saving the picture.

#include "export/comparison_sheet.h"
#include "export/map_snapshot.h"
#include "export/record_comparison.h"
#include "history/calendar.h"
#include "map/owner_look.h"
#include "map/pixel_image.h"
#include "support/known_changes.h"
#include "support/reference_fill.h"
#include "support/save_files.h"
#include "ui/comparison_controller.h"
#include "ui/comparison_panel.h"
#include "ui/legend_panel.h"
#include "window_fixture.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace senki {
namespace {

using testing::utf8;

// Fixture for the comparison tests: opens the war of known changes and builds, apart from the
// window, the picture, sheet, table rows and record maps the window is expected to show.
class ComparisonTest : public testing::WindowFixture {
protected:
    // The war of known changes, shown at record `shown`.
    void openKnownChanges(int shown)
    {
        // Written once: a file rewritten under the window's watch would be read again.
        if (!std::filesystem::exists(dir.file("known.sav")))
            testing::writeSave(dir.file("known.sav"), testing::knownChangesWar());
        open(dir.file("known.sav"));
        // Set after `open`, so the record shown is `shown` when "比較..." is chosen.
        slider()->setValue(shown);
    }
    // "比較..." answered with record `chosen`.
    void compareWith(std::int32_t chosen)
    {
        // The answer is queued before the action is triggered; the record dialog takes it from
        // `recordAnswers` when it is asked.
        dialogs.recordAnswers.push_back(chosen);
        action("compareAction")->trigger();
    }
    RecordComparison comparison(std::int32_t from, std::int32_t to) const
    {
        // The test expects a comparison to exist for the two records; `value()` takes it out of
        // the result.
        return compareRecords(window.history(), from, to).value();
    }
    QImage expectedPicture(const RecordComparison& comparison, int scale = 1)
    {
        // Painted with the fixture's own painter and converted to RGB32 so that it compares pixel
        // for pixel with `shown()`.
        return comparisonPicture(comparison, painter_, scale).convertToFormat(QImage::Format_RGB32);
    }
    QImage expectedSheet(const RecordComparison& comparison)
    {
        // The sheet is what the save button writes: the picture with the default owner names at
        // kSheetScale.
        return comparisonSheet(comparison, painter_, OwnerLook(), kSheetScale).convertToFormat(QImage::Format_RGB32);
    }
    QImage recordMap(int record) const
    {
        // The reference fill paints the base map with that record's owner codes, without the
        // window's painter.
        return testing::referencePaint(window.maps().baseMap(),
                                       testing::knownChangesWar()[std::size_t(record)].ownerCodes);
    }
    QImage shown() const { return view()->picture().convertToFormat(QImage::Format_RGB32); }
    bool comparing() const
    {
        // Besides its answer, every call checks that the `besideMap` widget is hidden exactly when
        // the comparison panel is visible.
        const bool panel = !window.findChild<ComparisonPanel*>()->isHidden();
        EXPECT_EQ(panel, window.findChild<QWidget*>(QStringLiteral("besideMap"))->isHidden())
            << "the panel takes the place of the legend and the chronicle";
        return panel;
    }
    // The table's cells, a row each.
    std::vector<QStringList> tableRows() const
    {
        // Each cell must hold an item; the texts are read row by row, column by column.
        const auto* table = window.findChild<QTableWidget*>(QStringLiteral("comparisonTable"));
        std::vector<QStringList> rows;
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->columnCount(); ++column)
                cells << table->item(row, column)->text();
            rows.push_back(cells);
        }
        return rows;
    }
    static std::vector<QStringList> rowsOf(const RecordComparison& comparison)
    {
        std::vector<QStringList> rows;
        // One row per owner, in the order of the holdings: name, count at the earlier record, at
        // the later one, gained, lost.
        for (const OwnerBalance& owner : comparison.holdings.owners)
            rows.push_back({QString::fromStdString(OwnerLook().name(owner.owner)), QString::number(owner.atFrom),
                            QString::number(owner.atTo), QString::number(owner.gained), QString::number(owner.lost)});
        return rows;
    }
    QString heading() const { return window.findChild<QLabel*>(QStringLiteral("comparisonHeading"))->text(); }

private:
    TerritoryPainter painter_{pixelsOf(loadBaseMap().value())};
};

TEST_F(ComparisonTest, ShowsThePictureAndTheTableFromTheEarlierRecordToTheLater)
{
    struct Case {
        int shown;
        int chosen;
        int from;
        int to;
        int changed;
    };
    // From and to are the earlier and the later of shown and chosen: shown 2 with chosen 0
    // compares 0 to 2; changed is the count the heading must show.
    const Case cases[] = {
        {2, 0, 0, 2, 4},  // the chosen record is the earlier one
        {0, 1, 0, 1, 4},  // the record shown is
        {1, 1, 1, 1, 0},  // the same record: nothing changed, still shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "shown " << c.shown << ", chosen " << c.chosen);
        openKnownChanges(c.shown);
        compareWith(c.chosen);
        ASSERT_TRUE(comparing());
        const RecordComparison expected = comparison(c.from, c.to);
        EXPECT_TRUE(shown() == expectedPicture(expected));
        EXPECT_EQ(tableRows(), rowsOf(expected));
        EXPECT_TRUE(heading().contains(comparisonDates(expected))) << heading().toStdString();
        EXPECT_TRUE(heading().contains(QStringLiteral(": %1\n").arg(c.changed))) << heading().toStdString();
        EXPECT_TRUE(heading().contains(QStringLiteral("Esc"))) << heading().toStdString();
        // Comparing leaves the caption and the work map on the record shown, not on either record
        // compared.
        EXPECT_EQ(caption(), utf8(recordCaption(c.shown)));
        EXPECT_TRUE(window.maps().workMap() == recordMap(c.shown)) << "the snapshot still takes the record shown";
        action("leaveComparisonAction")->trigger();
    }
    // Traced: the first dialog offers 0, the second offers 0 (the choice before it), the third
    // offers 1 (the second choice).
    EXPECT_EQ(dialogs.offeredRecords, (std::vector<std::int32_t>{0, 0, 1})) << "the last choice is offered again";
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ComparisonTest, EscapeAndAnyOtherRecordShownReturnToTheRecordsMap)
{
    // The window is shown and made active so the Escape key sent to the slider reaches a window
    // that has focus.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Escape", [&] { QTest::keyClick(slider(), Qt::Key_Escape); }},
        {"the slider", [&] { slider()->setValue(0); }},
        {"auto-play", [&] { window.playNextRecord(); }},
        {"choosing again and cancelling", [&] { action("compareAction")->trigger(); }},
        {"a reload of the save",
         [&] {
             window.reloadHistory();
             EXPECT_TRUE(savesRead());
         }},
        {"another view", [&] { action("holdingsViewAction")->trigger(); }},
    };
    // Each way of leaving starts from a fresh open at record 1 compared with record 0.
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        openKnownChanges(1);
        const QSize size = window.size();
        compareWith(0);
        ASSERT_TRUE(comparing());
        EXPECT_EQ(window.size(), size) << "the table takes the legend's place at its width";
        leave();
        EXPECT_FALSE(comparing());
        EXPECT_EQ(window.size(), size);
        EXPECT_FALSE(action("leaveComparisonAction")->isEnabled());
        // Afterwards the view is the plain map of whatever record the slider now holds: 0 after
        // the slider way, 1 after the others.
        EXPECT_TRUE(shown() == recordMap(slider()->value()));
        EXPECT_EQ(caption(), utf8(recordCaption(slider()->value())));
    }
}

TEST_F(ComparisonTest, HoverTellsTheOwnersAtBothRecords)
{
    openKnownChanges(2);
    compareWith(0);
    const QString dates = comparisonDates(comparison(0, 2));
    // Between records 0 and 2 province 40 passes from owner 4 to 13 and province 77 stays with 13;
    // the dates of the pair close each line.
    hoverProvince(40);
    EXPECT_EQ(status(), QStringLiteral("州 40 — 所有者 4 → 所有者 13 (%1)").arg(dates)) << status().toStdString();
    hoverProvince(77);
    EXPECT_EQ(status(), QStringLiteral("州 77 — 所有者 13 — 変化なし (%1)").arg(dates)) << status().toStdString();
    action("leaveComparisonAction")->trigger();
    hoverProvince(40);
    EXPECT_TRUE(status().startsWith(QStringLiteral("州 40 — 所有者 13 — "))) << "the record shown again";
}

TEST_F(ComparisonTest, ZoomRedrawsTheComparisonAtTheNewZoom)
{
    window.show();
    openKnownChanges(1);
    compareWith(0);
    // At zoom 2 the expected picture is painted at scale 2; the pending events are run first so
    // the redraw has happened.
    action("zoom2Action")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(viewShows(expectedPicture(comparison(0, 1), 2)));
    EXPECT_TRUE(comparing());
}

TEST_F(ComparisonTest, ThePictureIsSavedAsPngOrBmpAndAFailureIsReported)
{
    struct Case {
        const char* name;
        MessageKind box;  // Plain: none
    };
    // png and uppercase BMP names are written; a missing folder gives an error box and a jpg name
    // a warning, with no file made in either.
    const Case cases[] = {
        {"comparison.png", MessageKind::Plain},
        {"comparison.BMP", MessageKind::Plain},
        {"missing/comparison.png", MessageKind::Error},
        {"comparison.jpg", MessageKind::Warning},
    };
    openKnownChanges(2);
    compareWith(0);
    const QImage expected = expectedSheet(comparison(0, 2));
    auto* save = window.findChild<QPushButton*>(QStringLiteral("saveComparisonButton"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that `boxes()` holds only this save's messages.
        dialogs.messages.clear();
        const std::string path = dir.file(c.name);
        dialogs.fileAnswers.push_back(utf8(path));
        save->click();
        if (c.box == MessageKind::Plain) {
            EXPECT_TRUE(boxes().empty());
            // The file read back must equal the sheet, not the picture on screen.
            EXPECT_TRUE(QImage(utf8(path)).convertToFormat(QImage::Format_RGB32) == expected);
            EXPECT_TRUE(status().startsWith(QFileInfo(utf8(path)).fileName() + QStringLiteral(" を書き出しました (")))
                << status().toStdString();
        } else {
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_EQ(boxes().front().kind, c.box);
            EXPECT_FALSE(std::filesystem::exists(path));
        }
    }
    // The last file dialog must offer both formats and ask before overwriting.
    const FileDialogSettings& settings = dialogs.fileSettings.back();
    EXPECT_TRUE(settings.filter.contains(QStringLiteral("*.png")) && settings.filter.contains(QStringLiteral("*.bmp")));
    EXPECT_TRUE(settings.confirmOverwrite);
    EXPECT_TRUE(comparing()) << "saving leaves the comparison on screen";
}

TEST_F(ComparisonTest, CancellingTheChoiceChangesNothing)
{
    EXPECT_FALSE(action("compareAction")->isEnabled()) << "nothing to compare before a history is loaded";
    openKnownChanges(1);
    EXPECT_TRUE(action("compareAction")->isEnabled());
    // No record answer is queued, so the dialog is cancelled: it is offered once and the map,
    // slider and boxes stay as they were.
    action("compareAction")->trigger();
    EXPECT_EQ(dialogs.offeredRecords.size(), 1u);
    EXPECT_FALSE(comparing());
    EXPECT_TRUE(shown() == recordMap(1));
    EXPECT_EQ(slider()->value(), 1);
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace senki
