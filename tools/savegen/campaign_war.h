#pragma once
// A war that goes on, as players' wars do: campaigns of one power against a
// neighbour spread over the whole span, some fast and some slow (a province
// every few records), two at once at times, fronts pushed back by the loser's
// counter-offensive, and quiet years between; the last tenth of the span
// stands still, a stalemate.

#include "history/history_record.h"

#include <cstdint>
#include <vector>

namespace senki::savegen {

std::vector<HistoryRecord> campaignWar(int records, std::uint64_t seed);

}  // namespace senki::savegen
