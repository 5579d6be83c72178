/*
 * Builds and recognises the file names of a frame pattern without printf. FrameName splits a
 * pattern into the text around its one conversion and a zero-padding width. pngFramePath numbers
 * frames from 1 through it, and existingFrames uses its inverse to find the files a pattern would
 * have produced. isFramePattern decides which names are patterns at all.
 */
#include "export/png_frame_names.h"

#include <string>

namespace senki {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A pattern's name around its number: "f%%_%04d.png" is "f%_", a width of
// 4, ".png".
struct FrameName {
    std::string before;
    std::size_t width = 0;
    std::string after;

    // Assumes a pattern that passed isFramePattern. Only the digits after a lone '%' are read, and
    // the outer loop's increment then steps over the 'd'. A leading 0 adds nothing, so %05d and
    // %5d both give a width of 5.
    explicit FrameName(const std::string& pattern)
    {
        std::string* part = &before;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] != '%') {
                *part += pattern[i];
            } else if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
                *part += '%';
                ++i;
            } else {
                for (++i; i < pattern.size() && isDigit(pattern[i]); ++i)
                    width = width * 10 + std::size_t(pattern[i] - '0');
                part = &after;
            }
        }
    }

    std::string of(std::int64_t number) const
    {
        const std::string digits = std::to_string(number);
        // Pads with zeros up to the width: width 4 turns 7 into 0007. A longer number is never
        // cut, so 12345 stays 12345.
        return before + std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits + after;
    }

    // The number of the frame that `name` is, or 0 for a name of another file.
    std::int64_t numberOf(const std::string& name) const
    {
        if (name.size() <= before.size() + after.size() || !name.starts_with(before) || !name.ends_with(after))
            return 0;
        const std::string digits = name.substr(before.size(), name.size() - before.size() - after.size());
        // At most 18 digits keeps stoll within a 64-bit value.
        if (digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos)
            return 0;
        const std::int64_t number = std::stoll(digits);
        // The round trip through of() keeps only names this pattern would write: with width 4,
        // 0007 is frame 7, but 007 and 00007 are not. Number 0 is refused since frames start at 1.
        return number > 0 && of(number) == name ? number : 0;
    }
};

}  // namespace

bool isFramePattern(std::string_view name)
{
    int conversions = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%')
            continue;
        if (i + 1 < name.size() && name[i + 1] == '%') {
            ++i;
            continue;
        }
        // %d, %Nd, %0d or %0Nd
        std::size_t at = i + 1;
        if (at < name.size() && name[at] == '0')
            ++at;
        if (at < name.size() && isDigit(name[at]))
            ++at;
        // Two digits after an optional 0 are refused: %012d reads 0, then 1, then finds 2 where
        // 'd' must be. A second conversion also fails here.
        if (at >= name.size() || name[at] != 'd' || ++conversions > 1)
            return false;
        i = at;
    }
    return conversions == 1;
}

std::filesystem::path pngFramePath(const std::filesystem::path& pattern, std::int64_t index)
{
    // Index 0 is file 1.
    return pattern.parent_path() / FrameName(pattern.filename().native()).of(index + 1);
}

std::vector<ExistingFrame> existingFrames(const std::filesystem::path& pattern)
{
    const FrameName name(pattern.filename().native());
    // A bare file name lists the current folder, while the paths returned keep the pattern's own
    // empty parent and so stay relative like it.
    const std::filesystem::path folder = pattern.parent_path().empty() ? "." : pattern.parent_path();
    std::vector<ExistingFrame> frames;
    std::error_code error;
    // A folder that cannot be opened sets the error and yields no entries, so the list is empty
    // rather than a failure.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (const std::int64_t number = name.numberOf(entry.path().filename().native()))
            frames.push_back({number - 1, pattern.parent_path() / entry.path().filename()});
    return frames;
}

}  // namespace senki
