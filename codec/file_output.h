#pragma once
// A file written by one of FFmpeg's muxers, in the steps of FFmpeg's own
// examples: open the output, add the stream, write the header, the packets
// and the trailer. The muxer writes into the descriptor of a file that we
// created ourselves, so that it never opens one by name.

#include "base/atomic_file.h"
#include "base/error.h"
#include "codec/ffmpeg_handles.h"

#include <filesystem>

struct AVDictionary;
struct AVStream;

namespace senki {

class FileOutput {
public:
    // The muxer `format` writing into `file`, which must stay open as long
    // as the output. Failures name the file's target; `what` says what
    // could not be set up.
    static Result<FileOutput> open(const AtomicFile& file, const char* format, const char* what);

    AVFormatContext* muxer() const { return muxer_.get(); }
    // Adds the stream of `encoder`'s packets, in the encoder's time base.
    Result<AVStream*> addStream(const AVCodecContext* encoder);
    // Adds a chapter from `startMs` to `endMs` named `title`, before the header.
    Result<> addChapter(std::int64_t startMs, std::int64_t endMs, const std::string& title);
    // Writes the header, with the muxer's `options` when given.
    Result<> writeHeader(AVDictionary** options = nullptr);
    // The one packet loop of every encoder: each packet that `encoder` has
    // ready (all that it holds once it is flushed), its times rescaled to
    // those of `stream`, written into the file.
    Result<> writePackets(AVCodecContext* encoder, AVStream* stream);
    // Writes the trailer and everything still held back into the file.
    Result<> finish();

private:
    ffmpeg::IoPtr io_;
    ffmpeg::OutputPtr muxer_;  // after io_, so that it goes first
    ffmpeg::PacketPtr packet_;
    std::filesystem::path target_;
};

}  // namespace senki
