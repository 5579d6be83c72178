/*
 * Opens a save without blocking, checks that it is a plain file both before and after opening, and
 * reads only what is needed. First it reads the head up to kCountsEnd, from which layoutOfSave
 * finds where the history lies; then it reads the history area itself. SaveFile owns the
 * descriptor and keeps the length fstat reported, and every read goes through its readAt.
 * readSaveFile refuses an oversized history before allocating any room for it.
 */
#include "history/history_loader.h"

#include "base/file_kind.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace senki {

namespace {

Unexpected failure(const std::filesystem::path& path, std::string_view what, int error)
{
    // An error of 0 is what readAt leaves for a file shorter than asked, so it gets its own
    // message instead of a system error text.
    if (error == 0)
        return fail(std::string(what) + " \"" + path.native() + "\": the file ended early");
    return fail(fileFailure(what, path, error));
}

// A save is a plain file; anything else is refused before a byte is read.
Result<> checkPlainFile(const struct stat& status, const std::filesystem::path& path)
{
    // A folder is reported with EISDIR's text; other kinds that are not plain files are left to
    // checkNotSpecialFile.
    if (S_ISDIR(status.st_mode))
        return failure(path, "Cannot open file", EISDIR);
    return checkNotSpecialFile(path, status.st_mode, "a save file");
}

// A save file opened for reading, with the length it had when it was opened.
class SaveFile {
public:
    static Result<SaveFile> open(const std::filesystem::path& path)
    {
        // Looked at before it is opened: opening a named pipe waits for a
        // writer, and opening a device can act on it.
        struct stat status {};
        // stat follows a symbolic link, so a link to a plain save is accepted.
        if (::stat(path.c_str(), &status) != 0)
            return failure(path, "Cannot open file", errno);
        if (Result<> plain = checkPlainFile(status, path); !plain)
            return fail(plain.error());
        // O_NONBLOCK keeps the open from waiting if a pipe has taken the name since the check, and
        // O_NOCTTY keeps a terminal from becoming the controlling one.
        SaveFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (file.fd_ < 0)
            return failure(path, "Cannot open file", errno);
        // The name may have been given to something else in the meantime.
        if (::fstat(file.fd_, &status) != 0)
            return failure(path, "Cannot read file", errno);
        if (Result<> plain = checkPlainFile(status, path); !plain)
            return fail(plain.error());
        // The length comes from the opened descriptor, not the earlier stat, so the layout matches
        // what this descriptor reads.
        file.length_ = status.st_size;
        return file;
    }

    // Moving leaves -1 in the source, so only one object closes the descriptor.
    SaveFile(SaveFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)), length_(other.length_) {}
    SaveFile& operator=(SaveFile&&) = delete;
    ~SaveFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    std::int64_t length() const { return length_; }

    // Reads exactly `length` bytes from `offset`; false with errno set (0 for a
    // file that ended early) when that is not possible.
    bool readAt(std::int64_t offset, std::uint8_t* buffer, std::size_t length) const
    {
        while (length > 0) {
            // pread takes its offset on each call, so reads do not depend on a shared file
            // position.
            const ssize_t got = ::pread(fd_, buffer, length, off_t(offset));
            // A read interrupted by a signal is retried.
            if (got < 0 && errno == EINTR)
                continue;
            // Zero bytes means the file ended before `length` bytes; errno is then set to 0 so
            // that failure reports a short file.
            if (got <= 0) {
                if (got == 0)
                    errno = 0;
                return false;
            }
            buffer += got;
            offset += got;
            // A short read advances and asks for the rest.
            length -= std::size_t(got);
        }
        return true;
    }

private:
    explicit SaveFile(int fd) : fd_(fd) {}

    int fd_;
    std::int64_t length_ = 0;
};

Result<SaveLayout> layoutOf(const SaveFile& file, const std::filesystem::path& path)
{
    std::uint8_t head[kCountsEnd] = {};
    // A file shorter than the head is read in full, and layoutOfSave is given that shorter length
    // to judge.
    const auto headLength = std::size_t(std::min(file.length(), kCountsEnd));
    if (!file.readAt(0, head, headLength))
        return failure(path, "Cannot read file", errno);
    return layoutOfSave(head, headLength, file.length());
}

}  // namespace

Result<SaveLayout> inspectSaveFile(const std::filesystem::path& path)
{
    const Result<SaveFile> file = SaveFile::open(path);
    if (!file)
        return fail(file.error());
    return layoutOf(*file, path);
}

Result<> checkHistorySize(const SaveLayout& layout, const std::filesystem::path& path)
{
    if (!layout.tooLarge())
        return {};
    return fail("Cannot load file \"" + path.native() + "\": its history is too large to use (" +
                std::to_string(layout.records()) + " records, at most " + std::to_string(kMaxRecords) + ")");
}

Result<SaveFileContents> readSaveFile(const std::filesystem::path& path)
{
    const Result<SaveFile> file = SaveFile::open(path);
    if (!file)
        return fail(file.error());
    const Result<SaveLayout> layout = layoutOf(*file, path);
    if (!layout)
        return fail(layout.error());
    // The size is checked before the history buffer is allocated.
    if (Result<> size = checkHistorySize(*layout, path); !size)
        return fail(size.error());

    SaveFileContents contents;
    contents.fileLength = layout->fileLength;
    contents.historyOffset = layout->historyOffset;
    // Without a history, only the lengths are returned, with an empty area.
    if (!layout->hasHistory())
        return contents;
    try {
        // Allocating a large area may throw bad_alloc, which is turned into an ENOMEM failure.
        contents.historyArea.resize(std::size_t(layout->historyLength));
    } catch (const std::bad_alloc&) {
        return failure(path, "Cannot load file", ENOMEM);
    }
    // The area is read through the same descriptor, from the offset the layout found.
    if (!file->readAt(layout->historyOffset, contents.historyArea.data(), contents.historyArea.size()))
        return failure(path, "Cannot read file", errno);
    return contents;
}

bool caughtHalfWritten(const SaveFileContents& reread, std::size_t shownHistoryBytes)
{
    // Compares the reread area's size with the bytes already shown, both as int64.
    return caughtHalfWritten(std::int64_t(reread.historyArea.size()), std::int64_t(shownHistoryBytes));
}

}  // namespace senki
