#pragma once
// What happens at each record of a movie's range, for the action pace: the
// map changes (a province's look, not a change between owners of one
// colour), an event of the chronicle begins, or nothing.

#include "chronicle/war_events.h"
#include "export/frame_plan.h"
#include "history/history_store.h"

#include <vector>

namespace senki {

std::vector<Moment> recordMoments(const HistoryStore& history, std::int32_t first, std::int32_t last,
                                  const std::vector<WarEvent>& events);

}  // namespace senki
