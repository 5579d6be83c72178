/*
 * Builds an FFmpeg muxer whose writes and seeks go straight to an already open file descriptor,
 * through a custom I/O context. openFileOutput comes first. finishFileOutput writes the trailer,
 * flushes the buffered bytes and reports any error the I/O context recorded.
 */
#include "codec/descriptor_output.h"

#include "base/write_all.h"

extern "C" {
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
    // The descriptor travels inside the opaque pointer itself, so no allocation has to outlive the
    // context.
    return int(reinterpret_cast<std::intptr_t>(opaque));
}

int writeToDescriptor(void* opaque, std::uint8_t* data, int size)
{
    const int error = writeAll(descriptorOf(opaque), data, std::size_t(size));
    // FFmpeg expects the byte count or a negative AVERROR, so a nonzero error from writeAll is
    // passed through AVERROR.
    return error ? AVERROR(error) : size;
}

std::int64_t seekTo(void* opaque, std::int64_t offset, int whence)
{
    const int fd = descriptorOf(opaque);
    // AVSEEK_SIZE asks for the file's size rather than a move; fstat answers it without changing
    // the position.
    if (whence & AVSEEK_SIZE) {
        struct stat status {};
        return ::fstat(fd, &status) == 0 ? std::int64_t(status.st_size) : AVERROR(errno);
    }
    // AVSEEK_FORCE is masked off, which leaves lseek a plain SEEK_SET, SEEK_CUR or SEEK_END.
    const off_t position = ::lseek(fd, off_t(offset), whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : std::int64_t(position);
}

// Writes and seeks through `fd`, which must stay open as long as the context.
Result<ffmpeg::IoPtr> outputOnDescriptor(int fd)
{
    // The buffer is freed here only if the context cannot be made; after that, IoDeleter frees it
    // together with the context.
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferBytes));
    if (!buffer)
        return ffmpeg::failure("cannot set up the output", AVERROR(ENOMEM));
    AVIOContext* context = avio_alloc_context(buffer, kBufferBytes, 1, reinterpret_cast<void*>(std::intptr_t(fd)),
                                              nullptr, writeToDescriptor, seekTo);
    if (!context) {
        av_free(buffer);
        return ffmpeg::failure("cannot set up the output", AVERROR(ENOMEM));
    }
    return ffmpeg::IoPtr(context);
}

}  // namespace

Result<FileOutput> openFileOutput(const AtomicFile& file, const char* format, const char* what)
{
    FileOutput output;
    Result<ffmpeg::IoPtr> io = outputOnDescriptor(file.descriptor());
    if (!io)
        return ffmpeg::writeFailure(file.target(), io.error());
    output.io = std::move(*io);
    AVFormatContext* muxer = nullptr;
    if (const int result = avformat_alloc_output_context2(&muxer, nullptr, format, file.temporaryPath().c_str());
        result < 0)
        return ffmpeg::writeFailure(file.target(), what, result);
    output.muxer.reset(muxer);
    muxer->pb = output.io.get();
    // Marks pb as supplied by the caller, so FFmpeg neither opens nor closes it for the muxer.
    muxer->flags |= AVFMT_FLAG_CUSTOM_IO;
    return output;
}

Result<> finishFileOutput(FileOutput& output, const std::filesystem::path& target)
{
    if (const int result = av_write_trailer(output.muxer.get()); result < 0)
        return ffmpeg::writeFailure(target, "", result);
    // The trailer may still sit in the buffer. Flushing pushes it out, so that a failed final
    // write also shows in io->error.
    avio_flush(output.io.get());
    if (output.io->error < 0)
        return ffmpeg::writeFailure(target, "", output.io->error);
    return {};
}

}  // namespace senki
