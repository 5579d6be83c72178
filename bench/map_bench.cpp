// Painting one record's map against a plain copy of the base map, the floor
// that every painting starts from: both make a new picture.

#include "map/base_map.h"
#include "map/pixel_image.h"
#include "map/territory_painter.h"
#include "tools/savegen/synthetic_save.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// A new picture holding the base map: the floor, an allocation and a copy.
senki::Pixels copyOf(const senki::Pixels& base)
{
    senki::Pixels copy(base.width, base.height, base.order);
    std::memcpy(copy.pixels.data(), base.pixels.data(), base.pixels.size() * sizeof(std::uint32_t));
    return copy;
}

// The war of the demo save.
const std::vector<senki::HistoryRecord>& demoWar()
{
    static const auto war = senki::savegen::syntheticWar(144, 1939);
    return war;
}

void bmCopyBaseMap(benchmark::State& state)
{
    const senki::TerritoryPainter painter(senki::pixelsOf(senki::loadBaseMap().value()));
    for (auto _ : state) {
        const senki::Pixels copy = copyOf(painter.baseMap());
        benchmark::DoNotOptimize(copy.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(bmCopyBaseMap)->Unit(benchmark::kMicrosecond);

// The painter over the demo's records in turn, timed in batches beside
// batches of copies of the base map, so that both meet the same machine:
// the counters take the best batch of each (a busy machine only ever slows
// a batch down), and paint_per_copy is their ratio.
void bmPaintMap(benchmark::State& state)
{
    const senki::TerritoryPainter painter(senki::pixelsOf(senki::loadBaseMap().value()));
    const auto& war = demoWar();
    constexpr int kBatch = 50;
    std::size_t next = 0;
    double bestCopyNs = 1e18, bestPaintNs = 1e18;
    auto batchNs = [](auto&& work) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            work();
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kBatch;
    };
    for (auto _ : state) {
        bestCopyNs = std::min(bestCopyNs, batchNs([&] {
                                  const senki::Pixels copy = copyOf(painter.baseMap());
                                  benchmark::DoNotOptimize(copy.pixels.data());
                                  benchmark::ClobberMemory();
                              }));
        bestPaintNs = std::min(bestPaintNs, batchNs([&] {
                                   const senki::Pixels picture = painter.paint(war[next].ownerCodes);
                                   next = (next + 1) % war.size();
                                   benchmark::DoNotOptimize(picture.pixels.data());
                                   benchmark::ClobberMemory();
                               }));
    }
    state.counters["copy_us"] = bestCopyNs / 1000;
    state.counters["paint_us"] = bestPaintNs / 1000;
    state.counters["paint_per_copy"] = bestPaintNs / bestCopyNs;
}
BENCHMARK(bmPaintMap)->Unit(benchmark::kMillisecond);

}  // namespace
