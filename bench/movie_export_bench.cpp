// The shared movies: the MP4 export of the demo's war (144 records), end to
// end, against FFmpeg's command-line tool encoding the same frames from an
// uncompressed AVI with the same settings; and the peak memory of a
// 256-record MP4 at twice the map's size, made by senki-export in a process
// of its own.

#include "bench/scratch_folder.h"
#include "export/movie_export.h"
#include "history/history_loader.h"
#include "history/history_store.h"
#include "map/base_map.h"
#include "map/pixel_image.h"
#include "map/territory_painter.h"
#include "tools/savegen/synthetic_save.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using senki::bench::scratch;

// Writes a synthetic save with this record count and the fixed seed 1939 into the scratch folder,
// reads it back through the save reader and loads its history area into a fresh store, which the
// caller gets by value.
senki::HistoryStore demoWar(int records)
{
    senki::savegen::SaveOptions options;
    options.records = records;
    options.seed = 1939;
    const std::string save = (scratch() / ("war" + std::to_string(records) + ".sav")).string();
    std::string error;
    senki::savegen::writeSaveFile(save, options, error);
    senki::HistoryStore history;
    history.replace(senki::readSaveFile(save)->historyArea);
    return history;
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void bmMp4ExportAgainstTool(benchmark::State& state)
{
    const senki::HistoryStore history = demoWar(144);
    const senki::TerritoryPainter painter(senki::pixelsOf(senki::loadBaseMap().value()));
    senki::MovieRequest request;
    // Exports every record up to the history's last index.
    request.last = history.lastIndex();
    // The tool's input: the same frames, uncompressed, made once.
    request.output = scratch() / "frames.avi";
    request.format = senki::MovieFormat::Avi;
    // The uncompressed-frames handler, so the tool starts from frames that no lossy encoder has
    // touched.
    request.aviCompression.codec = senki::kFullFramesHandler;
    // Made once, before the timed loop, so writing the tool's input counts in neither side's time.
    if (!senki::exportMovie(history, painter, request)) {
        state.SkipWithError("cannot write the uncompressed frames");
        return;
    }
    // The same request, history and painter are reused for every timed export; only the output and
    // format change here.
    request.output = scratch() / "ours.mp4";
    request.format = senki::MovieFormat::Mp4;
    // The shell command for the tool; paths are single-quoted for the shell, and pad=560:376 gives
    // the even height that yuv420p needs.
    const std::string tool = "ffmpeg -v error -y -i '" + (scratch() / "frames.avi").string() +
                             "' -vf pad=560:376 -c:v libx264 -preset medium -crf 23 -pix_fmt yuv420p "
                             "-movflags +faststart '" +
                             (scratch() / "tool.mp4").string() + "'";

    // Wall seconds summed over all iterations, one run of each side per iteration.
    double ours = 0, theirs = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        auto runOurs = [&] {
            const Clock::time_point start = Clock::now();
            if (!senki::exportMovie(history, painter, request))
                state.SkipWithError("the export failed");
            return secondsSince(start);
        };
        auto runTool = [&] {
            const Clock::time_point start = Clock::now();
            // A nonzero status from std::system marks the benchmark as failed, but the elapsed
            // time is still added.
            if (std::system(tool.c_str()) != 0)
                state.SkipWithError("the ffmpeg tool failed");
            return secondsSince(start);
        };
        // Taking turns, so that neither always meets a busier machine.
        if (oursFirst) {
            ours += runOurs();
            theirs += runTool();
        } else {
            theirs += runTool();
            ours += runOurs();
        }
        oursFirst = !oursFirst;
    }
    // Per-run averages; export_per_tool is the ratio of the two totals, so above 1 means the
    // export was slower.
    const double runs = double(state.iterations());
    state.counters["export_s"] = ours / runs;
    state.counters["tool_s"] = theirs / runs;
    state.counters["export_per_tool"] = ours / theirs;
}
// Four iterations give each side two turns going first; real time is used because the tool runs in
// a child process that this thread's processor time would miss.
BENCHMARK(bmMp4ExportAgainstTool)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void bmMp4PeakMemoryAtScale2(benchmark::State& state)
{
    // The SENKI_EXPORT environment variable, when set, replaces the program path built in at
    // compile time.
    const char* program = std::getenv("SENKI_EXPORT");
    const std::string exporter = program ? program : SENKI_EXPORT_PROGRAM;
    senki::savegen::SaveOptions options;
    options.records = 256;
    const std::string save = (scratch() / "war256.sav").string();
    std::string error;
    senki::savegen::writeSaveFile(save, options, error);
    long peakKilobytes = 0;
    for (auto _ : state) {
        // A child process of its own, so the peak resident size measured is the exporter's alone
        // and not this benchmark's.
        const pid_t child = ::fork();
        // In the child, execl replaces the process; _exit(127) is reached only if the exec fails,
        // and the parent then sees a nonzero exit.
        if (child == 0) {
            const std::string out = (scratch() / "scaled.mp4").string();
            ::execl(exporter.c_str(), exporter.c_str(), "movie", save.c_str(), "-o", out.c_str(), "--scale", "2",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        // Filled by wait4 with the ended child's resource usage.
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("senki-export failed");
        // The largest peak over all iterations; ru_maxrss is in kilobytes on Linux, hence the
        // division by 1024 for peak_MB.
        peakKilobytes = std::max(peakKilobytes, usage.ru_maxrss);
    }
    state.counters["peak_MB"] = double(peakKilobytes) / 1024.0;
}
// One run, since each run is a whole export at twice the map's size.
BENCHMARK(bmMp4PeakMemoryAtScale2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
