#pragma once
// The one safe way to write a file: the bytes go into a new temporary file
// beside the target, created exclusively and never through a symbolic link;
// commit() flushes it to the disk and renames it over the target in one
// step. Until then the target is untouched, and a file that is not committed
// (a failure, a cancel, an exception) is removed when the object goes. A
// replaced file's permissions pass to the new one; a symbolic link at the
// target is itself replaced, and what it points to stays as it was.

#include "base/error.h"

#include <cstddef>
#include <filesystem>
#include <functional>

namespace senki {

// Why `target` cannot be written, told before any work is done: it names no
// file or too long a name, its folder is missing (nothing creates it), no
// folder or not writable, or something other than a plain file or a
// symbolic link has its name (a folder, a device, a named pipe, a socket),
// which is never replaced.
Result<> checkOutputTarget(const std::filesystem::path& target);

class AtomicFile {
public:
    // Creates the temporary file in the target's folder, after the checks
    // of checkOutputTarget.
    static Result<AtomicFile> create(const std::filesystem::path& target);

    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&& other) noexcept;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& temporaryPath() const { return temporary_; }
    // The open descriptor of the temporary file, for writers of their own.
    int descriptor() const { return fd_; }

    Result<> write(const void* data, std::size_t size);
    // Flushes the file to the disk and closes it; the target is not touched
    // yet. Many files can thus wait for their commit without holding one
    // descriptor each.
    Result<> close();
    // Closes the file if it is still open, and renames it over the target.
    // `stillWanted`, when given, is asked last, with the stop signals held
    // back (base/stop_signals.h) until the rename is done: false leaves the
    // target as it was and gives the cancelled error; a stop signal that
    // comes after it said yes finds the file under its name, whole.
    Result<> commit(const std::function<bool()>& stillWanted = {});
    // Removes the temporary file now; the target stays as it was.
    void discard();

private:
    AtomicFile(std::filesystem::path target, std::filesystem::path temporary, int fd);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
};

// Writes the whole of data to target through an AtomicFile. stillWanted,
// when given, is asked once the bytes are on the disk, as commit() asks it.
Result<> writeFileAtomically(const std::filesystem::path& target, const void* data, std::size_t size,
                             const std::function<bool()>& stillWanted = {});

}  // namespace senki
