#pragma once
// Where the pictures of a movie go: one sink for each format, opened before
// the first picture, given each picture with the frames that show it, and
// finished once the last is in, when the movie takes its name. One loop
// composes the pictures of a frame plan and hands them to the sink.

#include "base/error.h"
#include "base/progress.h"
#include "export/frame_plan.h"

#include <QImage>

#include <cstdint>
#include <filesystem>

namespace senki {

class FrameComposer;

struct MovieSummary {
    std::int64_t frames = 0;
    std::int64_t bytes = 0;                 // of every file written
    std::int64_t earlierFramesRemoved = 0;  // PNG frames of an earlier export that followed the new ones
};

// What takes the pictures of a plan, one after the other.
class PictureSink {
public:
    virtual ~PictureSink() = default;
    // Takes `picture`, shown as `shown` says.
    virtual Result<> add(const QImage& picture, const PlannedPicture& shown) = 0;
};

// A movie file, or the files of a movie, of one format: add() encodes and
// writes each picture; a sink that goes unfinished leaves nothing behind.
class MovieSink : public PictureSink {
public:
    // Ends the movie and puts it under its name, asking `progress.finished()`
    // last: false leaves nothing new behind. The summary's frames are left
    // to the caller.
    virtual Result<MovieSummary> finish(const ProgressReport& progress) = 0;
};

// The size of the file at `path`, for a summary; 0 when it cannot be told.
std::int64_t fileBytes(const std::filesystem::path& path);

// Composes each picture of `plan` once, in order, and hands it to `sink`,
// asking `progress` after each: false from it gives the cancelled error.
Result<> sendPictures(const FramePlan& plan, const FrameComposer& composer, PictureSink& sink,
                      const ProgressReport& progress);

}  // namespace senki
