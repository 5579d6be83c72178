// senki-export chronicle: the story of the war found in its history, as a
// list to read or as JSON.

#include "cli/commands.h"

#include "chronicle/chronicle_text.h"

#include <cstdio>
#include <string_view>

namespace senki::cli {

int runChronicle(const Arguments& arguments)
{
    CommandLine command(QStringLiteral("Usage: senki-export chronicle SAVE [--json] [--names FILE]"), 1);
    command.parser().setApplicationDescription(QStringLiteral(
        "The war told: its offensives, the powers that fell or came back, each power's largest holding and\n"
        "the turning points of its fortune, found in who held which province, one event a line with its\n"
        "dates."));
    command.parser().addOption({QStringLiteral("json"), QStringLiteral("Print the events as one JSON array.")});
    command.parser().addPositionalArgument(QStringLiteral("SAVE"), QStringLiteral("The save file."));
    if (const std::optional<int> ended = command.parse(arguments))
        return *ended;
    int status = kSucceeded;
    const std::optional<CommandWar> war = command.openWar(command.positionalPath(0), status);
    if (!war)
        return status;

    const std::vector<WarEvent> events = findWarEvents(war->history);
    if (command.isSet(QStringLiteral("json"))) {
        // Written as it is made: a chronicle of a long war is never held whole. A failed write
        // stops it, and closing the standard output tells why.
        writeWarEventsJson(events, war->look, [](std::string_view piece) {
            return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
        });
        std::fputc('\n', stdout);
        return kSucceeded;
    }
    for (const WarEvent& event : events)
        std::printf("%s\n", warEventText(event, war->look).toUtf8().constData());
    if (events.empty())
        std::printf("No events: no power took %d provinces or more at a stretch, fell, came back, peaked or turned.\n",
                    kMinOffensiveProvinces);
    return kSucceeded;
}

}  // namespace senki::cli
