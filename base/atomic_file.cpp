/*
 * Writes a file by way of a hidden temporary file beside the target. checkOutputTarget refuses bad
 * targets before any work is done, and create makes the temporary file under a random name. write
 * adds bytes through the descriptor, and close copies the old file's permissions, syncs and
 * closes. commit renames the temporary file over the target. An AtomicFile owns both the
 * descriptor and the temporary file's name; discard closes the one and unlinks the other, and it
 * is called by the destructor and on failures in close and commit. The calls go create, write, an
 * optional close, then commit.
 */
#include "base/atomic_file.h"

#include "base/file_kind.h"
#include "base/stop_signals.h"
#include "base/write_all.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace senki {

namespace {

// Room for the dot that hides the name, the dot before the suffix, the ten suffix characters and
// ".part": 17 bytes that a long target name must give up.
constexpr std::size_t kTemporaryNameExtra = sizeof("..0123456789.part") - 1;

std::filesystem::path folderOf(const std::filesystem::path& target)
{
    return target.parent_path().empty() ? "." : target.parent_path();
}

// The longest name that the file system of `folder` takes.
std::size_t nameLimit(const std::filesystem::path& folder)
{
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 when the limit is unknown or cannot be read; 255 is then taken.
    return limit > 0 ? std::size_t(limit) : 255;
}

// A name that no one else is likely to choose, hidden, in the target's
// folder, and no longer than the folder takes: a long target name is cut,
// between two characters of its UTF-8.
std::filesystem::path temporaryName(const std::filesystem::path& target, std::mt19937_64& random)
{
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    // Ten base-36 digits come from one 64-bit random draw, least significant first.
    for (std::uint64_t bits = random(); suffix.size() < 10; bits /= 36)
        suffix += kDigits[bits % 36];
    std::string name = target.filename().native();
    const std::size_t room = nameLimit(folderOf(target)) - kTemporaryNameExtra;
    if (name.size() > room) {
        std::size_t cut = room;
        // Steps back while the byte at cut is a UTF-8 continuation byte (10xxxxxx), so the cut
        // falls before a lead byte. With room 5 and one three-byte character at bytes 4 to 6, cut
        // moves to 4 and the character is dropped whole.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return target.parent_path() / ("." + name + "." + suffix + ".part");
}

}  // namespace

Result<> checkOutputTarget(const std::filesystem::path& target)
{
    if (target.empty() || !target.has_filename())
        return fail("Cannot write \"" + target.native() + "\": it names no file");
    const std::filesystem::path folder = folderOf(target);
    struct stat status {};
    // A missing folder is refused, never made behind the user's back.
    if (::stat(folder.c_str(), &status) != 0)
        return fail(fileFailure("Cannot write file", target, errno));
    if (!S_ISDIR(status.st_mode))
        return fail(fileFailure("Cannot write file", target, ENOTDIR));
    if (target.filename().native().size() > nameLimit(folder))
        return fail(fileFailure("Cannot write file", target, ENAMETOOLONG));
    // lstat, not stat: a symbolic link at the target is judged as itself, so a link passes
    // whatever it points to, and it is the link that the rename replaces.
    if (::lstat(target.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return fail(fileFailure("Cannot write file", target, EISDIR));
        if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode))
            return fail("Cannot write file \"" + target.native() + "\": it is " + fileKindName(status.st_mode) +
                        ", not a plain file, and is left as it is");
    }
    // AT_EACCESS checks with the effective user and group, as the open in create is checked.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0)
        return fail(fileFailure("Cannot write file", target, errno));
    return {};
}

Result<AtomicFile> AtomicFile::create(const std::filesystem::path& target)
{
    if (Result<> checked = checkOutputTarget(target); !checked)
        return fail(checked.error());
    std::mt19937_64 random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path temporary = temporaryName(target, random);
        // O_EXCL fails on a name that already exists instead of opening it, and O_NOFOLLOW refuses
        // a link under the chosen name, so the file opened is one this call made.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return AtomicFile(target, std::move(temporary), fd);
        // Only a name clash is worth another name; any other error ends the attempts.
        if (errno != EEXIST)
            return fail(fileFailure("Cannot write file", target, errno));
    }
    // A hundred clashes in a row are reported as the clash itself.
    return fail(fileFailure("Cannot write file", target, EEXIST));
}

AtomicFile::AtomicFile(std::filesystem::path target, std::filesystem::path temporary, int fd)
    : target_(std::move(target)),
      temporary_(std::move(temporary)),
      fd_(fd)
{
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::exchange(other.fd_, -1))
{
    // Clearing the moved-from name keeps the other object's destructor from unlinking the
    // temporary file this one now owns.
    other.temporary_.clear();
}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept
{
    if (this != &other) {
        // This object's own temporary file is closed and unlinked before it takes over the
        // other's, so it is not left behind.
        discard();
        target_ = std::move(other.target_);
        temporary_ = std::exchange(other.temporary_, {});
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

AtomicFile::~AtomicFile()
{
    discard();
}

Result<> AtomicFile::write(const void* data, std::size_t size)
{
    if (const int error = writeAll(fd_, data, size))
        return fail(fileFailure("Cannot write file", target_, error));
    return {};
}

Result<> AtomicFile::close()
{
    if (fd_ < 0)
        return {};
    // A file that is replaced keeps its permissions.
    struct stat replaced {};
    // Only a plain file passes on its mode bits. With no target yet, or a link at it, the
    // temporary file keeps the 0666 it was created with, less the umask.
    if (::lstat(target_.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode))
        ::fchmod(fd_, replaced.st_mode & 0777);
    // The data must be on the disk before the rename, or a crash just after it could leave the
    // target's name on an incomplete file.
    if (::fsync(fd_) != 0) {
        const int error = errno;
        discard();
        return fail(fileFailure("Cannot write file", target_, error));
    }
    // fd_ becomes -1 before the result of close is looked at, so the discard after a failed close
    // does not close the descriptor a second time.
    if (::close(std::exchange(fd_, -1)) != 0) {
        const int error = errno;
        discard();
        return fail(fileFailure("Cannot write file", target_, error));
    }
    return {};
}

Result<> AtomicFile::commit(const std::function<bool()>& stillWanted)
{
    // An empty name means discard has run or an earlier commit has already renamed the file.
    if (temporary_.empty())
        return fail("Cannot write file \"" + target_.native() + "\": it was dropped");
    if (Result<> closed = close(); !closed)
        return closed;
    // Held until the function returns, across both the question and the rename.
    const HeldStopSignals held;
    if (stillWanted && !stillWanted()) {
        discard();
        return cancelledError();
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        discard();
        return fail(fileFailure("Cannot replace file", target_, error));
    }
    // The name now belongs to the target; clearing it keeps discard and the destructor from
    // unlinking it.
    temporary_.clear();
    return {};
}

void AtomicFile::discard()
{
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
    if (!temporary_.empty())
        ::unlink(std::exchange(temporary_, {}).c_str());
}

Result<> writeFileAtomically(const std::filesystem::path& target, const void* data, std::size_t size,
                             const std::function<bool()>& stillWanted)
{
    Result<AtomicFile> file = AtomicFile::create(target);
    if (!file)
        return fail(file.error());
    // On a failed write, the AtomicFile goes out of scope on return and its destructor removes the
    // temporary file.
    if (Result<> written = file->write(data, size); !written)
        return written;
    return file->commit(stillWanted);
}

}  // namespace senki
