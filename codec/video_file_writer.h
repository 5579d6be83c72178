#pragma once
// Encodes a movie into a file of one of the formats players share: MP4
// (H.264), WebM (VP9), or AVI with a codec of the catalogue. Each picture is
// given with the number of frames it lasts, so that a picture shown for many
// frames is converted once.

#include "base/atomic_file.h"
#include "base/error.h"
#include "codec/codec_catalog.h"
#include "codec/compression_options.h"
#include "codec/ffmpeg_handles.h"
#include "codec/file_output.h"
#include "codec/video_encoder.h"

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct AVStream;

namespace senki {

enum class VideoContainer { Mp4, WebM, Avi };

// A chapter of a movie, from `startMs` to `endMs`, named `title`.
struct VideoChapter {
    std::int64_t startMs;
    std::int64_t endMs;
    std::string title;
};

struct VideoFileSettings {
    VideoContainer container = VideoContainer::Mp4;
    // The codec of an AVI movie (options.codec) and its settings; MP4 takes
    // H.264 and WebM VP9, at their usual constant quality unless a data rate
    // is given.
    CompressionOptions options;
    int width = 0;  // of the pictures given
    int height = 0;
    int rateNum = 30;  // frames a second, as rateNum / rateDen
    int rateDen = 1;
    std::string title;       // the file's title; empty for none
    std::string streamName;  // the video stream's name; empty for none
    // The pictures pass through five bits a channel on their way, as the AVI
    // movies of full frames store them.
    bool sixteenBitColour = false;
    std::vector<VideoChapter> chapters;  // MP4 and WebM, in order
};

// The codec that a movie of `settings` is compressed with; nullptr for an
// AVI codec that the catalogue does not know.
const CodecEntry* videoCodecOf(const VideoFileSettings& settings);

class VideoFileWriter {
public:
    // Starts the movie in `file`, which must stay open as long as the writer
    // (the MP4 muxer reads back what it wrote to put its index first).
    // Failures name the file's target.
    static Result<std::unique_ptr<VideoFileWriter>> start(const VideoFileSettings& settings, const AtomicFile& file);
    ~VideoFileWriter();

    // Adds `picture` (of the settings' size) as the next `frames` frames.
    Result<> addPicture(const QImage& picture, std::int64_t frames);
    // Adds a decoded frame as the next frame.
    Result<> addFrame(const AVFrame* frame);
    // Flushes the encoder and finishes the file.
    Result<> finish();

    std::int64_t framesWritten() const { return nextIndex_; }

private:
    VideoFileWriter() = default;
    Result<> addRepeated(const AVFrame* frame, std::int64_t frames);

    VideoFileSettings settings_;
    std::filesystem::path path_;
    FileOutput output_;
    VideoEncoder encoder_;
    AVStream* stream_ = nullptr;
    ffmpeg::FramePtr picture_;              // a view of the picture being added
    std::vector<std::uint8_t> sixteenBit_;  // the picture at five bits a channel
    std::int64_t nextIndex_ = 0;
};

}  // namespace senki
