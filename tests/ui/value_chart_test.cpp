#include "history/calendar.h"
#include "window_fixture.h"

#include <QLineSeries>
#include <QSlider>
#include <QValueAxis>

namespace senki {
namespace {

using testing::utf8;

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kGreen = qRgb(0, 128, 0);
constexpr QRgb kYellow = qRgb(255, 255, 0);

QImage grab(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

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
    std::vector<int> pointCounts() const
    {
        return {int(chart()->series(0)->count()), int(chart()->series(1)->count()), int(chart()->series(2)->count())};
    }
    std::vector<int> counts(int n) const { return {n, n, n}; }
    bool showsMap() const { return !view()->isHidden() && chart()->isHidden(); }
    bool showsChart() const { return view()->isHidden() && !chart()->isHidden(); }
    QRgb panelColour() const { return chart()->chart()->backgroundBrush().color().rgb() & 0xFFFFFF; }
};

TEST_F(ValueChartTest, ViewsBeforeAnyLoad)
{
    EXPECT_TRUE(showsMap());
    EXPECT_TRUE(chart()->backgroundPicture().isNull());

    action("chartViewAction")->trigger();  // 表: an empty chart on the panel colour
    EXPECT_TRUE(showsChart());
    EXPECT_TRUE(action("chartViewAction")->isChecked());
    EXPECT_FALSE(action("mapViewAction")->isChecked() || action("mapAndChartViewAction")->isChecked());
    EXPECT_EQ(pointCounts(), counts(0));
    QImage shot = grab(chart());
    EXPECT_EQ(at(shot, 3, 3), panelColour());
    EXPECT_FALSE(hasColour(shot, kRed));

    action("mapAndChartViewAction")->trigger();  // マップ+表: the clean map behind the empty chart
    EXPECT_TRUE(action("mapAndChartViewAction")->isChecked());
    EXPECT_EQ(chart()->backgroundPicture(), window.maps().baseMap());
    EXPECT_EQ(window.maps().chartBackMap(), window.maps().baseMap());
    shot = grab(chart());
    EXPECT_EQ(at(shot, 3, 3), at(window.maps().baseMap(), 3, 3));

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
            for (int i = 0; i < row.points; ++i)
                ASSERT_EQ(points[i], QPointF(i, summary.seriesValues(s)[std::size_t(i)]))
                    << "record " << row.record << " series " << s;
        }
    }
    // The axes span the points present.
    window.showRecord(5);
    auto* x = qobject_cast<QValueAxis*>(chart()->chart()->axes(Qt::Horizontal).first());
    auto* y = qobject_cast<QValueAxis*>(chart()->chart()->axes(Qt::Vertical).first());
    EXPECT_EQ(x->min(), 0);
    EXPECT_EQ(x->max(), 5);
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
    EXPECT_TRUE(chart()->isHidden());
    action("chartViewAction")->trigger();
    EXPECT_EQ(pointCounts(), counts(13)) << "at once, the lines up to the record shown";
    const QImage shot = grab(chart());
    EXPECT_TRUE(hasColour(shot, kRed));
    EXPECT_TRUE(hasColour(shot, kGreen));
    EXPECT_TRUE(hasColour(shot, kYellow));
}

TEST_F(ValueChartTest, TheBackgroundFollowsTheViewAndTheRecordShown)
{
    open(save(40, 3));
    slider()->setValue(4);

    action("chartViewAction")->trigger();  // Map → Table: no background
    EXPECT_TRUE(chart()->backgroundPicture().isNull());

    action("mapAndChartViewAction")->trigger();  // Table → Map+Table: the current map
    EXPECT_EQ(chart()->backgroundPicture(), window.maps().workMap());
    EXPECT_EQ(window.maps().chartBackMap(), window.maps().workMap());

    slider()->setValue(30);  // every record shown renews it
    EXPECT_EQ(chart()->backgroundPicture(), window.maps().workMap());

    action("mapViewAction")->trigger();  // Map+Table → Map → another record → Map+Table
    slider()->setValue(9);
    EXPECT_NE(chart()->backgroundPicture(), window.maps().workMap()) << "left as it was in the Map view";
    action("mapAndChartViewAction")->trigger();
    EXPECT_EQ(chart()->backgroundPicture(), window.maps().workMap());
    EXPECT_TRUE(action("mapAndChartViewAction")->isChecked());

    // Choosing it again copies the current map again and keeps the mark.
    action("mapAndChartViewAction")->trigger();
    EXPECT_TRUE(action("mapAndChartViewAction")->isChecked());
    EXPECT_EQ(window.maps().chartBackMap(), window.maps().workMap());

    // The view's copies are independent of the maps they came from.
    EXPECT_NE(chart()->backgroundPicture().constBits(), window.maps().workMap().constBits());
    EXPECT_NE(chart()->backgroundPicture().constBits(), window.maps().chartBackMap().constBits());
}

TEST(ValueChartDrawingTest, TheBackgroundIsStretchedBehindEverything)
{
    // Blue above, green below: the 375 rows go into the chart's 374.
    QImage picture(560, 375, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    for (int y = 188; y < 375; ++y)
        for (int x = 0; x < 560; ++x)
            picture.setPixel(x, y, qRgb(0, 200, 0));
    ValueChart chart;
    chart.resize(560, 374);
    chart.setBackgroundPicture(picture);
    picture.fill(Qt::white);  // the chart holds its own copy
    QImage drawn = grab(&chart);
    ASSERT_EQ(drawn.size(), QSize(560, 374));
    EXPECT_EQ(at(drawn, 1, 1), 0x0000FFu) << "outside the axes too";
    EXPECT_EQ(at(drawn, 558, 1), 0x0000FFu);
    EXPECT_EQ(at(drawn, 280, 100), 0x0000FFu) << "the plot area is not filled";
    EXPECT_EQ(at(drawn, 280, 250), 0x00C800u);
    EXPECT_EQ(at(drawn, 1, 372), 0x00C800u);

    chart.removeBackgroundPicture();
    drawn = grab(&chart);
    EXPECT_EQ(at(drawn, 1, 1), chart.chart()->backgroundBrush().color().rgb() & 0xFFFFFF);
}

}  // namespace
}  // namespace senki
