#pragma once
// The whole history as the viewer's own AVI movie: every record's map with
// its date in the corner, fifteen full frames a record, half a second at 30
// frames a second.

#include "base/error.h"

#include <QImage>

#include <cstdint>
#include <functional>

namespace senki {

class HistoryStore;
class AviWriter;
class TerritoryPainter;

inline constexpr int kFramesPerRecord = 15;

// Told of each record once its frames are written, with the picture they
// show (the map with its date); returns false to stop the export.
using RecordWritten = std::function<bool(std::int32_t record, const QImage& picture)>;

// Opens `writer` (file name and geometry set), writes every record of
// `history` in order, painted by `painter`, and closes it. A failed or
// stopped export leaves no movie behind: stopping gives a cancelled error.
// Failures are the writer's own, its texts leading.
Result<> writeHistoryAvi(const HistoryStore& history, const TerritoryPainter& painter, AviWriter& writer,
                         const RecordWritten& recordWritten = {});

}  // namespace senki
