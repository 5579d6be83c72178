// One whole record display as the slider and auto-play run it: the painting,
// the chart refill at 256 points, the caption and the map view's picture,
// followed by a forced repaint of what is on screen.

#include "map/base_map.h"
#include "tools/savegen/synthetic_save.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/map_view.h"
#include "ui/value_chart.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// A window with a 300-record history loaded, so that records 255 and up
// draw 256 points per series.
class LoadedWindow {
public:
    LoadedWindow()
    {
        path_ = (std::filesystem::temp_directory_path() / "senki-bench-show.sav").string();
        senki::savegen::SaveOptions options;
        options.records = 300;
        options.seed = 1939;
        std::string error;
        if (!senki::savegen::writeSaveFile(path_, options, error))
            throw std::runtime_error(error);
        window.openFile(QString::fromStdString(path_));
        while (window.readingSave())  // read on a worker thread
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        window.show();
    }
    ~LoadedWindow() { std::filesystem::remove(path_); }

    QAction* action(const char* name) const { return window.findChild<QAction*>(QLatin1String(name)); }
    senki::ValueChart* chart() const { return window.findChild<senki::ValueChart*>(QStringLiteral("valueChart")); }
    // The chart beside the map in マップ+表.
    senki::ValueChart* mapChart() const { return window.findChild<senki::ValueChart*>(QStringLiteral("mapChart")); }
    QWidget* mapView() const { return window.findChild<senki::MapView*>(QStringLiteral("mapView")); }

    senki::QtDialogs dialogs;
    senki::MainWindow window{dialogs, senki::loadBaseMap().value()};

private:
    std::string path_;
};

enum View { kMap, kTable, kMapAndTable };

void render(QWidget* widget, QImage& into)
{
    QPainter painter(&into);
    widget->render(&painter);
}

// Arg: the view (0 マップ, 1 表, 2 マップ+表). The shown widget is rendered
// after every record.
void bmShowRecord(benchmark::State& state)
{
    LoadedWindow loaded;
    senki::MainWindow& window = loaded.window;
    const View view = View(state.range(0));
    loaded.action(view == kMap     ? "mapViewAction"
                  : view == kTable ? "chartViewAction"
                                   : "mapAndChartViewAction")
        ->trigger();
    QWidget* shown = view == kMap     ? loaded.mapView()
                     : view == kTable ? static_cast<QWidget*>(loaded.chart())
                                      : loaded.mapView()->parentWidget();  // the map and the chart beside it
    QImage screen(560, 374, QImage::Format_RGB32);
    int record = 255;
    for (auto _ : state) {
        window.showRecord(record);
        render(shown, screen);
        record = record == 255 ? 299 : 255;  // both draw 256 points per series
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.SetLabel(view == kMap ? "map" : view == kTable ? "table" : "map+table");
}
BENCHMARK(bmShowRecord)->Arg(kMap)->Arg(kTable)->Arg(kMapAndTable)->Unit(benchmark::kMicrosecond);

// A drag over records 192..255 and back in the map+table view: 193 to 256
// points, and the axes change with every record.
void bmShowRecordScrub(benchmark::State& state)
{
    LoadedWindow loaded;
    senki::MainWindow& window = loaded.window;
    loaded.action("mapAndChartViewAction")->trigger();
    QImage screen(560, 374, QImage::Format_RGB32);
    int record = 192, direction = 1;
    for (auto _ : state) {
        window.showRecord(record);
        render(loaded.mapChart(), screen);
        if (record + direction < 192 || record + direction > 255)
            direction = -direction;
        record += direction;
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(bmShowRecordScrub)->Unit(benchmark::kMicrosecond);

// The chart's share of the map+table display: its refill at 256 points and
// its repaint, without the map painting and the caption.
void bmChartOnly(benchmark::State& state)
{
    LoadedWindow loaded;
    senki::MainWindow& window = loaded.window;
    loaded.action("mapAndChartViewAction")->trigger();
    senki::ValueChart* chart = loaded.mapChart();
    QImage screen(560, 374, QImage::Format_RGB32);
    for (auto _ : state) {
        chart->emptySeries();
        const senki::WarSummary& summary = window.summary();
        chart->fillSeries({summary.seriesValues(0), summary.seriesValues(1), summary.seriesValues(2)}, 255);
        render(chart, screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(bmChartOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
