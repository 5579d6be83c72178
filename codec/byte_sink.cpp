/*
 * Keeps an encoder's output in a growing string. Appending never fails, and an overwrite must stay
 * within the bytes already appended.
 */
#include "codec/byte_sink.h"

#include <algorithm>

namespace senki {

Result<> ByteBuffer::append(const char* bytes, std::size_t size)
{
    bytes_.append(bytes, size);
    return {};
}

Result<> ByteBuffer::overwrite(std::size_t offset, const char* bytes, std::size_t size)
{
    // Comparing size with the room left after offset, rather than offset + size with the total,
    // cannot overflow.
    if (offset > bytes_.size() || size > bytes_.size() - offset)
        return failure("a write past the bytes written");
    std::copy_n(bytes, size, bytes_.begin() + std::ptrdiff_t(offset));
    return {};
}

Unexpected ByteBuffer::failure(const std::string& reason) const
{
    return fail(reason);
}

}  // namespace senki
