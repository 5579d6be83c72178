#pragma once
// An animated GIF: one picture a record, drawn with one palette made for the
// movie, each lasting its frames rounded to the GIF's hundredths of a second
// without drifting.

#include "base/atomic_file.h"
#include "codec/gif_writer.h"
#include "export/movie_sink.h"

#include <QRgb>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace senki {

// Every colour of the pictures of `plan` as `composer` draws them, found by
// composing each once; a movie of more colours than a GIF holds fails, naming
// `output`.
Result<std::vector<QRgb>> gifPalette(const FramePlan& plan, const FrameComposer& composer,
                                     const std::filesystem::path& output, const ProgressReport& progress);

class GifSink : public MovieSink {
public:
    // Starts the GIF in a new file beside `output`: pictures of width ×
    // height in the colours of `palette`, at `frameRate` frames a second,
    // with `title` as its comment.
    static Result<std::unique_ptr<GifSink>> open(const std::filesystem::path& output, int width, int height,
                                                 const std::vector<QRgb>& palette, int frameRate,
                                                 const std::string& title);

    Result<> add(const QImage& picture, const PlannedPicture& shown) override;
    Result<MovieSummary> finish(const ProgressReport& progress) override;

private:
    GifSink(AtomicFile file, int frameRate);

    AtomicFile file_;
    std::unique_ptr<GifWriter> writer_;  // writes into file_
    int frameRate_;
};

}  // namespace senki
