/*
 * Buffers appended bytes and writes them with writeAll, so position() is the bytes written plus
 * the bytes buffered. After the first failure every call returns without writing.
 */
#include "container/file_sink.h"

#include "base/write_all.h"

#include <cstring>

namespace senki {

FileSink::FileSink(int fd, std::size_t bufferBytes)
    : fd_(fd),
      buffer_(new std::uint8_t[bufferBytes]),
      capacity_(bufferBytes)
{
}

void FileSink::write(const std::uint8_t* data, std::size_t size)
{
    // flushed_ grows only on success.
    if (const int error = writeAll(fd_, data, size))
        markFailed(error);
    else
        flushed_ += size;
}

void FileSink::writeBuffer()
{
    if (failed() || used_ == 0)
        return;
    const std::size_t size = used_;
    // used_ is cleared before writing, so after a failure the buffered bytes are dropped rather
    // than written again.
    used_ = 0;
    write(buffer_.get(), size);
}

void FileSink::append(const void* data, std::size_t size)
{
    if (failed())
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Large pieces (whole frames) go out straight after the buffer, without
    // being copied into it first.
    if (size >= kDirectBytes || used_ + size > capacity_) {
        writeBuffer();
        if (failed())
            return;
        if (size >= kDirectBytes || size >= capacity_) {
            write(bytes, size);
            return;
        }
    }
    std::memcpy(buffer_.get() + used_, bytes, size);
    used_ += size;
}

void FileSink::patch(std::uint64_t offset, const void* data, std::size_t size)
{
    // The buffer goes out first, so no later buffer write can cover the patched bytes.
    writeBuffer();
    if (failed())
        return;
    if (const int error = writeAllAt(fd_, data, size, offset))
        markFailed(error);
}

bool FileSink::flush()
{
    writeBuffer();
    return !failed();
}

}  // namespace senki
