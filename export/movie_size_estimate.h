#pragma once
// How many bytes a movie will take, told before it is made: from what its
// records do (a new date, provinces changing hands) and what each format
// spends on that, as measured on the synthetic wars of the demo.

#include <cstdint>

namespace senki {

class HistoryStore;
struct MovieRequest;

// What the records of a movie do from one picture to the next.
struct RangeActivity {
    std::int64_t records = 0;           // shown, the first included
    std::int64_t changedProvinces = 0;  // that look different from the record before, summed after the first
};

// The activity of records request.first to request.last of `history`.
RangeActivity rangeActivity(const MovieRequest& request, const HistoryStore& history);

// The bytes the movie of `request` will take, within about a third either
// way for every format and scale; a size target is taken as it is. The
// request must pass checkMovieRequest.
std::int64_t estimatedBytes(const MovieRequest& request, const RangeActivity& activity);
std::int64_t estimatedBytes(const MovieRequest& request, const HistoryStore& history);

}  // namespace senki
