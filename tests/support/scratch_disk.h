#pragma once
// A small tmpfs of its own for one test, mounted on a folder and unmounted
// with everything on it at the end: a disk that a test can fill up or make
// read-only without touching any other. Mounting needs root; a test skips
// itself when `mounted()` is false.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace senki::testing {

class ScratchDisk {
public:
    ScratchDisk(std::filesystem::path folder, const std::string& size) : folder_(std::move(folder))
    {
        std::filesystem::create_directories(folder_);
        if (::geteuid() != 0) {
            whyNot_ = "mounting a small disk needs root";
            return;
        }
        const std::string options = "size=" + size + ",mode=0755";
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            whyNot_ = std::string("cannot mount a small disk: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~ScratchDisk()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    ScratchDisk(const ScratchDisk&) = delete;
    ScratchDisk& operator=(const ScratchDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& whyNot() const { return whyNot_; }
    const std::filesystem::path& folder() const { return folder_; }

    // Writes the file `name` until the disk has no byte left.
    bool fill(const std::string& name) const
    {
        const int fd = ::open((folder_ / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const std::vector<char> block(1 << 16, 'f');
        ssize_t written = 0;
        while ((written = ::write(fd, block.data(), block.size())) > 0) {}
        const bool full = written < 0 && errno == ENOSPC;
        ::close(fd);
        return full;
    }

    bool makeReadOnly() const
    {
        return ::mount("tmpfs", folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string whyNot_;
};

}  // namespace senki::testing
