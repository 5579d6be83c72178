#pragma once
// The one loop that writes bytes to a file descriptor until all of them are
// written: a short write goes on where it stopped, an interrupted one is
// tried again.

#include <cstddef>
#include <cstdint>

namespace senki {

// Writes the `size` bytes of `data` at the descriptor's position; 0, or the
// errno value of the failure (ENOSPC for a write that wrote nothing).
int writeAll(int fd, const void* data, std::size_t size);

// The same at `offset` in the file, leaving the descriptor's position alone.
int writeAllAt(int fd, const void* data, std::size_t size, std::uint64_t offset);

}  // namespace senki
