#include "base/error.h"

#include <cstring>

namespace senki {

std::string SystemReason(int errorNumber)
{
    char text[256] = {};
    // The GNU strerror_r returns the text, which may or may not lie in `text`.
    return ::strerror_r(errorNumber, text, sizeof text);
}

std::string FileFailure(std::string_view what, const std::filesystem::path& path, int errorNumber)
{
    return std::string(what) + " \"" + path.native() + "\": " + SystemReason(errorNumber);
}

}  // namespace senki
