#pragma once
// An AVI movie of full frames, written by the AVI writer: each picture as
// uncompressed frames, as many as show it.

#include "export/movie_sink.h"

namespace senki {

class AviWriter;

class AviFramesSink : public MovieSink {
public:
    // Opens `writer` (its file name and geometry set), which must live as
    // long as the sink. Failures are the writer's own, its texts leading.
    static Result<std::unique_ptr<AviFramesSink>> open(AviWriter& writer);
    // A movie that was not finished is dropped.
    ~AviFramesSink() override;

    // A frame that cannot be written leaves the movie incomplete: it is
    // removed and reported as such.
    Result<> add(const QImage& picture, const PlannedPicture& shown) override;
    Result<MovieSummary> finish(const ProgressReport& progress) override;

private:
    explicit AviFramesSink(AviWriter& writer) : writer_(writer) {}

    AviWriter& writer_;
};

}  // namespace senki
