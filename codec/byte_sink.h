#pragma once
// Where an encoder writes its file's bytes: a file natively, a growing
// buffer in the WebAssembly core that the page reads once the file is done.

#include "base/error.h"

#include <cstddef>
#include <string>

namespace senki {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual Result<> append(const char* bytes, std::size_t size) = 0;
    // Writes over bytes appended before, from `offset`.
    virtual Result<> overwrite(std::size_t offset, const char* bytes, std::size_t size) = 0;
    // The failure of making this sink's file, for `reason`.
    virtual Unexpected failure(const std::string& reason) const = 0;
};

// The bytes in memory.
class ByteBuffer final : public ByteSink {
public:
    Result<> append(const char* bytes, std::size_t size) override;
    Result<> overwrite(std::size_t offset, const char* bytes, std::size_t size) override;
    Unexpected failure(const std::string& reason) const override;

    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace senki
