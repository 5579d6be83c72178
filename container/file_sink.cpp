#include "container/file_sink.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/uio.h>
#include <unistd.h>

namespace senki {

FileSink::FileSink(int fd, std::size_t bufferBytes)
    : fd_(fd),
      buffer_(new std::uint8_t[bufferBytes]),
      capacity_(bufferBytes)
{
}

bool FileSink::writeAll(const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd_, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            markFailed(done < 0 ? errno : ENOSPC);
            return false;
        }
        data += done;
        size -= std::size_t(done);
        flushed_ += std::uint64_t(done);
    }
    return true;
}

void FileSink::writeBuffer()
{
    if (failed() || used_ == 0)
        return;
    const std::size_t size = used_;
    used_ = 0;
    writeAll(buffer_.get(), size);
}

void FileSink::append(const void* data, std::size_t size)
{
    if (failed())
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Large pieces (whole frames) go out together with the buffer in one
    // gathered write, without being copied into it first.
    if (size >= kDirectBytes) {
        iovec pieces[2] = {{buffer_.get(), used_}, {const_cast<std::uint8_t*>(bytes), size}};
        std::size_t remaining = used_ + size;
        used_ = 0;
        iovec* next = pieces[0].iov_len == 0 ? &pieces[1] : &pieces[0];
        while (remaining > 0) {
            const ssize_t done = ::writev(fd_, next, int(&pieces[2] - next));
            if (done < 0 && errno == EINTR)
                continue;
            if (done <= 0) {
                markFailed(done < 0 ? errno : ENOSPC);
                return;
            }
            flushed_ += std::uint64_t(done);
            remaining -= std::size_t(done);
            for (std::size_t left = std::size_t(done); left > 0;) {
                const std::size_t step = std::min(left, next->iov_len);
                next->iov_base = static_cast<std::uint8_t*>(next->iov_base) + step;
                next->iov_len -= step;
                left -= step;
                if (next->iov_len == 0 && next != &pieces[1])
                    ++next;
            }
        }
        return;
    }
    if (used_ + size > capacity_) {
        writeBuffer();
        if (failed())
            return;
        if (size >= capacity_) {
            writeAll(bytes, size);
            return;
        }
    }
    std::memcpy(buffer_.get() + used_, bytes, size);
    used_ += size;
}

void FileSink::patch(std::uint64_t offset, const void* data, std::size_t size)
{
    writeBuffer();
    if (failed())
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t done = ::pwrite(fd_, bytes, size, off_t(offset));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            markFailed(done < 0 ? errno : ENOSPC);
            return;
        }
        bytes += done;
        offset += std::uint64_t(done);
        size -= std::size_t(done);
    }
}

bool FileSink::flush()
{
    writeBuffer();
    return !failed();
}

}  // namespace senki
