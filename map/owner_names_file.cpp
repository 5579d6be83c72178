// Reading a names file from the disk, which the WebAssembly core has not.

#include "map/owner_names.h"

#include "base/file_kind.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include <sys/stat.h>

namespace senki {

Result<OwnerNames> loadOwnerNames(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        if (Result<> kind = checkNotSpecialFile(path, status.st_mode, "a names file"); !kind)
            return fail(kind.error());
        if (S_ISDIR(status.st_mode))
            return fail(fileFailure("Cannot open file", path, EISDIR));
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        return fail(fileFailure("Cannot open file", path, errno));
    // One byte past the limit, so that a larger file is refused as one.
    std::string text(std::size_t(kMaxNamesFileBytes) + 1, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file.get()));
    if (std::ferror(file.get()))
        return fail(fileFailure("Cannot read file", path, errno));
    Result<OwnerNames> names = readOwnerNames(text);
    if (!names)
        return fail(path.native() + ": " + names.error().message);
    return names;
}

}  // namespace senki
