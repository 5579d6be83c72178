#pragma once
// Reads the first video stream of a movie file frame by frame, decoded.

#include "base/error.h"
#include "codec/ffmpeg_handles.h"

#include <cstdint>
#include <filesystem>

struct AVStream;

namespace senki {

class MovieReader {
public:
    // Opens the file and reads what streams it holds. Fails for a missing or
    // unreadable file, or one that is not a movie.
    Result<> openFile(const std::filesystem::path& path);
    // Then opens its first video stream for decoding. Fails when there is
    // none, or none that can be decoded.
    Result<> openVideoStream();

    AVStream* stream() const { return stream_; }
    const AVCodecContext* decoder() const { return decoder_.get(); }
    int width() const;
    int height() const;
    // The frame rate as num/den frames per second; false when unknown.
    bool frameRate(int& num, int& den) const;
    // The number of frames the file announces; 0 when it does not say.
    std::int64_t frameCount() const;

    // Decodes the next frame into `frame` (which it unreferences first):
    // true for a frame, false at the end of the stream.
    Result<bool> readFrame(AVFrame* frame);

private:
    ffmpeg::InputPtr input_;
    ffmpeg::CodecContextPtr decoder_;
    ffmpeg::PacketPtr packet_;
    std::filesystem::path path_;
    AVStream* stream_ = nullptr;
    bool draining_ = false;
};

// Opens the first video stream of the movie at `path`, both steps at once.
Result<> openMovie(MovieReader& reader, const std::filesystem::path& path);

}  // namespace senki
