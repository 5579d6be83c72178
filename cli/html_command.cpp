// senki-export html: the war as one HTML file that replays it in any
// browser, offline.

#include "cli/commands.h"
#include "cli/interrupts.h"

#include "base/atomic_file.h"
#include "export/war_page.h"

#include <cstdio>

namespace senki::cli {

namespace {

void addOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("The war as one self-contained HTML file: the map, the timeline, play, the legend and\n"
                       "the chart in any browser, from a file that loads nothing."));
    parser.addOptions({
        {{QStringLiteral("o"), kOutputOption}, QStringLiteral("The HTML file."), QStringLiteral("OUT")},
        {kFromOption, QStringLiteral("The first record: a number or a half month (1940/03/上旬)."),
         QStringLiteral("R")},
        {kToOption, QStringLiteral("The last record: a number or a half month."), QStringLiteral("R")},
        {kScaleOption, QStringLiteral("The zoom the page opens at, 1 to 3."), QStringLiteral("N"), QStringLiteral("1")},
        {kTitleOption, QStringLiteral("Shown beside the date and kept in the page."), QStringLiteral("TEXT")},
    });
    parser.addPositionalArgument(QStringLiteral("SAVE"), QStringLiteral("The save file."));
}

}  // namespace

// Reads the options and the save, builds WarPageOptions and hands them to writeWarPage; every
// usage problem returns before the page is written.
int runHtml(const Arguments& arguments)
{
    CommandLine command(
        QStringLiteral("Usage: senki-export html SAVE -o OUT.html [--from R] [--to R] [--scale N] [--title TEXT]"), 1);
    addOptions(command.parser());
    if (const std::optional<int> ended = command.parse(arguments))
        return *ended;
    const std::filesystem::path save = command.positionalPath(0);
    const std::optional<std::filesystem::path> output = command.output(save);
    if (!output)
        return kUsageError;
    // Checked before the save is opened, so an unwritable target fails without the war being read.
    if (Result<> writable = checkOutputTarget(*output); !writable)
        return reportFailure(writable.error().message);

    int status = kSucceeded;
    // On failure the status to return comes back through `status`, which therefore starts as
    // success.
    const std::optional<CommandWar> war = command.openWar(save, status);
    if (!war)
        return status;
    WarPageOptions options;
    // Records are resolved only after openWar, because a half month such as 1940/03/上旬 is matched
    // against this war's history.
    if (command.isSet(kFromOption)) {
        const std::optional<std::int32_t> first = command.record(kFromOption, war->history);
        if (!first)
            return kUsageError;
        options.firstRecord = *first;
    }
    if (command.isSet(kToOption)) {
        const std::optional<std::int32_t> last = command.record(kToOption, war->history);
        if (!last)
            return kUsageError;
        options.lastRecord = *last;
    }
    // Without --to the last record is the history's last index; --from 20 --to 10 gives 20 > 10, a
    // usage error.
    if (options.firstRecord > options.lastRecord.value_or(war->history.lastIndex()))
        return command.usageError("the first record comes after the last");
    // Bounded to 1..kMaxWarPageZoom, so the cast to int below keeps the value; the option's
    // default is 1.
    const std::optional<std::int64_t> zoom = command.number(kScaleOption, 1, kMaxWarPageZoom);
    if (!zoom)
        return kUsageError;
    options.zoom = int(*zoom);
    if (command.isSet(kTitleOption))
        options.title = command.text(kTitleOption);
    options.names = war->look.names();

    // The callback answers true while no stop signal has been caught; false asks writeWarPage to
    // stop.
    const Result<std::int64_t> written =
        writeWarPage(war->history, options, *output, [] { return interruption() == 0; });
    if (!written)
        return failureStatus(written.error());
    // On success the byte count is the one writeWarPage reports for the file.
    std::printf("%s: %lld bytes\n", output->c_str(), static_cast<long long>(*written));
    return kSucceeded;
}

}  // namespace senki::cli
