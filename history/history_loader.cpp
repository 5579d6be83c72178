#include "history/history_loader.h"

#include "history/history_record.h"
#include "history/save_layout.h"

#include <cerrno>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace senki {

namespace {

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ReadOnlyFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }

    // Reads exactly `length` bytes from `offset`; false with errno set (0 for a
    // file that ended early) when that is not possible.
    bool readAt(std::int64_t offset, std::uint8_t* buffer, std::size_t length) const
    {
        while (length > 0) {
            const ssize_t got = ::pread(fd_, buffer, length, off_t(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                if (got == 0)
                    errno = 0;
                return false;
            }
            buffer += got;
            offset += got;
            length -= std::size_t(got);
        }
        return true;
    }

private:
    int fd_;
};

Unexpected failure(const std::filesystem::path& path, std::string_view what, int error)
{
    if (error == 0)
        return fail(std::string(what) + " \"" + path.native() + "\": the file ended early");
    return fail(fileFailure(what, path, error));
}

}  // namespace

Result<SaveFileContents> readSaveFile(const std::filesystem::path& path)
{
    const ReadOnlyFile file(path);
    if (!file.isOpen())
        return failure(path, "Cannot open file", errno);

    struct stat status {};
    if (::fstat(file.descriptor(), &status) != 0)
        return failure(path, "Cannot read file", errno);
    if (S_ISDIR(status.st_mode))
        return failure(path, "Cannot read file", EISDIR);
    if (!S_ISREG(status.st_mode))
        return failure(path, "Cannot read file", EINVAL);

    SaveFileContents contents;
    contents.fileLength = status.st_size;

    std::uint8_t head[kCountsEnd] = {};
    const std::size_t headLength =
        contents.fileLength >= kCountsEnd ? std::size_t(kCountsEnd) : std::size_t(contents.fileLength);
    if (!file.readAt(0, head, headLength))
        return failure(path, "Cannot read file", errno);

    const auto offset = locateHistory(head, headLength, contents.fileLength);
    // A history area shorter than one record holds nothing to show, so it is
    // treated as no history at all: the store is never left without record 0.
    if (!offset || contents.fileLength - *offset < kRecordSize) {
        if (offset)
            contents.historyOffset = *offset;
        return contents;
    }
    contents.historyOffset = *offset;

    const std::int64_t areaLength = contents.fileLength - *offset;
    if ((areaLength / kRecordSize) > INT32_MAX)
        return failure(path, "Cannot load file", EFBIG);
    try {
        contents.historyArea.resize(std::size_t(areaLength));
    } catch (const std::bad_alloc&) {
        return failure(path, "Cannot load file", ENOMEM);
    }
    if (!file.readAt(*offset, contents.historyArea.data(), contents.historyArea.size()))
        return failure(path, "Cannot read file", errno);
    return contents;
}

}  // namespace senki
