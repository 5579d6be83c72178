#pragma once
// The war as one HTML page: the map, the slider, play and the chart in a
// browser, from a single file that loads nothing and needs no network.

#include "base/error.h"
#include "export/facts.h"
#include "map/owner_names.h"

#include <QByteArray>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace senki {

class HistoryStore;

struct WarPageOptions {
    std::int32_t firstRecord = 0;
    std::optional<std::int32_t> lastRecord;  // the history's last record when empty
    int zoom = 1;                            // the zoom the page opens at, 1 to kMaxWarPageZoom
    std::string title;                       // UTF-8, shown above the map beside the date
    OwnerNames names;                        // the player's names and colours, which the page shows
};

// The page for records firstRecord..lastRecord of `history`: the browser
// page (web/) with that war in it, which opens straight on it and can still
// open another save. The page carries its script (with the base map and the
// renderer's tables), its style and the war inline, under a
// Content-Security-Policy that allows nothing else. Fails for an empty
// history, a range that the history does not hold or a zoom out of range.
Result<QByteArray> buildWarPage(const HistoryStore& history, const WarPageOptions& options);

// Builds the page and writes it to `path` through a temporary file, so that
// a failure leaves an earlier file as it was; the page's size in bytes.
// `stillWanted` is asked before the page takes the file's name.
Result<std::int64_t> writeWarPage(const HistoryStore& history, const WarPageOptions& options,
                                  const std::filesystem::path& path, const std::function<bool()>& stillWanted = {});

}  // namespace senki
