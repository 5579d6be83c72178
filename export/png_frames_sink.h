#pragma once
// One PNG file per frame, named by a printf pattern such as frames/%05d.png.
// Each frame is written under a name of its own first; they all take their
// names at the end, so that a failure or a stop replaces no earlier frame.

#include "base/atomic_file.h"
#include "export/movie_sink.h"

#include <filesystem>
#include <string>
#include <vector>

namespace senki {

class PngFramesSink : public MovieSink {
public:
    // Frames named by `pattern` (checked with checkMovieOutput), each with
    // `title` as its title; nothing is written before the first picture.
    PngFramesSink(std::filesystem::path pattern, std::string title);

    Result<> add(const QImage& picture, const PlannedPicture& shown) override;
    // Also removes the frames of an earlier, longer export that follow the
    // new ones, in the same step.
    Result<MovieSummary> finish(const ProgressReport& progress) override;

private:
    std::filesystem::path pattern_;
    std::string title_;
    std::vector<AtomicFile> files_;  // written and closed, waiting for their names
    std::int64_t bytes_ = 0;
};

}  // namespace senki
