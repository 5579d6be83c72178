// Loading a save: reading the history area and decoding the chart values.

#include "history/history_loader.h"
#include "history/history_store.h"
#include "tools/savegen/synthetic_save.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// The save of range(0) records, 144 or 1000, is written once before the timed loop and removed
// after it.
void bmLoadHistory(benchmark::State& state)
{
    const std::string path = (std::filesystem::temp_directory_path() / "senki-bench-load.sav").string();
    senki::savegen::SaveOptions options;
    options.records = int(state.range(0));
    std::string error;
    if (!senki::savegen::writeSaveFile(path, options, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Each pass makes a fresh store and reads the file again, so reading and replacing are timed
    // every time; DoNotOptimize keeps the seriesTable result from being dropped.
    for (auto _ : state) {
        senki::HistoryStore store;
        store.replace(senki::readSaveFile(path)->historyArea);
        benchmark::DoNotOptimize(store.seriesTable());
    }
    std::filesystem::remove(path);
}
BENCHMARK(bmLoadHistory)->Arg(144)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
