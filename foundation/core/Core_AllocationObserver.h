#pragma once

#include <atomic>
#include <cstddef>

namespace Core
{
// Test seam of the allocation layer: when set, the observer is called with
// the size of every block the engine hands out (process-wide forms, forms
// with file and line, class-level forms, PoolAllocator), on the allocating
// thread. Builds that leave the process-wide forms to a sanitizer runtime
// (ENGINE_DIRECT_ALLOC) do not see those.
using AllocationObserver = void (*)(std::size_t size);
void SetAllocationObserver(AllocationObserver observer);

namespace Internal
{
extern std::atomic<AllocationObserver> allocationObserver;
} // namespace Internal

inline void ObserveAllocation(std::size_t size)
{
    if (AllocationObserver observer = Internal::allocationObserver.load(std::memory_order_relaxed))
        observer(size);
}
} // namespace Core
