#pragma once
// The benchmarks' scratch folder: made on first use, removed with all it
// holds when the program ends.

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace senki::bench {

class ScratchFolder {
public:
    ScratchFolder() : path_(std::filesystem::temp_directory_path() / ("senki-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline const std::filesystem::path& scratch()
{
    static const ScratchFolder folder;
    return folder.path();
}

}  // namespace senki::bench
