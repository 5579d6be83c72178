/*
 * Wraps an FFmpeg muxer that writes through a custom I/O context onto an already open file
 * descriptor. The muxer is kept together with one reusable packet and the target path used in
 * error messages. Calls go open, then addStream and addChapter, then writeHeader, then
 * writePackets after each frame sent and after the flush, and finish last. Every failure names the
 * target rather than the temporary file.
 */
#include "codec/file_output.h"

#include "base/write_all.h"
#include "codec/encoder_packets.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <cerrno>
#include <cstdint>

#include <sys/stat.h>
#include <unistd.h>

namespace senki {

namespace {

constexpr int kBufferBytes = 1 << 16;

int descriptorOf(void* opaque)
{
    // The descriptor is carried in the opaque pointer itself.
    return int(reinterpret_cast<std::intptr_t>(opaque));
}

int writeToDescriptor(void* opaque, std::uint8_t* data, int size)
{
    const int error = writeAll(descriptorOf(opaque), data, std::size_t(size));
    // FFmpeg takes the count written or a negative AVERROR.
    return error ? AVERROR(error) : size;
}

std::int64_t seekTo(void* opaque, std::int64_t offset, int whence)
{
    const int fd = descriptorOf(opaque);
    // A size query, answered by fstat without moving the position.
    if (whence & AVSEEK_SIZE) {
        struct stat status {};
        return ::fstat(fd, &status) == 0 ? std::int64_t(status.st_size) : AVERROR(errno);
    }
    // AVSEEK_FORCE is only a hint; masking it off leaves a plain whence for lseek.
    const off_t position = ::lseek(fd, off_t(offset), whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : std::int64_t(position);
}

// Writes and seeks through `fd`, which must stay open as long as the context.
Result<ffmpeg::IoPtr> outputOnDescriptor(int fd)
{
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferBytes));
    if (!buffer)
        return ffmpeg::failure("cannot set up the output", AVERROR(ENOMEM));
    AVIOContext* context = avio_alloc_context(buffer, kBufferBytes, 1, reinterpret_cast<void*>(std::intptr_t(fd)),
                                              nullptr, writeToDescriptor, seekTo);
    if (!context) {
        // Until the context exists the buffer is freed here; after that, IoDeleter frees it.
        av_free(buffer);
        return ffmpeg::failure("cannot set up the output", AVERROR(ENOMEM));
    }
    return ffmpeg::IoPtr(context);
}

}  // namespace

Result<FileOutput> FileOutput::open(const AtomicFile& file, const char* format, const char* what)
{
    FileOutput output;
    // Kept so that later errors name the final file and not the temporary one.
    output.target_ = file.target();
    Result<ffmpeg::IoPtr> io = outputOnDescriptor(file.descriptor());
    if (!io)
        return ffmpeg::writeFailure(file.target(), io.error());
    output.io_ = std::move(*io);
    // The name is only for the muxers that open the file again, as MP4's
    // fast start does to move its index to the front.
    AVFormatContext* muxer = nullptr;
    if (const int result =
            avformat_alloc_output_context2(&muxer, nullptr, format, ffmpeg::fileUrl(file.temporaryPath()).c_str());
        result < 0)
        return ffmpeg::writeFailure(file.target(), what, result);
    output.muxer_.reset(muxer);
    // Limits the muxer to the file protocol when it opens the file again; the string is duplicated
    // with av_strdup because the context owns it.
    muxer->protocol_whitelist = av_strdup(ffmpeg::kFileProtocolOnly);
    if (!muxer->protocol_whitelist)
        return ffmpeg::writeFailure(file.target(), what, AVERROR(ENOMEM));
    muxer->pb = output.io_.get();
    muxer->flags |= AVFMT_FLAG_CUSTOM_IO;
    // One packet, reused by every call to writePackets.
    output.packet_.reset(av_packet_alloc());
    if (!output.packet_)
        return ffmpeg::writeFailure(file.target(), what, AVERROR(ENOMEM));
    return output;
}

Result<AVStream*> FileOutput::addStream(const AVCodecContext* encoder)
{
    AVStream* stream = avformat_new_stream(muxer_.get(), nullptr);
    if (!stream)
        return ffmpeg::writeFailure(target_, "cannot add the stream", AVERROR(ENOMEM));
    if (const int result = avcodec_parameters_from_context(stream->codecpar, encoder); result < 0)
        return ffmpeg::writeFailure(target_, "cannot add the stream", result);
    // The muxer may change this time base in writeHeader, so packets are rescaled against the
    // stream's time base when they are written.
    stream->time_base = encoder->time_base;
    return stream;
}

Result<> FileOutput::addChapter(std::int64_t startMs, std::int64_t endMs, const std::string& title)
{
    auto* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
    // Grows the list by one. If either allocation fails, the old list stays as it was and the new
    // chapter is freed.
    auto** chapters =
        chapter
            ? static_cast<AVChapter**>(av_realloc_array(muxer_->chapters, muxer_->nb_chapters + 1, sizeof(AVChapter*)))
            : nullptr;
    if (!chapters) {
        av_free(chapter);
        return ffmpeg::writeFailure(target_, "cannot add a chapter", AVERROR(ENOMEM));
    }
    // The muxer frees its chapters, their names and the list with itself.
    muxer_->chapters = chapters;
    chapters[muxer_->nb_chapters] = chapter;
    // Ids count up from 0 in the order the chapters are added.
    chapter->id = muxer_->nb_chapters++;
    // Times are in milliseconds: a chapter from 90000 to 120000 runs from 1:30 to 2:00.
    chapter->time_base = AVRational{1, 1000};
    chapter->start = startMs;
    chapter->end = endMs;
    av_dict_set(&chapter->metadata, "title", title.c_str(), 0);
    return {};
}

Result<> FileOutput::writeHeader(AVDictionary** options)
{
    // The muxer may leave the entries it did not use in options.
    if (const int result = avformat_write_header(muxer_.get(), options); result < 0)
        return ffmpeg::writeFailure(target_, "", result);
    return {};
}

Result<> FileOutput::writePackets(AVCodecContext* encoder, AVStream* stream)
{
    const Result<> taken = takePackets(encoder, packet_.get(), [&](AVPacket* packet) -> Result<> {
        // Timestamps move from the encoder's time base to the stream's: frame 30 at 1/30 becomes
        // 1000 at 1/1000.
        av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (const int result = av_interleaved_write_frame(muxer_.get(), packet); result < 0)
            return fail(ffmpeg::reason(result));
        return {};
    });
    // A failure from the muxer comes back with FFmpeg's reason alone, and an encoding failure
    // comes back as takePackets made it; both get the target's name here.
    return taken ? taken : ffmpeg::writeFailure(target_, taken.error());
}

Result<> FileOutput::finish()
{
    if (const int result = av_write_trailer(muxer_.get()); result < 0)
        return ffmpeg::writeFailure(target_, "", result);
    // Flushing pushes the trailer's buffered bytes to the descriptor, and io_->error then catches
    // a write that failed at any point.
    avio_flush(io_.get());
    if (io_->error < 0)
        return ffmpeg::writeFailure(target_, "", io_->error);
    return {};
}

}  // namespace senki
