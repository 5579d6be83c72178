// senki-export diff: what changed hands between two records, as a table, as
// JSON, and as a picture of the map at the second record.

#include "cli/commands.h"
#include "cli/interrupts.h"

#include "base/atomic_file.h"
#include "export/comparison_report.h"
#include "export/comparison_sheet.h"
#include "export/map_snapshot.h"
#include "export/movie_request.h"
#include "export/record_comparison.h"
#include "map/base_map.h"
#include "map/pixel_image.h"
#include "map/territory_painter.h"

#include <cstdio>

namespace senki::cli {

namespace {

// These option names belong to diff alone; the shared ones come from command_line.h.
const QString kJson = QStringLiteral("json");
const QString kSheet = QStringLiteral("sheet");

void addOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "What changed hands between two records: each province whose owner differs, and each owner's provinces\n"
        "at both records with what it gained and lost. A may be later than B. With -o, the map at B with the\n"
        "provinces that changed hands in their owners' colours and every other province muted."));
    // --scale has a default of 1, so number() below succeeds when the option is absent, while
    // isSet stays false for it.
    parser.addOptions({
        {kFromOption, QStringLiteral("Record A: a number or a half month (1940/03/上旬)."), QStringLiteral("A")},
        {kToOption, QStringLiteral("Record B: a number or a half month."), QStringLiteral("B")},
        {kJson, QStringLiteral("Print the comparison as one JSON object.")},
        {{QStringLiteral("o"), kOutputOption},
         QStringLiteral("Also write the picture of the comparison: .png or .bmp."),
         QStringLiteral("PICTURE")},
        {kScaleOption, QStringLiteral("The picture is the map N times (1 to 8), every pixel a sharp square."),
         QStringLiteral("N"), QStringLiteral("1")},
        {kSheet,
         QStringLiteral("The picture as a sheet to share: the dates above the map, the owners' table beside it.")},
    });
    parser.addPositionalArgument(QStringLiteral("SAVE"), QStringLiteral("The save file."));
}

}  // namespace

int runDiff(const Arguments& arguments)
{
    // Exactly one positional, the save, since mostPositionals is left at its default.
    CommandLine command(QStringLiteral("Usage: senki-export diff SAVE --from A --to B [--json] [-o "
                                       "PICTURE.png|PICTURE.bmp [--scale N] [--sheet]]"),
                        1);
    addOptions(command.parser());
    if (const std::optional<int> ended = command.parse(arguments))
        return *ended;
    // Both records are required before anything is read, because their values can only be parsed
    // against the history.
    if (!command.isSet(kFromOption) || !command.isSet(kToOption))
        return command.usageError("--from and --to are needed");
    const bool picture = command.isSet(kOutputOption);
    // isSet is true only for options given on the command line, so the default scale alone does
    // not cause this error.
    if (!picture && (command.isSet(kScaleOption) || command.isSet(kSheet)))
        return command.usageError("--scale and --sheet apply to the picture (-o) only");
    const std::filesystem::path save = command.positionalPath(0);
    // Without -o, an empty path fills the optional, so the check below fails only when output()
    // itself failed.
    const std::optional<std::filesystem::path> output = picture ? command.output(save) : std::filesystem::path();
    if (!output)
        return kUsageError;
    const std::optional<SnapshotFormat> format = snapshotFormatOf(*output);
    // The format matters only for a picture; without -o, the empty path having no format is
    // ignored.
    if (picture && !format)
        return command.usageError("\"" + output->native() + "\" names no picture format: use .png or .bmp");
    const std::optional<std::int64_t> scale = command.number(kScaleOption, 1, kMaxScale);
    if (!scale)
        return kUsageError;
    // The target is checked before the save is read, so an unwritable output fails early.
    if (Result<> writable = picture ? checkOutputTarget(*output) : Result<>(); !writable)
        return reportFailure(writable.error().message);

    int status = kSucceeded;
    const std::optional<CommandWar> war = command.openWar(save, status);
    if (!war)
        return status;
    const std::optional<std::int32_t> from = command.record(kFromOption, war->history);
    // --to is parsed only when --from succeeded, so at most one usage error is printed.
    const std::optional<std::int32_t> to = from ? command.record(kToOption, war->history) : std::nullopt;
    if (!to)
        return kUsageError;
    const Result<RecordComparison> comparison = compareRecords(war->history, *from, *to);
    if (!comparison)
        return reportFailure(comparison.error().message);

    if (picture) {
        // Kept alive until the picture is written; null when an application is already running.
        const std::unique_ptr<QGuiApplication> application = startGuiApplication();
        const Result<QImage> baseMap = loadBaseMap();
        if (!baseMap)
            return reportFailure(baseMap.error().message);
        TerritoryPainter painter(pixelsOf(*baseMap));
        painter.setPalette(war->look.palette());
        const QImage comparisonMap = command.isSet(kSheet)
                                         ? comparisonSheet(*comparison, painter, war->look, int(*scale))
                                         : comparisonPicture(*comparison, painter, int(*scale));
        // A stop during painting ends the command before any file is written; during writing, the
        // callback returns false to stop it.
        if (interruption())
            return interruptedExitCode();
        const Result<> written =
            writeMapSnapshot(comparisonMap, *output, *format, [](int) { return interruption() == 0; });
        if (!written)
            return failureStatus(written.error());
        // Standard output carries the comparison itself.
        reportWritten(*output, stderr);
    }
    // The text is printed only after any picture is written, so a failed picture leaves standard
    // output empty.
    const std::string text = command.isSet(kJson) ? comparisonJson(*comparison, war->look.names())
                                                  : comparisonTable(*comparison, war->look.names());
    std::fputs(text.c_str(), stdout);
    return kSucceeded;
}

}  // namespace senki::cli
