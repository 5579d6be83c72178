// The chronicle of a 1,000-record war: every event found in the history and
// told, as the window does when a save is opened (limit 5 ms), and applying
// a names file to it.

#include "chronicle/chronicle_text.h"
#include "history/history_loader.h"
#include "tools/savegen/synthetic_save.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

senki::HistoryStore thousandRecords()
{
    const std::string file = (std::filesystem::temp_directory_path() / "senki-bench-chronicle.sav").string();
    senki::savegen::SaveOptions options;
    options.records = 1000;
    options.seed = 1941;
    std::string error;
    senki::savegen::writeSaveFile(file, options, error);
    senki::HistoryStore history;
    history.replace(senki::readSaveFile(file)->historyArea);
    std::filesystem::remove(file);
    return history;
}

void bmChronicleOfAThousandRecords(benchmark::State& state)
{
    const senki::HistoryStore history = thousandRecords();
    std::size_t events = 0;
    for (auto _ : state)
        events = senki::findWarEvents(history).size();
    state.counters["events"] = double(events);
}
BENCHMARK(bmChronicleOfAThousandRecords)->Unit(benchmark::kMillisecond);

// The sentences of every event with a names file's names.
void bmNamedSentencesOfAThousandRecords(benchmark::State& state)
{
    const std::vector<senki::WarEvent> events = senki::findWarEvents(thousandRecords());
    senki::OwnerNames names;
    for (int owner = 0; owner < 33; ++owner)
        names.owners[std::uint8_t(owner)].name = "勢力 " + std::to_string(owner);
    for (auto _ : state) {
        const senki::OwnerLook look(names);
        for (const senki::WarEvent& event : events)
            benchmark::DoNotOptimize(senki::warEventText(event, look));
    }
}
BENCHMARK(bmNamedSentencesOfAThousandRecords)->Unit(benchmark::kMillisecond);

}  // namespace
