// The GIF of a 600-record war (a few provinces changing hands a record, as
// the wars players have) at the map's size and at ×3, end to end: both
// passes, the palette and the writing. The page's GIF of the same war is
// timed by bench/web/page_bench.mjs.

#include "bench/scratch_folder.h"
#include "export/movie_export.h"
#include "history/history_loader.h"
#include "history/history_store.h"
#include "map/base_map.h"
#include "map/pixel_image.h"
#include "map/territory_painter.h"
#include "tools/savegen/synthetic_save.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using senki::bench::scratch;

void bmGifOfASixHundredRecordWar(benchmark::State& state)
{
    senki::savegen::SaveOptions options;
    options.records = 600;
    options.seed = 3;
    const std::string save = (scratch() / "war600.sav").string();
    std::string error;
    senki::savegen::writeSaveFile(save, options, error);
    senki::HistoryStore history;
    history.replace(senki::readSaveFile(save)->historyArea);
    const senki::TerritoryPainter painter(senki::pixelsOf(senki::loadBaseMap().value()));

    senki::MovieRequest request;
    request.output = scratch() / "war.gif";
    request.format = senki::MovieFormat::Gif;
    request.last = history.lastIndex();
    request.scale = int(state.range(0));
    for (auto _ : state)
        if (!senki::exportMovie(history, painter, request))
            state.SkipWithError("the export failed");
    state.counters["bytes"] = double(std::filesystem::file_size(request.output));
}
BENCHMARK(bmGifOfASixHundredRecordWar)->Arg(1)->Arg(3)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
