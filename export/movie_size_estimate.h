#pragma once
// How many bytes a movie will take, told before it is made: from what its
// records do (a new date, provinces changing hands) and what each format
// spends on that, as measured on the synthetic wars of the demo.

#include <cstdint>

namespace senki {

struct MovieRequest;
class WarSummary;

// The bytes the movie of `request` will take, within about a third either
// way for every format and scale, from the changes that `summary` counts
// in its range; a size target is taken as it is. The request must pass
// checkMovieRequest against the summary's history.
std::int64_t estimatedBytes(const MovieRequest& request, const WarSummary& summary);

}  // namespace senki
