#pragma once
// No export ever writes over the save that it reads.

#include "base/error.h"

#include <filesystem>

namespace senki {

// Why an export of `save` may not write `output`: it is the save itself, by
// whatever name (a symbolic link, "./", another hard link) or through
// whatever mount (an overlay and the folder beneath it: then only the bytes
// tell, and a file of the save's very bytes is refused too); for a pattern
// of PNG frames, one of the files that the pattern names is.
Result<> checkNotTheSave(const std::filesystem::path& output, const std::filesystem::path& save);

}  // namespace senki
