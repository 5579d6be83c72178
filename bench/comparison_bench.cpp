// Comparing two records of a 1,000-record war: what changed hands, the
// table and the JSON, and the picture of the comparison, which must take
// under 20 ms: the counters comparison_ms, limit_ms and within_limit (1 or 0)
// tell. The second case makes the map's fills anew each time, as one run of
// senki-export diff does.

#include "export/comparison_report.h"
#include "export/record_comparison.h"
#include "history/history_record.h"
#include "history/history_store.h"
#include "map/base_map.h"
#include "map/owner_look.h"
#include "map/pixel_image.h"
#include "map/territory_painter.h"
#include "tools/savegen/synthetic_save.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kRecords = 1000;
constexpr double kLimitMs = 20;

const senki::HistoryStore& longWar()
{
    static const senki::HistoryStore history = [] {
        const auto war = senki::savegen::syntheticWar(kRecords, 1939);
        std::vector<std::uint8_t> area(war.size() * senki::kRecordSize);
        for (std::size_t i = 0; i < war.size(); ++i)
            senki::encodeRecord(war[i], area.data() + i * senki::kRecordSize);
        senki::HistoryStore store;
        store.replace(std::move(area));
        return store;
    }();
    return history;
}

void compareOnce(const senki::TerritoryPainter& painter, std::int32_t from, std::int32_t to)
{
    const auto comparison = senki::compareRecords(longWar(), from, to);
    benchmark::DoNotOptimize(senki::comparisonTable(*comparison, {}));
    benchmark::DoNotOptimize(senki::comparisonJson(*comparison, {}));
    const QImage picture = senki::comparisonPicture(*comparison, painter);
    benchmark::DoNotOptimize(picture.constBits());
}

// Arg 0: the painter's fills made once; 1: made anew for every comparison.
void bmCompareTwoRecords(benchmark::State& state)
{
    const bool freshMaps = state.range(0) == 1;
    const senki::Pixels baseMap = senki::pixelsOf(senki::loadBaseMap().value());
    const senki::TerritoryPainter kept(baseMap);
    compareOnce(kept, 0, 1);  // the date's font is looked up once per process
    std::int32_t from = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // From an early record to a late one and back, across the whole war.
        const std::int32_t to = kRecords - 1 - from;
        if (freshMaps) {
            compareOnce(senki::TerritoryPainter(baseMap), from, to);
        } else {
            compareOnce(kept, from, to);
        }
        from = (from + 37) % kRecords;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                      double(state.iterations());
    state.counters["comparison_ms"] = ms;
    state.counters["limit_ms"] = kLimitMs;
    state.counters["within_limit"] = ms < kLimitMs ? 1 : 0;
}
BENCHMARK(bmCompareTwoRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
