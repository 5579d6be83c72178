// senki-export snapshot: the map of one record, as the viewer paints it.

#include "cli/commands.h"

#include "export/map_snapshot.h"
#include "history/history_loader.h"
#include "history/history_store.h"
#include "map/base_map.h"
#include "map/territory_maps.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace senki::cli {

namespace {

constexpr const char* kUsage = "usage: senki-export snapshot SAVE --record N -o OUT.bmp|OUT.png\n";

bool parseRecordIndex(const std::string& text, long long& index)
{
    char* end = nullptr;
    index = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && end && *end == '\0';
}

}  // namespace

int runSnapshot(const Arguments& args)
{
    std::string path, out, recordText;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool takesValue = (args[i] == "--record" || args[i] == "-o") && i + 1 < args.size();
        if (takesValue && args[i] == "-o")
            out = args[++i];
        else if (takesValue)
            recordText = args[++i];
        else if (path.empty() && !args[i].empty() && args[i][0] != '-')
            path = args[i];
        else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    long long index = 0;
    if (path.empty() || out.empty() || !parseRecordIndex(recordText, index)) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    Result<SaveFileContents> contents = readSaveFile(path);
    if (!contents)
        return fail(contents.error().message);
    if (!contents->hasHistory())
        return fail(path + ": " + kNoHistoryMessage);
    HistoryStore store;
    store.replace(std::move(contents->historyArea));
    if (!store.holdsRecord(index))
        return fail("record " + std::to_string(index) + " is not in the history; it holds records 0 to " +
                    std::to_string(store.lastIndex()));

    const Result<QImage> baseMap = loadBaseMap();
    if (!baseMap)
        return fail(baseMap.error().message);
    TerritoryMaps maps(*baseMap);
    maps.paintMap(store.readRecord(std::int32_t(index)).OwnerCodes);
    const bool png = out.size() >= 4 && QString::fromLocal8Bit(out.substr(out.size() - 4)).toLower() == ".png";
    if (Result<> written = writeMapSnapshot(maps.workMap(), out, png ? SnapshotFormat::Png : SnapshotFormat::Bmp);
        !written)
        return fail(written.error().message);
    return 0;
}

}  // namespace senki::cli
