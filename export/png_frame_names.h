#pragma once
// The names of a movie's PNG frames: a pattern such as frames/%05d.png,
// with one %d (optionally with a width of one digit, %05d) and any other '%'
// written "%%", numbered from 1 as FFmpeg's tools number them. A pattern is
// read character by character and never handed to printf.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace senki {

// Whether the file name `name` is such a pattern.
bool isFramePattern(std::string_view name);

// The PNG file of frame `index` (0 for the first) of a pattern.
std::filesystem::path pngFramePath(const std::filesystem::path& pattern, std::int64_t index);

// The files that a pattern names which are there now, each with its frame's
// index (0 for the file numbered 1), in no particular order.
struct ExistingFrame {
    std::int64_t index;
    std::filesystem::path path;
};
std::vector<ExistingFrame> existingFrames(const std::filesystem::path& pattern);

}  // namespace senki
