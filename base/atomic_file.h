#pragma once
// The one safe way to write a file: the bytes go into a new temporary file
// beside the target, created exclusively and never through a symbolic link;
// commit() flushes it to the disk and renames it over the target in one
// step. Until then the target is untouched, and a file that is not committed
// (a failure, a cancel, an exception) is removed when the object goes.

#include "base/error.h"

#include <cstddef>
#include <filesystem>
#include <functional>

namespace senki {

class AtomicFile {
public:
    // Creates the temporary file in the target's folder. Fails when the
    // folder does not exist (nothing creates it) or cannot be written.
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
    Result<> commit();
    // Removes the temporary file now; the target stays as it was.
    void discard();

private:
    AtomicFile(std::filesystem::path target, std::filesystem::path temporary, int fd);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
};

// Writes the whole of data to target through an AtomicFile. stillWanted,
// when given, is asked once the bytes are on the disk: false leaves the
// target as it was and returns the cancelled error.
Result<> writeFileAtomically(const std::filesystem::path& target, const void* data, std::size_t size,
                             const std::function<bool()>& stillWanted = {});

}  // namespace senki
