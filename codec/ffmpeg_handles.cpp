/*
 * Defines the deleters behind the owning FFmpeg handles, and helpers that build file URLs and
 * error messages from FFmpeg's error codes. A static initializer lowers FFmpeg's log level when
 * the program starts.
 */
#include "codec/ffmpeg_handles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace senki::ffmpeg {

namespace {

// FFmpeg's notes (a codec's settings, a muxer's hints) are of no use to a
// player and would break the command line's progress bar: only its errors
// are printed, in every program that uses this layer.
[[maybe_unused]] const bool kOnlyErrorsPrinted = [] {
    av_log_set_level(AV_LOG_ERROR);
    return true;
}();

}  // namespace

void InputDeleter::operator()(AVFormatContext* context) const
{
    // avformat_close_input takes the pointer's address and nulls it, which here only affects the
    // local copy.
    avformat_close_input(&context);
}

void OutputDeleter::operator()(AVFormatContext* context) const
{
    avformat_free_context(context);
}

void CodecContextDeleter::operator()(AVCodecContext* context) const
{
    avcodec_free_context(&context);
}

void FrameDeleter::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

void PacketDeleter::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

void ScalerDeleter::operator()(SwsContext* context) const
{
    sws_freeContext(context);
}

void IoDeleter::operator()(AVIOContext* context) const
{
    // The buffer is freed separately because avio_context_free releases the context but not its
    // buffer, which FFmpeg may have replaced while it worked.
    if (context)
        av_freep(&context->buffer);
    avio_context_free(&context);
}

std::string fileUrl(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // When no absolute path can be made, the path as given is used, still behind "file:".
    return "file:" + (error ? path : absolute).native();
}

std::string reason(int error)
{
    // The buffer starts zeroed, so it always holds a terminated text.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

senki::Unexpected failure(const std::string& what, int error)
{
    return senki::fail(what + ": " + reason(error));
}

senki::Unexpected writeFailure(const std::filesystem::path& path, const std::string& what, int error)
{
    return writeFailure(path, senki::Error{what.empty() ? reason(error) : what + ": " + reason(error)});
}

senki::Unexpected writeFailure(const std::filesystem::path& path, const senki::Error& cause)
{
    return senki::fail("Cannot write file \"" + path.native() + "\": " + cause.message);
}

}  // namespace senki::ffmpeg
