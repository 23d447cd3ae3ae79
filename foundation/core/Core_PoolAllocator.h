#pragma once

#include <cstddef>

#include "foundation/core/Core_Allocator.h"
#include "foundation/core/Core_PoolThreadCache.h"

namespace Core
{
// Standard allocator over the small-object pool, for engine strings and
// containers, through the thread's cache: strings are also made and freed on
// network threads.
template <class T> class PoolAllocator
{
public:
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw BadAllocation();
        void* block = PoolThreadCache::Allocate(n * sizeof(T));
        if (!block)
            throw BadAllocation();
        return static_cast<T*>(block);
    }

    void deallocate(T* block, std::size_t n) noexcept
    {
        if (!block)
            return;
        PoolThreadCache::Free(block, n * sizeof(T));
    }

    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};
} // namespace Core
