#pragma once
// What a name in the file system leads to.

#include "base/error.h"

#include <filesystem>
#include <string_view>

#include <sys/types.h>

namespace senki {

// A file that is not a plain file or a folder, in words: "a named pipe
// (FIFO)", "a character device", "a block device", "a socket".
const char* fileKindName(mode_t mode);

// A file about to be read must be a plain file or a folder, looked at before
// it is opened: opening a named pipe waits for a writer, and a device may act
// or never end. Anything else fails as "Cannot open file "PATH": it is a named
// pipe (FIFO), not WANTED".
Result<> checkNotSpecialFile(const std::filesystem::path& path, mode_t mode, std::string_view wanted);

// Whether the two names lead to one file, however they are spelled: through
// symbolic links, "./" or ".." or another hard link. False when either does
// not lead to a file.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether the two names lead to plain files of the same bytes. One file
// seen through an overlay mount and through the folder beneath it has two
// devices and inodes: only its bytes tell that it is one.
bool sameContent(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace senki
