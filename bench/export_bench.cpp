// The movie export's frame loop (every record painted, dated and handed to
// the writer fifteen times) against the bare writing of the same number of
// frames of one picture, in the same run.

#include "export/history_avi.h"
#include "history/history_loader.h"
#include "history/history_store.h"
#include "map/base_map.h"
#include "map/pixel_image.h"
#include "map/territory_painter.h"
#include "movie/avi_writer.h"
#include "tools/savegen/synthetic_save.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include <unistd.h>

namespace {

double secondsSince(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void bmExportFrameLoopAgainstBareWriting(benchmark::State& state)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string save = (dir / "senki-bench-export.sav").string();
    const std::string movie = (dir / "senki-bench-export.avi").string();
    senki::savegen::SaveOptions options;  // the demo's war: 144 records
    options.records = 144;
    options.seed = 1939;
    std::string error;
    if (!senki::savegen::writeSaveFile(save, options, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    senki::HistoryStore history;
    history.replace(senki::readSaveFile(save)->historyArea);
    const senki::TerritoryPainter painter(senki::pixelsOf(senki::loadBaseMap().value()));
    senki::AviWriter writer;
    writer.setFileName(movie);
    writer.setWidth(560);
    writer.setHeight(375);
    const QImage picture = senki::imageOf(painter.baseMap());
    const int records = history.lastIndex() + 1;

    double exportSeconds = 0, bareSeconds = 0;
    auto run = [&](bool exportLoop) {
        const auto start = std::chrono::steady_clock::now();
        if (exportLoop) {
            if (!senki::writeHistoryAvi(history, painter, writer))
                state.SkipWithError("the export failed");
        } else {
            if (!writer.open())
                state.SkipWithError("cannot open the movie");
            for (int frame = 0; frame < records * senki::kFramesPerRecord; ++frame)
                (void)writer.addFrame(picture);
            (void)writer.close();
        }
        const double seconds = secondsSince(start);
        std::filesystem::remove(movie);
        ::sync();  // untimed: the next run starts without dirty pages waiting
        return seconds;
    };
    bool exportFirst = true;
    for (auto _ : state) {
        // Alternate the order so that neither side always meets a busy disk.
        if (exportFirst) {
            exportSeconds += run(true);
            bareSeconds += run(false);
        } else {
            bareSeconds += run(false);
            exportSeconds += run(true);
        }
        exportFirst = !exportFirst;
    }
    const double iterations = double(state.iterations());
    state.counters["export_records_per_s"] = records * iterations / exportSeconds;
    state.counters["bare_records_per_s"] = records * iterations / bareSeconds;
    state.counters["export_per_bare"] = exportSeconds / bareSeconds;
    std::filesystem::remove(save);
}
BENCHMARK(bmExportFrameLoopAgainstBareWriting)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
