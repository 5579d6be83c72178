#pragma once
// The name of the temporary file that compressing a movie in place writes
// beside it: the extension of the file name (from the last "." of its last
// path component on) replaced by "_.avi", or "_.avi" appended to a name
// without one. war.avi gives war_.avi.

#include <filesystem>

namespace senki {

std::filesystem::path tempMovieName(const std::filesystem::path& fileName);

}  // namespace senki
