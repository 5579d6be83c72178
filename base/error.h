#pragma once
// How library code reports a failure: a Result holds either the value or an
// Error whose message says what failed, on which file, and why (the system's
// or FFmpeg's reason). The window and the command line decide how to show it.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace senki {

struct Error {
    std::string message;     // UTF-8, ready to show
    bool cancelled = false;  // stopped on request, not failed
};

template <typename T = void>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> Fail(std::string message)
{
    return std::unexpected(Error{std::move(message)});
}

inline std::unexpected<Error> Cancelled()
{
    return std::unexpected(Error{"cancelled", true});
}

// The system's text for an errno value, such as "No space left on device".
std::string SystemReason(int errorNumber);

// "what "path": reason", the path as the system spells it.
std::string FileFailure(std::string_view what, const std::filesystem::path& path, int errorNumber);

}  // namespace senki
