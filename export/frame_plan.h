#pragma once
// Which record each picture of a movie shows, for how long, and in what
// order: a movie request worked out once, for every format to follow.

#include <cstdint>
#include <vector>

namespace senki {

struct MovieRequest;

struct PlannedPicture {
    std::int32_t record;
    std::int64_t firstFrame;  // the first frame that shows it, from 0
    std::int64_t frames;      // how many frames show it
};

struct FramePlan {
    std::vector<PlannedPicture> pictures;  // in the movie's order
    std::int64_t frames = 0;               // of the whole movie
    int frameRate = 30;                    // frames a second
};

// Records request.first to request.last, framesPerRecord frames each, the
// last one held for holdSeconds more.
FramePlan planFrames(const MovieRequest& request);

}  // namespace senki
