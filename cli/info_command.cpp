// senki-export info: what history a save file holds.

#include "cli/commands.h"

#include "history/calendar.h"
#include "history/history_loader.h"
#include "history/history_record.h"

#include <cstdio>

namespace senki::cli {

int runInfo(const Arguments& arguments)
{
    CommandLine command(QStringLiteral("Usage: senki-export info SAVE [--json]"), 1);
    command.parser().setApplicationDescription(QStringLiteral("What history a save file holds."));
    command.parser().addOption({QStringLiteral("json"), QStringLiteral("Print it as one JSON object.")});
    command.parser().addPositionalArgument(QStringLiteral("SAVE"), QStringLiteral("The save file."));
    if (!command.parse(arguments))
        return kUsageError;
    if (command.isSet(QStringLiteral("help"))) {
        command.printHelp();
        return kSucceeded;
    }

    const std::filesystem::path path = command.positionalPath(0);
    const Result<SaveFileContents> contents = readSaveFile(path);
    if (!contents)
        return fail(contents.error().message);
    if (!contents->hasHistory())
        return fail(path.native() + ": " + kNoHistoryMessage);

    const long long records = static_cast<long long>(contents->historyArea.size() / kRecordSize);
    const long long trailing = static_cast<long long>(contents->historyArea.size() % kRecordSize);
    const std::string first = recordDateText(0);
    const std::string last = recordDateText(records - 1);
    if (command.isSet(QStringLiteral("json"))) {
        // The texts are plain ASCII digits, slashes and two kanji: nothing to escape.
        std::printf("{\"records\": %lld, \"history_offset\": %lld, \"last_index\": %lld, "
                    "\"file_length\": %lld, \"trailing_bytes\": %lld, \"first\": \"%s\", \"last\": \"%s\"}\n",
                    records, static_cast<long long>(contents->historyOffset), records - 1,
                    static_cast<long long>(contents->fileLength), trailing, first.c_str(), last.c_str());
    } else {
        std::printf("records         %lld\n", records);
        std::printf("history offset  %lld\n", static_cast<long long>(contents->historyOffset));
        std::printf("last index      %lld\n", records - 1);
        std::printf("trailing bytes  %lld\n", trailing);
        std::printf("first           %s\n", first.c_str());
        std::printf("last            %s\n", last.c_str());
    }
    return kSucceeded;
}

}  // namespace senki::cli
