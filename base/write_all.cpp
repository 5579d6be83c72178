#include "base/write_all.h"

#include <cerrno>

#include <unistd.h>

namespace senki {

namespace {

// Calls `write(done)`, which writes what is left after the first `done`
// bytes and gives what the system call gave, until `size` bytes are written.
template <typename Write>
int writeUntilDone(std::size_t size, Write&& write)
{
    for (std::size_t done = 0; done < size;) {
        const ssize_t written = write(done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        done += std::size_t(written);
    }
    return 0;
}

}  // namespace

int writeAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    return writeUntilDone(size, [&](std::size_t done) { return ::write(fd, bytes + done, size - done); });
}

int writeAllAt(int fd, const void* data, std::size_t size, std::uint64_t offset)
{
    const auto* bytes = static_cast<const char*>(data);
    return writeUntilDone(
        size, [&](std::size_t done) { return ::pwrite(fd, bytes + done, size - done, off_t(offset + done)); });
}

}  // namespace senki
