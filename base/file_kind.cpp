#include "base/file_kind.h"

#include <sys/stat.h>

namespace senki {

const char* fileKindName(mode_t mode)
{
    return S_ISFIFO(mode)   ? "a named pipe (FIFO)"
           : S_ISCHR(mode)  ? "a character device"
           : S_ISBLK(mode)  ? "a block device"
           : S_ISSOCK(mode) ? "a socket"
                            : "no plain file";
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace senki
