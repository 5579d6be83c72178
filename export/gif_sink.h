#pragma once
// An animated GIF: one picture a record, drawn with one palette made for the
// movie, each lasting its frames rounded to the GIF's hundredths of a second
// without drifting. The pictures come at the map's own size and the writer
// scales them, which costs a ninth of the work at scale 3.

#include "base/atomic_file.h"
#include "codec/gif_writer.h"
#include "export/movie_sink.h"

#include <QRgb>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace senki {

// How long `shown` lasts in a GIF at `frameRate`, in hundredths of a second:
// from its first frame's time to the next picture's, both rounded, so that
// the times add up without drifting.
std::int64_t gifCentiseconds(const PlannedPicture& shown, int frameRate);

class GifSink : public MovieSink {
public:
    // Starts the GIF in a new file beside `output`: pictures of width ×
    // height, each pixel written as a scale × scale square, at `frameRate`
    // frames a second, with `title` as its comment.
    static Result<std::unique_ptr<GifSink>> open(const std::filesystem::path& output, int width, int height, int scale,
                                                 int frameRate, const std::string& title);

    Result<> add(const QImage& picture, const PlannedPicture& shown) override;
    Result<MovieSummary> finish(const ProgressReport& progress) override;

private:
    GifSink(AtomicFile file, int frameRate);

    AtomicFile file_;
    std::unique_ptr<GifWriter> writer_;  // writes into file_
    int frameRate_;
};

}  // namespace senki
