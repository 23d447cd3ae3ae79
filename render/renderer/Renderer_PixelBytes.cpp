/*
 * Manages one block of bytes on the C heap with its used size and its capacity. Size changes go
 * through reserve, the one place that allocates, and clear is the one place that frees. The block
 * is null exactly when the capacity is 0.
 */
#include "render/renderer/Renderer_PixelBytes.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "foundation/core/Core_AllocationObserver.h"
#include "foundation/core/Core_Allocator.h"

namespace Renderer
{
PixelBytes::PixelBytes(std::initializer_list<uint8_t> values)
{
    *this = values;
}

PixelBytes::PixelBytes(const PixelBytes& other)
{
    resize_for_overwrite(other.count);
    if (other.count != 0)
        std::memcpy(bytes, other.bytes, other.count);
}

// Leaves the source with no block, so its destructor has nothing to free.
PixelBytes::PixelBytes(PixelBytes&& other) noexcept
    : bytes(std::exchange(other.bytes, nullptr)), count(std::exchange(other.count, 0)),
      room(std::exchange(other.room, 0))
{
}

PixelBytes& PixelBytes::operator=(const PixelBytes& other)
{
    if (this != &other)
    {
        resize_for_overwrite(other.count);
        if (other.count != 0)
            std::memcpy(bytes, other.bytes, other.count);
    }
    return *this;
}

PixelBytes& PixelBytes::operator=(PixelBytes&& other) noexcept
{
    // Without this test a self-move would free the block it is about to take.
    if (this != &other)
    {
        clear();
        bytes = std::exchange(other.bytes, nullptr);
        count = std::exchange(other.count, 0);
        room = std::exchange(other.room, 0);
    }
    return *this;
}

PixelBytes& PixelBytes::operator=(std::initializer_list<uint8_t> values)
{
    resize_for_overwrite(values.size());
    if (values.size() != 0)
        std::memcpy(bytes, values.begin(), values.size());
    return *this;
}

PixelBytes::~PixelBytes()
{
    clear();
}

void PixelBytes::resize(size_t n)
{
    // Read before the call below overwrites count. Growing from 4 to 10 clears bytes 4 to 9.
    const size_t old = count;
    resize_for_overwrite(n);
    if (n > old)
        std::memset(bytes + old, 0, n - old);
}

void PixelBytes::assign(size_t n, uint8_t value)
{
    resize_for_overwrite(n);
    if (n != 0)
        std::memset(bytes, value, n);
}

void PixelBytes::resize_for_overwrite(size_t n)
{
    reserve(n);
    // Set after reserve, so a failed allocation leaves the old size in place.
    count = n;
}

void PixelBytes::reserve(size_t n)
{
    // Never shrinks, and a request for 0 bytes ends here, so realloc is not called with 0.
    if (n <= room)
        return;
    Core::ObserveAllocation(n);
    // realloc moves a block of the heap's own mapping by remapping its
    // pages, not by copying them.
    void* grown = std::realloc(bytes, n);
    // A failed realloc leaves the old block alive and bytes still points to it, so nothing is lost
    // when this throws.
    if (!grown)
        throw Core::BadAllocation();
    bytes = static_cast<uint8_t*>(grown);
    room = n;
}

void PixelBytes::clear() noexcept
{
    std::free(bytes);
    bytes = nullptr;
    count = 0;
    room = 0;
}

bool PixelBytes::operator==(const PixelBytes& other) const
{
    // Capacity does not count, and the test for 0 keeps null pointers from memcmp.
    return count == other.count && (count == 0 || std::memcmp(bytes, other.bytes, count) == 0);
}
} // namespace Renderer
