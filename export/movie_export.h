#pragma once
// The movie of a MovieRequest, in any of its formats. Frames go from the
// painter straight into the encoder: each record is painted once, nothing
// uncompressed is written, and the memory held stays flat in the length of
// the war. The movie appears under its name only when it is finished; a
// failure or a stop leaves nothing new behind and any earlier file as it was.

#include "base/error.h"
#include "base/progress.h"
#include "export/movie_request.h"

#include <QImage>

#include <cstdint>
#include <set>

namespace senki {

class HistoryStore;
class TerritoryPainter;

struct MovieSummary {
    std::int64_t frames = 0;
    std::int64_t bytes = 0;                 // of every file written
    std::int64_t earlierFramesRemoved = 0;  // PNG frames of an earlier export that followed the new ones
};

// Writes the movie of `request` (checked with checkMovieRequest) from
// `history`, painted by `painter`. A stop asked for by `progress` gives a
// cancelled error.
Result<MovieSummary> exportMovie(const HistoryStore& history, const TerritoryPainter& painter,
                                 const MovieRequest& request, const ProgressCallback& progress = {});

}  // namespace senki
