/*
 * Answers questions about what a path leads to, using stat's mode bits. It names special file
 * kinds, refuses them before a read, and tells whether two names are one file, either by device
 * and inode or by identical bytes.
 */
#include "base/file_kind.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include <sys/stat.h>

namespace senki {

const char* fileKindName(mode_t mode)
{
    // Any mode not matched here gets the catch-all wording.
    return S_ISFIFO(mode)   ? "a named pipe (FIFO)"
           : S_ISCHR(mode)  ? "a character device"
           : S_ISBLK(mode)  ? "a block device"
           : S_ISSOCK(mode) ? "a socket"
                            : "no plain file";
}

Result<> checkNotSpecialFile(const std::filesystem::path& path, mode_t mode, std::string_view wanted)
{
    if (S_ISREG(mode) || S_ISDIR(mode))
        return {};
    return fail("Cannot open file \"" + path.native() + "\": it is " + fileKindName(mode) + ", not " +
                std::string(wanted));
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    struct stat first {
    }, second{};
    // stat follows symbolic links, so two links to one file compare equal; a failed stat on either
    // name makes the answer false.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool sameContent(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(a, error) || !std::filesystem::is_regular_file(b, error))
        return false;
    const auto size = std::filesystem::file_size(a, error);
    // Different sizes settle the answer before any byte is read.
    if (error || size != std::filesystem::file_size(b, error) || error)
        return false;
    std::ifstream first(a, std::ios::binary);
    std::ifstream second(b, std::ios::binary);
    std::vector<char> one(1 << 20), other(1 << 20);
    while (first && second) {
        first.read(one.data(), std::streamsize(one.size()));
        second.read(other.data(), std::streamsize(other.size()));
        // Both streams read 1 MiB chunks. When the sizes match, the last short read sets eof on
        // both at the same count, and the loop ends there.
        if (first.gcount() != second.gcount() || !std::equal(one.begin(), one.begin() + first.gcount(), other.begin()))
            return false;
    }
    // Two empty files end here too: the first reads get zero bytes and set eof on both.
    return first.eof() && second.eof();
}

}  // namespace senki
