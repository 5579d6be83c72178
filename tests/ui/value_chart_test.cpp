/*
 * Tests of the value chart in the main window: which of map, chart or both each view action shows,
 * how the three series gain one point per record up to the record shown, where the split view puts
 * the chart, and how the key and time axis are labelled. The helpers grab widgets as RGB32 images
 * and compare colours with the alpha byte masked off. Most tests run inside WindowFixture, opening
 * synthetic saves through the scripted file dialog and moving between records with the slider or
 * showRecord.
 */
#include "history/calendar.h"
#include "window_fixture.h"

#include "map/owner_look.h"
#include "ui/axis_steps.h"

#include <QCategoryAxis>
#include <QLegend>
#include <QLineSeries>
#include <QSlider>
#include <QValueAxis>

namespace senki {
namespace {

using testing::utf8;

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kGreen = qRgb(0, 128, 0);
constexpr QRgb kYellow = qRgb(255, 255, 0);

// RGB32 gives every grab one pixel format, so pixel() values from different widgets compare as
// plain colours.
QImage grab(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Scans row by row and stops at the first match; masking with 0xFFFFFF drops the alpha byte, so a
// pixel matches on its colour alone.
bool hasColour(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

QRgb at(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

class ValueChartTest : public testing::WindowFixture {
protected:
    // Reads exactly three series; counts(n) builds the matching expectation of n points in each.
    std::vector<int> pointCounts() const
    {
        return {int(chart()->series(0)->count()), int(chart()->series(1)->count()), int(chart()->series(2)->count())};
    }
    std::vector<int> counts(int n) const { return {n, n, n}; }
    // isVisibleTo(&window) is used because the window is not shown in most tests, so isVisible
    // would be false throughout; each check also demands the other widget be hidden.
    bool showsMap() const { return view()->isVisibleTo(&window) && !chart()->isVisibleTo(&window); }
    bool showsChart() const { return !view()->isVisibleTo(&window) && chart()->isVisibleTo(&window); }
    ValueChart* mapChart() const { return window.findChild<ValueChart*>(QStringLiteral("mapChart")); }
    QRgb panelColour() const { return chart()->chart()->backgroundBrush().color().rgb() & 0xFFFFFF; }
};

TEST_F(ValueChartTest, ViewsBeforeAnyLoad)
{
    EXPECT_TRUE(showsMap());
    EXPECT_FALSE(mapChart()->isVisibleTo(&window));

    action("chartViewAction")->trigger();  // 表: an empty chart on the panel colour, with its key
    EXPECT_TRUE(showsChart());
    EXPECT_TRUE(action("chartViewAction")->isChecked());
    EXPECT_FALSE(action("mapViewAction")->isChecked() || action("mapAndChartViewAction")->isChecked());
    EXPECT_EQ(pointCounts(), counts(0));
    const QImage shot = grab(chart());
    // A pixel near the top-left corner must be the panel's own background colour.
    EXPECT_EQ(at(shot, 3, 3), panelColour());
    // Only the top half of the grab is searched; red there would mean a line was drawn on an empty
    // chart.
    EXPECT_FALSE(hasColour(shot.copy(0, 0, shot.width(), shot.height() / 2), kRed)) << "no line";

    action("mapAndChartViewAction")->trigger();  // マップ+表: the map, and the empty chart beside or under it
    EXPECT_TRUE(action("mapAndChartViewAction")->isChecked());
    EXPECT_TRUE(view()->isVisibleTo(&window) && mapChart()->isVisibleTo(&window));

    action("mapViewAction")->trigger();
    EXPECT_TRUE(showsMap());
    EXPECT_TRUE(action("mapViewAction")->isChecked());
}

TEST_F(ValueChartTest, RefillGivesEachSeriesThePointsUpToTheRecordShown)
{
    open(save(300, 6));
    action("chartViewAction")->trigger();
    const WarSummary& summary = window.summary();
    struct Row {
        int record;
        int points;
    };
    // Record 0 leaves the chart empty; the lines reach every record of a long war.
    for (const Row row : {Row{0, 0}, Row{1, 2}, Row{5, 6}, Row{255, 256}, Row{299, 300}, Row{0, 0}}) {
        window.showRecord(row.record);
        ASSERT_EQ(pointCounts(), counts(row.points)) << row.record;
        for (int s = 0; s < 3; ++s) {
            const QList<QPointF> points = chart()->series(s)->points();
            // Point i lies at x = i, y = that series' value at record i.
            for (int i = 0; i < row.points; ++i)
                ASSERT_EQ(points[i], QPointF(i, summary.seriesValues(s)[std::size_t(i)]))
                    << "record " << row.record << " series " << s;
        }
    }
    // The axes span the points present.
    window.showRecord(5);
    // QCategoryAxis derives from QValueAxis, so the year axis read in a later test also gives its
    // range through this cast.
    auto* x = qobject_cast<QValueAxis*>(chart()->chart()->axes(Qt::Horizontal).first());
    auto* y = qobject_cast<QValueAxis*>(chart()->chart()->axes(Qt::Vertical).first());
    EXPECT_EQ(x->min(), 0);
    EXPECT_EQ(x->max(), 5);
    // low and high start at series 0's first value and widen over records 0 to 5 of all three
    // series; the vertical axis must match them exactly, with no margin.
    int low = summary.seriesValues(0)[0], high = low;
    for (int s = 0; s < 3; ++s)
        for (std::size_t i = 0; i <= 5; ++i) {
            low = std::min(low, summary.seriesValues(s)[i]);
            high = std::max(high, summary.seriesValues(s)[i]);
        }
    EXPECT_EQ(y->min(), low);
    EXPECT_EQ(y->max(), high);
}

TEST_F(ValueChartTest, TheChartIsRefilledWhileHidden)
{
    open(save(40));
    slider()->setValue(12);
    // Moving the slider while only the map shows leaves the chart hidden; on showing it must
    // already hold the 13 points of records 0 to 12.
    EXPECT_TRUE(chart()->isHidden());
    action("chartViewAction")->trigger();
    EXPECT_EQ(pointCounts(), counts(13)) << "at once, the lines up to the record shown";
    const QImage shot = grab(chart());
    // Red, green and yellow must all appear, one colour for each series' line.
    EXPECT_TRUE(hasColour(shot, kRed));
    EXPECT_TRUE(hasColour(shot, kGreen));
    EXPECT_TRUE(hasColour(shot, kYellow));
}

// マップ+表 lays the chart beside a wide map page and under a tall one, never
// over the map, the lines reaching the record shown.
TEST_F(ValueChartTest, MapAndChartLaysTheChartBesideOrUnderTheMap)
{
    // Shown so that each resize lays the map and chart out with real geometry.
    window.show();
    open(save(40, 3));
    action("mapAndChartViewAction")->trigger();
    slider()->setValue(30);
    // Slider value 30 gives 31 points: records 0 to 30 inclusive.
    EXPECT_EQ(mapChart()->series(0)->count(), 31);
    struct Case {
        QSize window;
        bool beside;
    };
    // 1500 × 700 is wider than tall, so the chart must lie to the right of the map; 700 × 1000 is
    // taller, so it must lie below.
    for (const Case c : {Case{{1500, 700}, true}, Case{{700, 1000}, false}}) {
        window.resize(c.window);
        // Lets the pending layout run before the geometry is read.
        QCoreApplication::processEvents();
        const QRect map = view()->geometry();
        const QRect chart = mapChart()->geometry();
        EXPECT_FALSE(map.intersects(chart)) << c.window.width();
        // QRect::right() and bottom() are the last pixel inside, so the strict comparison leaves
        // no shared column or row.
        EXPECT_TRUE(c.beside ? chart.left() > map.right() : chart.top() > map.bottom()) << c.window.width();
        EXPECT_GT(chart.width() * chart.height(), 0);
    }
    action("mapViewAction")->trigger();
    EXPECT_FALSE(mapChart()->isVisibleTo(&window));
    EXPECT_EQ(view()->geometry().size(), view()->parentWidget()->size()) << "the map has its page again";
}

// The key names the three values as the player named them, "値 N" the
// others; the time axis names the years the lines have reached.
TEST_F(ValueChartTest, TheKeyNamesTheValuesAndTheTimeAxisTheYears)
{
    // A chart of its own, outside the window, so naming is checked with no save loaded.
    ValueChart chart;
    EXPECT_TRUE(chart.chart()->legend()->isVisible());
    EXPECT_EQ(chart.series(0)->name(), QStringLiteral("値 1"));
    OwnerNames names;
    // Two names for three values, so the third keeps "値 3"; "<b>" must come out escaped, shown as
    // text rather than as markup.
    names.values = {"兵力", "<b>"};
    chart.nameValues(OwnerLook(names));
    EXPECT_EQ(chart.series(0)->name(), QStringLiteral("兵力"));
    EXPECT_EQ(chart.series(1)->name(), QStringLiteral("&lt;b&gt;")) << "shown as it is written";
    EXPECT_EQ(chart.series(2)->name(), QStringLiteral("値 3"));

    open(save(300, 6));
    action("chartViewAction")->trigger();
    // this-> picks the fixture's window chart over the local chart above.
    auto* years = qobject_cast<QCategoryAxis*>(this->chart()->chart()->axes(Qt::Horizontal).first());
    ASSERT_NE(years, nullptr);
    // Checked from the longest span down, so the labels must shrink as well as grow.
    for (const int record : {299, 30, 0}) {
        window.showRecord(record);
        QStringList expected;
        // Only the year strings are compared, in the order yearLabels gives them for record + 1
        // records.
        for (const auto& [year, january] : yearLabels(record + 1))
            expected << year;
        EXPECT_EQ(years->categoriesLabels(), expected) << record;
        // Guards against passing by comparing two empty lists; 300 half-month records span twelve
        // and a half years.
        if (record == 299) {
            EXPECT_FALSE(expected.isEmpty()) << "twelve years of war";
        }
    }
}

}  // namespace
}  // namespace senki
