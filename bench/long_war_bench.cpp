// The viewer on a 1,000-record war at three times the map's size and fitted
// to its view: one record shown (with its repaint), one zoom, one hover,
// each an event's work; what
// a load works out for the change strip and the holdings; and how soon the
// window answers a key once it has read a 10,000-record war of random owners
// (limit 3 s), its chronicle still being found.

#include "history/history_loader.h"
#include "map/base_map.h"
#include "map/owner_look.h"
#include "map/owner_names.h"
#include "map/war_summary.h"
#include "tools/savegen/synthetic_save.h"
#include "ui/dialogs.h"
#include "ui/holdings_chart.h"
#include "ui/main_window.h"
#include "ui/map_view.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace {

std::string thousandRecordSave()
{
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "senki-bench-long-war.sav").string();
        senki::savegen::SaveOptions options;
        options.records = 1000;
        options.seed = 1941;
        std::string error;
        senki::savegen::writeSaveFile(file, options, error);
        return file;
    }();
    return path;
}

// A window with the war loaded, in the map view at `zoom` (three times its
// size, or fitted to its view).
class ZoomedWindow {
public:
    explicit ZoomedWindow(const char* zoom = "zoom3Action")
    {
        window.openFile(QString::fromStdString(thousandRecordSave()));
        while (window.readingSave())  // read on a worker thread
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        window.show();
        action(zoom)->trigger();
        QCoreApplication::processEvents();
    }
    QAction* action(const char* name) const { return window.findChild<QAction*>(QLatin1String(name)); }
    senki::MapView* mapView() const { return window.findChild<senki::MapView*>(QStringLiteral("mapView")); }
    void repaint(QImage& into) const
    {
        QPainter painter(&into);
        mapView()->viewport()->render(&painter);
    }

    senki::QtDialogs dialogs;
    senki::MainWindow window{dialogs, senki::loadBaseMap().value()};
};

void showRecords(benchmark::State& state, ZoomedWindow& zoomed)
{
    QImage screen(zoomed.mapView()->viewport()->size(), QImage::Format_RGB32);
    state.counters["zoom"] = zoomed.mapView()->zoom();
    int record = 0;
    for (auto _ : state) {
        zoomed.window.showRecord(record);
        zoomed.repaint(screen);
        record = (record + 37) % 1000;
        benchmark::DoNotOptimize(screen.constBits());
    }
}

void bmShowRecordAtZoom3(benchmark::State& state)
{
    ZoomedWindow zoomed;
    showRecords(state, zoomed);
}
BENCHMARK(bmShowRecordAtZoom3)->Unit(benchmark::kMillisecond);

// Fitted between whole zooms: the squares of the next whole zoom smoothed down.
void bmShowRecordFitted(benchmark::State& state)
{
    ZoomedWindow zoomed("fitZoomAction");
    showRecords(state, zoomed);
}
BENCHMARK(bmShowRecordFitted)->Unit(benchmark::kMillisecond);

// A names file of every code taken by the window of the 1,000-record war:
// the palette, the legend, the chronicle, the charts and the record shown
// again.
void bmApplyNamesFileToAThousandRecords(benchmark::State& state)
{
    ZoomedWindow zoomed;
    senki::OwnerNames names;
    for (int owner = 0; owner < 256; ++owner)
        names.owners[std::uint8_t(owner)].name = "勢力 " + std::to_string(owner);
    const std::string file = (std::filesystem::temp_directory_path() / "senki-bench-names.json").string();
    const std::string text = senki::writeOwnerNames(names);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    for (auto _ : state)
        zoomed.window.useNamesFile(QString::fromStdString(file));
    std::filesystem::remove(file);
}
BENCHMARK(bmApplyNamesFileToAThousandRecords)->Unit(benchmark::kMillisecond);

void bmZoomBetween2And3(benchmark::State& state)
{
    ZoomedWindow zoomed;
    QImage screen(zoomed.mapView()->viewport()->size(), QImage::Format_RGB32);
    int zoom = 3;
    for (auto _ : state) {
        zoom = zoom == 3 ? 2 : 3;
        zoomed.action(zoom == 3 ? "zoom3Action" : "zoom2Action")->trigger();
        QCoreApplication::processEvents();
        zoomed.repaint(screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(bmZoomBetween2And3)->Unit(benchmark::kMillisecond);

void bmHoverAtZoom3(benchmark::State& state)
{
    ZoomedWindow zoomed;
    zoomed.window.showRecord(999);
    int x = 0;
    for (auto _ : state) {
        QWidget* view = zoomed.mapView()->viewport();
        x = (x + 97) % view->width();
        const QPointF at(x, view->height() / 2);
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
    }
}
BENCHMARK(bmHoverAtZoom3)->Unit(benchmark::kMillisecond);

// What a load of the 1,000-record war works out beyond reading the file: the
// summary (changes, holdings, since when) and the holdings chart's lines.
void bmSummaryOfAThousandRecords(benchmark::State& state)
{
    senki::HistoryStore history;
    history.replace(senki::readSaveFile(thousandRecordSave())->historyArea);
    const senki::OwnerLook look;
    senki::HoldingsChart chart(look);
    for (auto _ : state) {
        const senki::WarSummary summary(history);
        chart.showWar(summary);
        benchmark::DoNotOptimize(summary.records());
    }
}
BENCHMARK(bmSummaryOfAThousandRecords)->Unit(benchmark::kMillisecond);

// From File > 開く to the first key handled (Right on the timeline), sent
// as soon as the save is read; the window's work on the new war comes
// before it, the chronicle's does not.
void bmKeyAfterOpeningTenThousandRandomRecords(benchmark::State& state)
{
    const std::string file = (std::filesystem::temp_directory_path() / "senki-bench-random-war.sav").string();
    senki::savegen::SaveOptions options;
    options.records = 10000;
    options.war = senki::savegen::WarKind::Random;
    std::string error;
    senki::savegen::writeSaveFile(file, options, error);
    for (auto _ : state) {
        senki::QtDialogs dialogs;
        senki::MainWindow window{dialogs, senki::loadBaseMap().value()};
        window.show();
        auto* slider = window.findChild<QSlider*>(QStringLiteral("recordSlider"));
        window.openFile(QString::fromStdString(file));
        while (window.readingSave())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::postEvent(slider, new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
        while (slider->value() == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    std::filesystem::remove(file);
}
BENCHMARK(bmKeyAfterOpeningTenThousandRandomRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
