// senki-export info: the war a save file holds.

#include "cli/commands.h"
#include "cli/interrupts.h"

#include "base/json_writer.h"
#include "history/calendar.h"
#include "history/history_loader.h"
#include "history/history_record.h"
#include "map/war_summary.h"

#include <cstdio>

namespace senki::cli {

namespace {

// The owners on the map at the last record, the largest first, as the
// window's legend lists them.
Result<std::vector<OwnerHolding>> ownersAtTheEnd(const std::filesystem::path& path, const SaveLayout& layout)
{
    if (!checkHistorySize(layout, path))
        return fail("the history is too large to read");
    const Result<HistoryStore> history = readSaveHistory(path);
    if (!history)
        return fail(history.error().message);
    return WarSummary(*history).ownersAt(history->lastIndex());
}

// The name that `names` gives `owner`, or nothing.
std::string nameOf(const OwnerNames& names, std::uint8_t owner)
{
    const auto named = names.owners.find(owner);
    return named == names.owners.end() ? std::string() : named->second.name;
}

// "3 on the map: 8 Northland (70 provinces), 4 (7), 2 (1)".
std::string ownersText(const Result<std::vector<OwnerHolding>>& owners, const OwnerNames& names)
{
    if (!owners)
        return "(" + owners.error().message + ")";
    std::string text = std::to_string(owners->size()) + " on the map:";
    for (std::size_t i = 0; i < owners->size(); ++i) {
        const OwnerHolding& holding = (*owners)[i];
        const std::string name = nameOf(names, holding.owner);
        text += (i == 0 ? " " : ", ") + std::to_string(holding.owner) + (name.empty() ? "" : " " + name) + " (" +
                std::to_string(holding.provinces) + (i == 0 ? " provinces)" : ")");
    }
    return text;
}

}  // namespace

int runInfo(const Arguments& arguments)
{
    CommandLine command(QStringLiteral("Usage: senki-export info SAVE [--json]"), 1);
    command.parser().setApplicationDescription(QStringLiteral(
        "The war a save file holds: its half months, its records and the owners on the map at\nits end."));
    command.parser().addOption({QStringLiteral("json"), QStringLiteral("Print it as one JSON object.")});
    command.parser().addPositionalArgument(QStringLiteral("SAVE"), QStringLiteral("The save file."));
    if (const std::optional<int> ended = command.parse(arguments))
        return *ended;
    int status = kSucceeded;
    const std::optional<OwnerLook> look = command.ownerLook(status);
    if (!look)
        return status;

    // Only the counts of the fixed part are read: the history's size follows
    // from the file's length, however large the file.
    const std::filesystem::path path = command.positionalPath(0);
    const Result<SaveLayout> layout = inspectSaveFile(path);
    if (interruption())
        return interruptedExitCode();
    if (!layout)
        return reportFailure(layout.error().message);
    if (!layout->hasHistory())
        return reportFailure(path.native() + ": " + kNoHistoryMessage);
    // Told as it is, with a warning that the viewer and the exporter refuse it.
    if (Result<> size = checkHistorySize(*layout, path); !size)
        std::fprintf(stderr, "senki-export: warning: %s\n", size.error().message.c_str());

    const long long records = static_cast<long long>(layout->records());
    const long long trailing = static_cast<long long>(layout->trailingBytes());
    const std::string first = recordDateText(0);
    const std::string last = recordDateText(records - 1);
    if (command.isSet(QStringLiteral("json"))) {
        JsonWriter json;
        json.beginObject();
        json.key("records").value(records);
        json.key("history_offset").value(layout->historyOffset);
        json.key("last_index").value(records - 1);
        json.key("file_length").value(layout->fileLength);
        json.key("trailing_bytes").value(trailing);
        json.key("first").value(first);
        json.key("last").value(last);
        // [{"owner": 8, "name": "Northland", "provinces": 70}, ...], a name where one is given.
        if (const auto owners = ownersAtTheEnd(path, *layout); owners) {
            json.key("owners_at_end").beginArray();
            for (const OwnerHolding& holding : *owners) {
                json.beginObject();
                json.key("owner").value(holding.owner);
                if (const std::string name = nameOf(look->names(), holding.owner); !name.empty())
                    json.key("name").value(name);
                json.key("provinces").value(holding.provinces);
                json.endObject();
            }
            json.endArray();
        }
        json.endObject();
        std::printf("%s\n", json.text().c_str());
    } else {
        // What a player wants first: the war's half months and who holds the map at its end.
        std::printf("half months     %s to %s (%lld records, 0 to %lld)\n", first.c_str(), last.c_str(), records,
                    records - 1);
        std::printf("owners at end   %s\n", ownersText(ownersAtTheEnd(path, *layout), look->names()).c_str());
        std::printf("history offset  %lld\n", static_cast<long long>(layout->historyOffset));
        std::printf("trailing bytes  %lld\n", trailing);
    }
    return kSucceeded;
}

}  // namespace senki::cli
