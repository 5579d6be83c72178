#pragma once
// Sequential output to one file through a large buffer: one system write per
// few megabytes, however small the pieces. Size fields that become known
// later are patched in place. The first failure sticks: every later call does
// nothing, failed() stays true and errorNumber() keeps the system's reason.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace senki {

class FileSink {
public:
    // Writes into the open file `fd`, from its start; the sink does not own it.
    explicit FileSink(int fd, std::size_t bufferBytes = std::size_t(4) << 20);
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    void append(const void* data, std::size_t size);
    // Overwrites bytes already appended (after writing out the buffer).
    void patch(std::uint64_t offset, const void* data, std::size_t size);
    // Writes out the buffer; false if anything failed.
    bool flush();

    std::uint64_t position() const { return flushed_ + used_; }
    bool failed() const { return error_ != 0; }
    // The errno value of the first failure; 0 while none.
    int errorNumber() const { return error_; }
    // Makes the sink fail as if the system had answered `errorNumber`.
    void markFailed(int errorNumber)
    {
        if (error_ == 0)
            error_ = errorNumber;
    }

private:
    static constexpr std::size_t kDirectBytes = 128 << 10;
    void writeBuffer();
    void write(const std::uint8_t* data, std::size_t size);

    int fd_ = -1;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    std::uint64_t flushed_ = 0;
    int error_ = 0;
};

}  // namespace senki
