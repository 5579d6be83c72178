/*
 * The extension is searched for only in the last path component, so a dot in a folder name is
 * ignored: dir.v/war gives dir.v/war_.avi.
 */
#include "movie/temp_movie_name.h"

namespace senki {

std::filesystem::path tempMovieName(const std::filesystem::path& fileName)
{
    const std::string& name = fileName.native();
    const std::size_t nameStart = name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1;
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot != std::string::npos && dot >= nameStart ? name.substr(0, dot) : name;
    return stem + "_.avi";
}

}  // namespace senki
