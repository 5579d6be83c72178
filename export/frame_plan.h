#pragma once
// Which record each picture of a movie shows, for how long, and in what
// order: worked out once, for every format to follow.
//
// At an even pace every record lasts the same time. At the action pace the
// records where nothing happens pass quickly: a run of quiet records lasts
// kQuietRecordSeconds a record, kQuietRunSeconds at most, showing a few of
// its records evenly spread when it has more records than frames (its map
// never changes, only its date); the records where the map changes last
// longer, and the first record of each event of the chronicle longer still.
// Given a length, the whole range fits it: the records where something
// happens share what the quiet ones leave, and when even one frame a record
// is too much, records are shown evenly spread.

#include <cstdint>
#include <vector>

namespace senki {

struct PlannedPicture {
    std::int32_t record;
    std::int64_t firstFrame;  // the first frame that shows it, from 0
    std::int64_t frames;      // how many frames show it
};

struct FramePlan {
    std::vector<PlannedPicture> pictures;  // in the movie's order
    std::int64_t frames = 0;               // of the whole movie
    int frameRate = 30;                    // frames a second

    double seconds() const { return double(frames) / frameRate; }
    // The first picture that shows `record` or a record after it.
    const PlannedPicture* pictureFrom(std::int32_t record) const;
};

enum class MoviePace { Even, Action };

// What happens at a record, for the action pace.
enum class Moment : std::uint8_t {
    Quiet,        // the map is as it was at the record before
    Change,       // the map changes
    EventBegins,  // an event of the chronicle begins (the range's first record counts as one)
};

struct PaceRequest {
    std::int32_t first = 0;  // the first and last record shown
    std::int32_t last = 0;
    int framesPerRecord = 15;
    int frameRate = 30;
    std::int64_t holdFrames = 0;    // the last picture's frames beyond its own
    std::int64_t lengthFrames = 0;  // the whole movie's, hold included; 0 for no length
    MoviePace pace = MoviePace::Even;
    int minFrames = 1;  // the fewest frames a picture may last (a GIF's shortest delay)
    // The action pace: what happens at each record of the range, first to last.
    std::vector<Moment> moments;
};

FramePlan planFrames(const PaceRequest& request);

}  // namespace senki
