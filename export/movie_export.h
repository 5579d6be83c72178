#pragma once
// The movie of a MovieRequest, in any of its formats: the request becomes a
// frame plan, each record is painted once and its picture goes straight to
// the sink of the format, so nothing uncompressed is written and the memory
// held stays flat in the length of the war. The movie appears under its
// name only when it is finished; a failure or a stop leaves nothing new
// behind and any earlier file as it was.

#include "base/error.h"
#include "base/progress.h"
#include "export/movie_request.h"
#include "export/movie_sink.h"

namespace senki {

class HistoryStore;
class TerritoryPainter;

// Writes the movie of `request` (checked with checkMovieRequest) from
// `history`, painted by `painter`. A stop asked for by `progress` gives a
// cancelled error.
Result<MovieSummary> exportMovie(const HistoryStore& history, const TerritoryPainter& painter,
                                 const MovieRequest& request, const ProgressCallback& progress = {});

}  // namespace senki
