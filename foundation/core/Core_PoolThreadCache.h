#pragma once

#include <cstddef>

#include "foundation/core/Core_AllocationObserver.h"
#include "foundation/core/Core_SmallObjectPool.h"

namespace Core
{
// Each thread's front of the small-object pool: per size class, a short
// last-in-first-out list of free items that the thread allocates from and
// frees into without the allocator mutex. The mutex is taken only to move a
// batch between a thread's list and the shared pool: to refill an empty
// list, to hand back the older half of a full one, and at thread exit.
//
// In one thread, the thread's list followed by the shared free list is
// always the order the shared list alone would have had, so blocks come back
// exactly as from the pool alone and chunks are added at the same requests.
class PoolThreadCache
{
public:
    // Items a refill moves from the shared pool; a list holding more than
    // kMaxItems hands back all but kRefillItems.
    static constexpr std::size_t kRefillItems = 32;
    static constexpr std::size_t kMaxItems = 64;

    // The engine's small-block path (class-level forms and PoolAllocator):
    // null when the C heap refuses. Blocks of 4096 bytes or more, and every
    // block in direct-allocation builds, go to the pool under the mutex.
    static void* Allocate(std::size_t size)
    {
        ObserveAllocation(size);
        if (kDirect || size >= SmallObjectPool::kLargeBlock)
            return AllocateShared(size);
        return AllocateCached(size);
    }
    static void Free(void* block, std::size_t size)
    {
        if (kDirect || size >= SmallObjectPool::kLargeBlock)
            FreeShared(block, size);
        else
            FreeCached(block, size);
    }

    // The cached path itself, also in direct-allocation builds, so that the
    // sanitizers can run it; size is below 4096.
    static void* AllocateCached(std::size_t size)
    {
        if (Lists* lists = threadLists)
        {
            List& list = lists->bySize[size];
            if (void* item = list.head)
            {
                list.head = SmallObjectPool::NextItem(item);
                --list.count;
                return item;
            }
        }
        return Refill(size);
    }
    static void FreeCached(void* block, std::size_t size)
    {
        Lists* lists = threadLists;
        if (!lists)
        {
            FreeWithoutLists(block, size);
            return;
        }
        List& list = lists->bySize[size];
        SmallObjectPool::SetNextItem(block, list.head);
        list.head = block;
        if (++list.count > kMaxItems)
            Trim(size, list);
    }

    // Free items of one size the calling thread holds.
    static std::size_t GetCachedCount(std::size_t size);

private:
#if defined(ENGINE_DIRECT_ALLOC)
    static constexpr bool kDirect = true;
#else
    static constexpr bool kDirect = false;
#endif

    struct List
    {
        void* head;
        std::size_t count;
    };
    struct Lists
    {
        List bySize[SmallObjectPool::kLargeBlock];
    };
    struct ThreadExit;

    // The thread's lists: made on its first small block, gone at its exit
    // (and at process exit for the main thread). A plain thread-local, so the
    // fast paths above are one thread-pointer access.
    static constinit thread_local Lists* threadLists;
    // Registered with the thread's first lists; hands them back at its exit.
    static thread_local ThreadExit threadExit;

    static Lists* GetLists();
    static void* AllocateShared(std::size_t size);
    static void FreeShared(void* block, std::size_t size);
    static void* Refill(std::size_t size);
    static void Trim(std::size_t size, List& list);
    static void FreeWithoutLists(void* block, std::size_t size);
    static void ReturnList(SmallObjectPool& pool, std::size_t size, List& list);
};
} // namespace Core
