/*
 * Keeps a stream in memory: writes append after the bytes in use, while reads consume from a
 * separate position, so the two can alternate.
 */
#include "foundation/core/Core_MemoryFile.h"

#include <algorithm>
#include <cstring>

namespace Core
{
MemoryFile::MemoryFile(const void* bytes, uint32_t count)
{
    if (bytes && count)
    {
        const auto* first = static_cast<const uint8_t*>(bytes);
        buffer.assign(first, first + count);
        size = count;
    }
}

void MemoryFile::Write(const void* bytes, uint32_t count)
{
    if (!count)
        return;
    // With 8 bytes of buffer, 6 in use and 5 to add, it grows to max(11, 16) = 16.
    if (buffer.size() - size < count)
        buffer.resize(std::max(size + count, 2 * buffer.size()));
    std::memcpy(buffer.data() + size, bytes, count);
    size += count;
}

void MemoryFile::Read(void* bytes, uint32_t count)
{
    uint64_t available = GetRemaining();
    uint32_t taken = count <= available ? count : static_cast<uint32_t>(available);
    if (taken)
        std::memcpy(bytes, buffer.data() + readPosition, taken);
    // With 3 bytes left and 4 wanted, 3 are copied, the last is zeroed and the stream is marked
    // failed.
    if (taken < count)
    {
        std::memset(static_cast<uint8_t*>(bytes) + taken, 0, count - taken);
        SetFailed();
    }
    readPosition += taken;
}

bool MemoryFile::Peek(void* bytes, uint32_t count)
{
    if (GetRemaining() < count)
        return false;
    if (count)
        std::memcpy(bytes, buffer.data() + readPosition, count);
    return true;
}
} // namespace Core
