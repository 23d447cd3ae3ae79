#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Renderer
{
// An allocator that leaves value-less new elements as they are: resize() of
// a buffer that is written in full right after does not clear it first.
// Explicit values (assign(n, 0)) are still written.
template <class T> struct DefaultInitAllocator : std::allocator<T>
{
    template <class U> struct rebind
    {
        using other = DefaultInitAllocator<U>;
    };

    DefaultInitAllocator() = default;
    template <class U> DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using ByteBuffer = std::vector<uint8_t, DefaultInitAllocator<uint8_t>>;
} // namespace Renderer
