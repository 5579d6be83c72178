// The window made for long wars: the whole history on the timeline, the keys,
// the jumps to where the map changes, zoom, hover, legend, holdings, speeds
// and following a save that the game keeps writing.

#include "history/calendar.h"
#include "support/reference_fill.h"
#include "support/save_files.h"
#include "ui/axis_steps.h"
#include "ui/holdings_chart.h"
#include "ui/legend_panel.h"
#include "ui/timeline_slider.h"
#include "window_fixture.h"

#include <QCategoryAxis>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QValueAxis>

#include <cmath>
#include <fstream>

namespace senki {
namespace {

using testing::utf8;

// Ten records: the map changes at records 3 (two provinces) and 7 (one);
// at record 5 province 40 passes from owner 0 to owner 1, both white.
std::vector<HistoryRecord> tenRecords()
{
    // Every province starts at owner 8 and province 40 at owner 0; one record is changed in place,
    // so each change carries into all later records.
    HistoryRecord record;
    record.ownerCodes.fill(8);
    record.ownerCodes[40] = 0;
    std::vector<HistoryRecord> war;
    for (int i = 0; i < 10; ++i) {
        // Two provinces change here, which makes the strip read 2 at index 3.
        if (i == 3) {
            record.ownerCodes[31] = 4;
            record.ownerCodes[32] = 4;
        }
        // Owners 0 and 1 share a colour, so the strip shows 0 at index 5.
        if (i == 5)
            record.ownerCodes[40] = 1;
        if (i == 7)
            record.ownerCodes[33] = 18;
        record.seriesValues = {i, 2 * i, 3 * i};
        // A copy is pushed, so earlier records keep the owners they had.
        war.push_back(record);
    }
    return war;
}

class LongWarTest : public testing::WindowFixture {
protected:
    int position() const { return slider()->value(); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Key clicks go to the slider, since it has the timeline's keys.
        QTest::keyClick(slider(), Qt::Key(key), modifiers);
    }
    // Lets events run until `done` or two seconds have passed.
    template <typename Done>
    bool waitFor(Done&& done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        // The condition is checked once more, so one that came true during the last pass still
        // counts.
        return done();
    }
};

TEST_F(LongWarTest, TheTimelineReachesTheLastRecordWithTheKeysOfTheWindow)
{
    open(save(300));
    // A 300-record save gives positions 0 to 299.
    EXPECT_EQ(slider()->maximum(), 299);
    slider()->setValue(10);
    // The arrow keys and the page keys all move one record from 10; Home and End go to the ends.
    const std::pair<int, int> keys[] = {
        {Qt::Key_Left, 9},  {Qt::Key_Up, 9},        {Qt::Key_PageUp, 9}, {Qt::Key_Right, 11},
        {Qt::Key_Down, 11}, {Qt::Key_PageDown, 11}, {Qt::Key_Home, 0},   {Qt::Key_End, 299},
    };
    for (const auto& [key, expected] : keys) {
        // Reset before each key, so every expected value is measured from 10.
        slider()->setValue(10);
        press(key);
        EXPECT_EQ(position(), expected) << QKeySequence(key).toString().toStdString();
    }
    EXPECT_EQ(caption(), utf8(recordCaption(299)));
}

TEST_F(LongWarTest, JumpsLandWhereTheMapChanges)
{
    testing::writeSave(dir.file("ten.sav"), tenRecords());
    open(dir.file("ten.sav"));
    const std::vector<int> strip = window.findChild<ChangeStrip*>()->changes();
    EXPECT_EQ(strip, (std::vector<int>{0, 0, 0, 2, 0, 0, 0, 1, 0, 0})) << "white to white is no change";
    // From 0, next goes to 3, then to 7, then stays at 7 because no change follows.
    for (const int expected : {3, 7, 7}) {
        action("nextChangeAction")->trigger();
        EXPECT_EQ(position(), expected);
    }
    // From 7, previous goes to 3 and stays there; record 0 has no change of its own.
    for (const int expected : {3, 3}) {
        action("previousChangeAction")->trigger();
        EXPECT_EQ(position(), expected);
    }
    EXPECT_EQ(caption(), utf8(recordCaption(3)));
}

// Fitted (the default) the whole map fills its view; a whole zoom shows every
// square of the map, scrolling where the map is larger than the view, and
// the window keeps its size: no zoom is refused.
TEST_F(LongWarTest, EveryZoomShowsTheMapAndTheWindowKeepsItsSize)
{
    // Shown, so the viewport has a real size to fit the map to.
    window.show();
    open(save(20));
    const QImage map = window.maps().workMap();
    const QSize size = window.size();
    EXPECT_TRUE(action("fitZoomAction")->isChecked());
    const double fitted = view()->zoom();
    EXPECT_GT(fitted, 1.0) << "the map grows with the window";
    EXPECT_TRUE(std::abs(fitted * map.width() - view()->viewport()->width()) < 1 ||
                std::abs(fitted * map.height() - view()->viewport()->height()) < 1)
        << "it fills the view's width or height";
    for (const int zoom : {3, 2, 1}) {
        action(("zoom" + std::to_string(zoom) + "Action").c_str())->trigger();
        // Events run so that the view's scaling and scroll bars are updated before they are
        // checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(view()->zoom(), zoom);
        // Scaled with FastTransformation, so each map square becomes a zoom×zoom block.
        EXPECT_TRUE(viewShows(map.scaled(map.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation)))
            << "zoom " << zoom;
        EXPECT_EQ(window.size(), size) << "zoom " << zoom;
        // A horizontal scroll range must exist exactly when the scaled width exceeds the viewport,
        // e.g. 3×width against the viewport width.
        EXPECT_EQ(view()->horizontalScrollBar()->maximum() > 0, map.width() * zoom > view()->viewport()->width())
            << "zoom " << zoom << ": it scrolls where it is larger than its view";
    }
    // Hovering still names the province under the pointer, however scrolled.
    action("zoom3Action")->trigger();
    // Scrolled to its right end, so hovering has to allow for the scroll offset.
    view()->horizontalScrollBar()->setValue(view()->horizontalScrollBar()->maximum());
    hoverProvince(40);
    EXPECT_TRUE(status().startsWith(QStringLiteral("州 40 — "))) << status().toStdString();

    action("fitZoomAction")->trigger();
    EXPECT_DOUBLE_EQ(view()->zoom(), fitted);
    EXPECT_EQ(view()->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view()->verticalScrollBar()->maximum(), 0);
}

// The date shown large beside the timeline, the play button naming what it
// will do (while the menu's 自動 names the mode in force), the years beneath
// the timeline.
TEST_F(LongWarTest, TheDateAndPlayAreInViewBesideTheYears)
{
    window.show();
    open(save(144));
    // The expected dates put records half a month apart from 1939/09/下旬 at record 0, so record 42
    // is 21 months on: 1941/06/下旬.
    slider()->setValue(42);
    auto* date = window.findChild<QLabel*>(QStringLiteral("dateLabel"));
    auto* play = window.findChild<QPushButton*>(QStringLiteral("playButton"));
    ASSERT_TRUE(date && play);
    EXPECT_EQ(date->text(), QStringLiteral("1941/06/下旬"));
    EXPECT_TRUE(date->isVisible() && play->isVisible());
    EXPECT_EQ(play->text(), QStringLiteral("▶ 再生"));
    play->click();
    EXPECT_TRUE(window.autoPlaying());
    EXPECT_EQ(play->text(), QStringLiteral("❚❚ 一時停止"));
    EXPECT_EQ(action("autoPlayAction")->text(), QStringLiteral("自動"));
    play->click();
    EXPECT_FALSE(window.autoPlaying());
    EXPECT_EQ(play->text(), QStringLiteral("▶ 再生"));
    EXPECT_EQ(action("autoPlayAction")->text(), QStringLiteral("停止"));

    auto* years = window.findChild<YearScale*>();
    // grab forces a paint, which is needed before labelledYears is read.
    years->grab();  // painted
    EXPECT_EQ(years->labelledYears(), (std::vector<int>{1940, 1941, 1942, 1943, 1944, 1945}));
}

TEST_F(LongWarTest, HoverLegendAndHoldingsTellWhoHoldsWhat)
{
    testing::writeSave(dir.file("ten.sav"), tenRecords());
    open(dir.file("ten.sav"));
    slider()->setValue(8);
    hoverProvince(31);
    // Province 31 passed to owner 4 at record 3, which is 1939/11/上旬.
    EXPECT_EQ(status(), QStringLiteral("州 31 — 所有者 4 — 1939/11/上旬 から")) << status().toStdString();

    QStringList legend;
    for (int row = 0; row < window.findChild<LegendPanel*>()->count(); ++row)
        legend << window.findChild<LegendPanel*>()->item(row)->text();
    // At record 8 owner 8 still holds every province that never changed: 74 of them.
    EXPECT_EQ(legend, QStringList({"所有者 8: 74 州", "所有者 4: 2 州", "所有者 1: 1 州", "所有者 18: 1 州"}));

    const auto* holdings = window.findChild<HoldingsChart*>();
    // Owner 0 gets a line too, for the records before 5 when it held province 40.
    EXPECT_EQ(holdings->lineCount(), 5) << "owners 0, 1, 4, 8 and 18";
    const auto lines = holdings->chart()->series();
    // Index 2 is owner 4 in the order 0, 1, 4, 8, 18; each point is (record, provinces held), with
    // 0 at record 2 and 2 at record 3.
    const auto* owner4 = qobject_cast<QLineSeries*>(lines.at(2));
    EXPECT_EQ(owner4->name(), QStringLiteral("所有者 4"));
    EXPECT_EQ(owner4->at(2), QPointF(2, 0));
    EXPECT_EQ(owner4->at(3), QPointF(3, 2));
    // Gridlines on whole numbers of provinces, the top one above the most
    // held (74), and the years along the bottom.
    const auto* provinces = qobject_cast<QValueAxis*>(holdings->chart()->axes(Qt::Vertical).first());
    // Ticks every 20 with the top at 80, the first step above the 74 provinces held at most.
    EXPECT_EQ(provinces->tickInterval(), 20);
    EXPECT_EQ(provinces->max(), 80);
    auto* years = qobject_cast<QCategoryAxis*>(holdings->chart()->axes(Qt::Horizontal).first());
    ASSERT_NE(years, nullptr);
    // Ten records reach only one January, 1940/01/上旬 at record 7.
    EXPECT_EQ(years->categoriesLabels(), QStringList{QStringLiteral("1940")});
}

// About ten years named along a war of any length, each at its January.
TEST(YearLabelsTest, AboutTenYearsAtTheirJanuaries)
{
    const auto years = [](int records) {
        QStringList named;
        for (const auto& [year, record] : yearLabels(records)) {
            EXPECT_EQ(QString::fromStdString(recordDateText(record)), year + QStringLiteral("/01/上旬"));
            named << year;
        }
        return named.join(QLatin1Char(' '));
    };
    // Seven records end at 1939/12/下旬, before any January; the eighth is 1940/01/上旬.
    EXPECT_EQ(years(7), QString());
    EXPECT_EQ(years(8), QStringLiteral("1940"));
    EXPECT_EQ(years(144), QStringLiteral("1940 1941 1942 1943 1944 1945"));
    // At 600 records the labels go every five years.
    EXPECT_EQ(years(600), QStringLiteral("1940 1945 1950 1955 1960"));
    EXPECT_EQ(years(2400).split(QLatin1Char(' ')).size(), 10);
}

TEST_F(LongWarTest, TheChangedProvincesAreOutlinedOnTheViewOnly)
{
    testing::writeSave(dir.file("ten.sav"), tenRecords());
    open(dir.file("ten.sav"));
    slider()->setValue(3);
    action("highlightChangesAction")->trigger();
    // Pure red pixels in the shown picture count as outlines; more than 50 must be drawn around
    // the two provinces changed at record 3.
    int red = 0;
    for (int y = 0; y < view()->picture().height(); ++y)
        for (int x = 0; x < view()->picture().width(); ++x)
            red += (view()->picture().pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    EXPECT_GT(red, 50);
    EXPECT_TRUE(testing::sameColours(window.maps().workMap(),
                                     testing::referencePaint(window.maps().baseMap(), tenRecords()[3].ownerCodes)))
        << "the map that is saved stays plain";
    slider()->setValue(4);
    // Record 4 changes nothing, so no outline is drawn and the picture equals the plain map.
    EXPECT_TRUE(view()->picture() == window.maps().workMap()) << "nothing changed at record 4";
}

TEST_F(LongWarTest, SpeedsAndGoingToADate)
{
    open(save(40));
    // Faster halves the interval, 500 → 250 → 125 → 63, and stays at 63; slower stops at 2000; the
    // speed actions set it directly.
    const std::pair<const char*, int> steps[] = {
        {"fasterAction", 250}, {"fasterAction", 125},  {"fasterAction", 63},   {"fasterAction", 63},
        {"slowerAction", 125}, {"speed0Action", 2000}, {"slowerAction", 2000}, {"speed2Action", 500},
    };
    for (const auto& [name, interval] : steps) {
        action(name)->trigger();
        EXPECT_EQ(playTimer()->interval(), interval) << name;
    }
    action("playPauseAction")->trigger();
    EXPECT_TRUE(window.autoPlaying());
    action("playPauseAction")->trigger();
    EXPECT_FALSE(window.autoPlaying());

    // Each ask takes the next answer in order: a date (record 6), a record number, then a month
    // alone (1940/3 → 1940/03/上旬, record 11).
    dialogs.textAnswers = {QStringLiteral("1939/12/下旬"), QStringLiteral("25"), QStringLiteral("1940/3")};
    action("goToRecordAction")->trigger();
    EXPECT_EQ(position(), 6);
    action("goToRecordAction")->trigger();
    EXPECT_EQ(position(), 25);
    // The second ask is offered the date of record 6, where the first answer went.
    EXPECT_EQ(dialogs.askedTexts.back().second, QStringLiteral("1939/12/下旬")) << "the date shown is offered";
    EXPECT_TRUE(dialogs.askedTexts.back().first.contains(QStringLiteral("記録は 1939/09/下旬 から 1941/05/上旬 まで")))
        << "the range as dates";
    action("goToRecordAction")->trigger();
    EXPECT_EQ(position(), 11) << "a date typed without an input method";

    // A text that names no record is asked about again, kept, the reason above.
    const QString tooLong = QStringLiteral("1940") + QString(28000, QLatin1Char(' ')) + QStringLiteral("/3");
    // One command goes through all four answers, because each text that names no record is asked
    // about again with its reason; no fifth answer is given, so the record stays at 11.
    dialogs.textAnswers = {QStringLiteral("1950年1月下旬"), QStringLiteral("1939/05"), QStringLiteral("4０"), tooLong};
    action("goToRecordAction")->trigger();
    EXPECT_EQ(position(), 11);
    EXPECT_TRUE(boxes().empty()) << "no box";
    ASSERT_EQ(dialogs.askedTexts.size(), 8u);
    // The eighth ask quotes the over-long text cut after 60 blanks and marked with an ellipsis.
    EXPECT_TRUE(dialogs.askedTexts[7].first.startsWith(QStringLiteral("「1940") + QString(60, QLatin1Char(' ')) +
                                                       QStringLiteral("…」は日付でも記録の番号でもありません")));
    // The fifth ask, the first asked again, keeps the rejected text in the field.
    const auto& [pastLabel, pastText] = dialogs.askedTexts[4];
    EXPECT_TRUE(pastLabel.startsWith(QStringLiteral("1950年1月下旬 の記録はありません (最後は 1941/05/上旬)")))
        << pastLabel.toStdString();
    EXPECT_EQ(pastText, QStringLiteral("1950年1月下旬"));
    EXPECT_TRUE(dialogs.askedTexts[5].first.startsWith(QStringLiteral("1939/05 は開戦より前です")));
    // With its full-width zero, "4０" is rejected as a record and is offered again as written.
    EXPECT_TRUE(dialogs.askedTexts[6].first.startsWith(QStringLiteral("記録 4０ はありません")));
    EXPECT_EQ(dialogs.askedTexts[6].second, QStringLiteral("4０"));
}

// The game writes on: records appended in place, then a longer file put in
// the save's place, then a file caught half written; then a shorter save of
// its own (an older game saved again under that name), and one whose last
// record is cut.
TEST_F(LongWarTest, TheViewerFollowsTheSaveAsTheGameWrites)
{
    const std::string path = dir.file("live.sav");
    auto war = savegen::syntheticWar(30, 5);
    testing::writeSave(path, {war.begin(), war.begin() + 10});
    open(path);
    // Set to a middle record, so appending must not move what is shown.
    slider()->setValue(4);

    {
        std::ofstream file(path, std::ios::binary | std::ios::app);
        const auto more = testing::saveFileOf({war.begin(), war.begin() + 20});
        // Only the last 10 records of a 20-record file are appended, so the file on disk grows
        // into the 20-record save.
        file.write(reinterpret_cast<const char*>(more.data()) + more.size() - 10 * kRecordSize, 10 * kRecordSize);
    }
    ASSERT_TRUE(waitFor([&] { return slider()->maximum() == 19; })) << "appended records within two seconds";
    EXPECT_EQ(position(), 4) << "the record shown stays";

    // At the last record before the replacement, so the view follows the new end to 29.
    slider()->setValue(19);
    testing::writeSave(dir.file("next.sav"), {war.begin(), war.begin() + 30});
    // The rename puts a new file under the same path, so it is a replacement rather than bytes
    // appended.
    std::filesystem::rename(dir.file("next.sav"), path);
    ASSERT_TRUE(waitFor([&] { return slider()->maximum() == 29; })) << "a replaced file within two seconds";
    EXPECT_EQ(position(), 29) << "at the end, the end is followed";
    EXPECT_EQ(caption(), utf8(recordCaption(29)));

    // 500 zero bytes cannot be read as a save, so the 30-record history stays.
    testing::writeBytes(path, std::vector<std::uint8_t>(500, 0));
    ASSERT_TRUE(waitFor([&] { return status().contains(QStringLiteral("前の記録を表示しています")); }));
    EXPECT_EQ(window.history().lastIndex(), 29) << "the last good history stays";
    EXPECT_EQ(caption(), utf8(recordCaption(29)));

    testing::writeSave(path, {war.begin(), war.begin() + 8});
    ASSERT_TRUE(waitFor([&] { return slider()->maximum() == 7; })) << "a valid shorter save is shown";
    // The old position, 29, is past the new end, so the shorter save is shown from record 7.
    EXPECT_EQ(position(), 7);
    EXPECT_EQ(caption(), utf8(recordCaption(7)));

    auto cut = testing::saveFileOf({war.begin(), war.begin() + 12});
    // Cutting 50 bytes leaves the last record incomplete; the 8-record history read before stays.
    cut.resize(cut.size() - 50);
    testing::writeBytes(path, cut);
    ASSERT_TRUE(waitFor([&] { return status().contains(QStringLiteral("前の記録を表示しています")); }));
    EXPECT_EQ(window.history().lastIndex(), 7) << "a save whose last record is cut is being written";
}

}  // namespace
}  // namespace senki
