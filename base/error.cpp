#include "base/error.h"

#include <cstring>

namespace senki {

std::string systemReason(int errorNumber)
{
    char text[256] = {};
    // The GNU strerror_r returns the text, which may or may not lie in `text`.
    return ::strerror_r(errorNumber, text, sizeof text);
}

std::string fileFailure(std::string_view what, const std::filesystem::path& path, int errorNumber)
{
    return std::string(what) + " \"" + path.native() + "\": " + systemReason(errorNumber);
}

}  // namespace senki
