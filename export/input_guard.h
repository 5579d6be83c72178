#pragma once
// No command ever writes over a file that it reads: the save, or the names
// file that names its powers.

#include "base/error.h"

#include <filesystem>
#include <initializer_list>

namespace senki {

// A file that a command reads, and what it is to the user ("the save",
// "the names file"); an empty path for none.
struct ReadFile {
    std::filesystem::path path;
    const char* what;
};

// Why a command that reads `inputs` may not write `output`: it is one of
// them, by whatever name (a symbolic link, "./", another hard link) or
// through whatever mount (an overlay and the folder beneath it: then only
// the bytes tell, and a file of an input's very bytes is refused too); for a
// pattern of PNG frames, one of the files that the pattern names is.
Result<> checkNotAnInput(const std::filesystem::path& output, std::initializer_list<ReadFile> inputs);

}  // namespace senki
