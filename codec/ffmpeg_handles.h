#pragma once
// Owning handles for FFmpeg's objects, so that no path can leak one. The
// structs are only declared here and the deleters defined out of line, so a
// class header can hold these handles without including FFmpeg.

#include "base/error.h"

#include <filesystem>
#include <memory>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVIOContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace senki::ffmpeg {

struct InputDeleter {
    void operator()(AVFormatContext* context) const;
};
// An output context; every one of ours writes through an I/O context that
// its owner keeps and frees (see file_output.h).
struct OutputDeleter {
    void operator()(AVFormatContext* context) const;
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const;
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const;
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const;
};
struct ScalerDeleter {
    void operator()(SwsContext* context) const;
};
// An I/O context of our own, with its buffer.
struct IoDeleter {
    void operator()(AVIOContext* context) const;
};

using InputPtr = std::unique_ptr<AVFormatContext, InputDeleter>;
using OutputPtr = std::unique_ptr<AVFormatContext, OutputDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerDeleter>;
using IoPtr = std::unique_ptr<AVIOContext, IoDeleter>;

// The address by which FFmpeg opens the file at `path` and nothing else: the
// "file:" protocol with the absolute path. A bare name such as
// "war:1940.mp4" or "pipe:0/war.mp4" would be read as another protocol.
std::string fileUrl(const std::filesystem::path& path);

// The only protocol our inputs and outputs may use, for FFmpeg's
// protocol_whitelist: a file may not lead FFmpeg to open anything else.
inline constexpr const char* kFileProtocolOnly = "file";

// FFmpeg's text for one of its error codes.
std::string reason(int error);

// An error "what: FFmpeg's reason".
senki::Unexpected failure(const std::string& what, int error);

// A failure while writing the file `path`: "Cannot write file "path": what:
// FFmpeg's reason", without "what: " when it is empty (a write that failed).
senki::Unexpected writeFailure(const std::filesystem::path& path, const std::string& what, int error);
// The same around a failure that says what and why already.
senki::Unexpected writeFailure(const std::filesystem::path& path, const senki::Error& cause);

}  // namespace senki::ffmpeg
