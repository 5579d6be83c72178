#pragma once
// How library code reports a failure: a Result holds either the value or an
// Error whose message says what failed, on which file, and why (the system's
// or FFmpeg's reason). The window and the command line decide how to show it.
//
// Result is the part of std::expected that we use, with its names. It is our
// own because GCC 12 has std::expected but Clang 14, which builds the fuzzer,
// cannot compile it.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

// The WebAssembly core has no files (wasi-libc++ has no <filesystem>).
#ifndef __wasi__
#include <filesystem>
#endif

namespace senki {

struct Error {
    std::string message;     // UTF-8, ready to show
    bool cancelled = false;  // stopped on request, not failed
};

// What a failed Result is made from: `return fail("why");`.
struct Unexpected {
    Error error;
};

inline Unexpected fail(std::string message)
{
    return {Error{std::move(message)}};
}

inline Unexpected fail(Error error)
{
    return {std::move(error)};
}

// The user's text, and below it what went wrong underneath.
inline Unexpected fail(std::string_view text, const Error& cause)
{
    return fail(std::string(text) + "\n" + cause.message);
}

// What went wrong underneath a failure made by fail(text, cause): the
// cause alone, for a reader who is not shown `text`; the whole error when
// it has no cause.
inline Error causeOf(const Error& error)
{
    const std::size_t newline = error.message.find('\n');
    if (newline == std::string::npos)
        return error;
    return Error{error.message.substr(newline + 1), error.cancelled};
}

inline Unexpected cancelledError()
{
    return {Error{"cancelled", true}};
}

template <typename T = void>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Unexpected failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}

    bool hasValue() const { return state_.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    T& operator*() { return std::get<0>(state_); }
    const T& operator*() const { return std::get<0>(state_); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }
    // The value; throws with the error's message when there is none.
    T& value()
    {
        check();
        return std::get<0>(state_);
    }
    const T& value() const
    {
        check();
        return std::get<0>(state_);
    }
    const Error& error() const { return std::get<1>(state_); }

private:
    void check() const
    {
        if (!hasValue())
            throw std::runtime_error(error().message);
    }

    std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Unexpected failure) : error_(std::move(failure.error)) {}

    bool hasValue() const { return !error_; }
    explicit operator bool() const { return hasValue(); }
    const Error& error() const { return *error_; }

private:
    std::optional<Error> error_;
};

// The system's text for an errno value, such as "No space left on device".
std::string systemReason(int errorNumber);

#ifndef __wasi__
// "what "path": reason", the path as the system spells it.
std::string fileFailure(std::string_view what, const std::filesystem::path& path, int errorNumber);
#endif

}  // namespace senki
