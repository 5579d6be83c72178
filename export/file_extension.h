#pragma once
// What an output's name says of its format, whatever case the user typed.

#include <cctype>
#include <filesystem>
#include <string>

namespace senki {

// The extension of `path` with its dot, in lower case: "war.MP4" gives ".mp4".
inline std::string lowerExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().native();
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

}  // namespace senki
