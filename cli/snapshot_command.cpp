// senki-export snapshot: the map of one record, as the viewer paints it.

#include "cli/commands.h"
#include "cli/interrupts.h"

#include "base/atomic_file.h"
#include "export/map_snapshot.h"
#include "map/base_map.h"
#include "map/pixel_image.h"
#include "map/territory_painter.h"

#include <utility>

namespace senki::cli {

// Resolves the options and the record, paints that record's owners onto the base map, optionally
// strengthens front lines and writes the picture in the format the output's extension names.
int runSnapshot(const Arguments& arguments)
{
    CommandLine command(QStringLiteral("Usage: senki-export snapshot SAVE --record R -o OUT.bmp|OUT.png"), 1);
    command.parser().setApplicationDescription(
        QStringLiteral("The map of one record as the viewer paints it: a 32-bit BMP, or a PNG when OUT ends in .png."));
    command.parser().addOptions({
        {QStringLiteral("record"), QStringLiteral("The record: its number, or its half month (1940/03/上旬)."),
         QStringLiteral("R")},
        {{QStringLiteral("o"), kOutputOption}, QStringLiteral("The picture file."), QStringLiteral("OUT")},
        {kFrontLinesOption, QStringLiteral("The outlines between provinces of different owners drawn stronger.")},
    });
    command.parser().addPositionalArgument(QStringLiteral("SAVE"), QStringLiteral("The save file."));
    if (const std::optional<int> ended = command.parse(arguments))
        return *ended;
    // --record has no default, so it is demanded before the save is opened.
    if (!command.isSet(QStringLiteral("record")))
        return command.usageError("--record is needed");
    const std::filesystem::path save = command.positionalPath(0);
    const std::optional<std::filesystem::path> output = command.output(save);
    if (!output)
        return kUsageError;
    // The format is settled before the output target and the save are checked; a name ending in
    // neither .bmp nor .png is a usage error.
    const std::optional<SnapshotFormat> format = snapshotFormatOf(*output);
    if (!format)
        return command.usageError("\"" + output->native() + "\" names no picture format: use .bmp or .png");
    if (Result<> writable = checkOutputTarget(*output); !writable)
        return reportFailure(writable.error().message);

    int status = kSucceeded;
    const std::optional<CommandWar> war = command.openWar(save, status);
    if (!war)
        return status;
    // Resolved only after openWar, since a half month is matched against this war's history.
    const std::optional<std::int32_t> record = command.record(QStringLiteral("record"), war->history);
    if (!record)
        return kUsageError;

    const Result<QImage> baseMap = loadBaseMap();
    if (!baseMap)
        return reportFailure(baseMap.error().message);
    TerritoryPainter painter(pixelsOf(*baseMap));
    painter.setPalette(war->look.palette());
    const HistoryRecord shown = war->history.readRecord(*record);
    Pixels painted = painter.paint(shown.ownerCodes);
    // Front lines are drawn in place onto the painted pixels, using the same owner codes.
    if (command.isSet(kFrontLinesOption))
        painter.drawFrontLines(painted.view(), shown.ownerCodes);
    const QImage map = imageOf(std::move(painted));
    // Painting takes no progress callback, so a stop signal during it is seen only here, before
    // writing starts.
    if (interruption())
        return interruptedExitCode();
    // The write callback keeps going while no stop signal has been caught.
    const Result<> written = writeMapSnapshot(map, *output, *format, [](int) { return interruption() == 0; });
    if (!written)
        return failureStatus(written.error());
    reportWritten(*output);
    return kSucceeded;
}

}  // namespace senki::cli
