#pragma once
// An MP4, WebM, or AVI movie with a codec of the catalogue: the pictures go
// through the one encoder set-up into a new file beside the movie's name,
// which the movie takes when it is finished.

#include "base/atomic_file.h"
#include "codec/video_file_writer.h"
#include "export/movie_sink.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace senki {

struct MovieRequest;

// The container, codec, size, pace and title that `request` asks for.
VideoFileSettings videoSettings(const MovieRequest& request);

// The size of the frames written for `request`: the map times the scale,
// padded for a codec that takes whole blocks (H.264's 4:2:0 takes even
// dimensions: the map's 375 rows become 376).
QSize movieFrameSize(const MovieRequest& request);

class VideoFileSink : public MovieSink {
public:
    // Starts the movie of `settings` in a new file beside `output`.
    static Result<std::unique_ptr<VideoFileSink>> open(const std::filesystem::path& output,
                                                       const VideoFileSettings& settings);

    Result<> add(const QImage& picture, const PlannedPicture& shown) override;
    Result<MovieSummary> finish(const ProgressReport& progress) override;

    // The two steps of finish(), for a movie that may be encoded again
    // before one of its tries takes the name: the bytes of the finished
    // file, and then its rename, asking `stillWanted` last.
    Result<std::int64_t> end();
    Result<> commit(const std::function<bool()>& stillWanted);

private:
    explicit VideoFileSink(AtomicFile file);

    AtomicFile file_;
    std::unique_ptr<VideoFileWriter> writer_;  // writes into file_
};

}  // namespace senki
