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
// window's legend lists them, each with the name that `names` gives it.
std::string ownersAtTheEnd(const std::filesystem::path& path, const SaveLayout& layout, const OwnerNames& names)
{
    if (!checkHistorySize(layout, path))
        return "(the history is too large to read)";
    const Result<HistoryStore> history = readSaveHistory(path);
    if (!history)
        return "(" + history.error().message + ")";
    const std::vector<OwnerHolding> owners = WarSummary(*history).ownersAt(history->lastIndex());
    std::string text = std::to_string(owners.size()) + " on the map:";
    for (std::size_t i = 0; i < owners.size(); ++i) {
        const auto named = names.owners.find(owners[i].owner);
        const std::string name = named == names.owners.end() || named->second.name.isEmpty()
                                     ? std::string()
                                     : " " + named->second.name.toStdString();
        text += (i == 0 ? " " : ", ") + std::to_string(owners[i].owner) + name + " (" +
                std::to_string(owners[i].provinces) + (i == 0 ? " provinces)" : ")");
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
        json.endObject();
        std::printf("%s\n", json.text().c_str());
    } else {
        // What a player wants first: the war's half months and who holds the map at its end.
        std::printf("half months     %s to %s (%lld records, 0 to %lld)\n", first.c_str(), last.c_str(), records,
                    records - 1);
        std::printf("owners at end   %s\n", ownersAtTheEnd(path, *layout, look->names()).c_str());
        std::printf("history offset  %lld\n", static_cast<long long>(layout->historyOffset));
        std::printf("trailing bytes  %lld\n", trailing);
    }
    return kSucceeded;
}

}  // namespace senki::cli
