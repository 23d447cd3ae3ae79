#include "foundation/core/Core_PoolThreadCache.h"

#include <cstdlib>

#include "foundation/core/Core_Allocator.h"

namespace Core
{
constinit thread_local PoolThreadCache::Lists* PoolThreadCache::threadLists = nullptr;

namespace
{
// Set when the thread's lists are gone: from then on the thread goes to the
// pool under the mutex.
constinit thread_local bool threadRetired = false;
} // namespace

// Hands everything the thread holds back to the pool when the thread ends.
struct PoolThreadCache::ThreadExit
{
    void Arm() {}
    ~ThreadExit()
    {
        Lists* lists = threadLists;
        threadLists = nullptr;
        threadRetired = true;
        if (!lists)
            return;
        {
            AllocatorLock lock;
            SmallObjectPool& pool = SmallObjectPool::GetInstance();
            for (std::size_t size = 0; size < SmallObjectPool::kLargeBlock; ++size)
                if (lists->bySize[size].head)
                    ReturnList(pool, size, lists->bySize[size]);
        }
        std::free(lists);
    }
};

thread_local PoolThreadCache::ThreadExit PoolThreadCache::threadExit;

void PoolThreadCache::ReturnList(SmallObjectPool& pool, std::size_t size, List& list)
{
    void* last = list.head;
    while (void* next = SmallObjectPool::NextItem(last))
        last = next;
    pool.ReturnItems(size, list.head, last);
    list = {nullptr, 0};
}

PoolThreadCache::Lists* PoolThreadCache::GetLists()
{
    if (threadLists || threadRetired)
        return threadLists;
    threadLists = static_cast<Lists*>(std::calloc(1, sizeof(Lists)));
    if (threadLists)
        threadExit.Arm(); // registers the hand-back at this thread's exit
    return threadLists;
}

void* PoolThreadCache::AllocateShared(std::size_t size)
{
    AllocatorLock lock;
    return SmallObjectPool::GetInstance().Allocate(size);
}

void PoolThreadCache::FreeShared(void* block, std::size_t size)
{
    AllocatorLock lock;
    SmallObjectPool::GetInstance().Free(block, size);
}

void* PoolThreadCache::Refill(std::size_t size)
{
    Lists* lists = GetLists();
    void* first;
    std::size_t taken;
    {
        AllocatorLock lock;
        // Without lists of its own the thread is served item by item.
        taken = SmallObjectPool::GetInstance().TakeItems(size, lists ? kRefillItems : 1, first);
    }
    if (taken == 0)
        return nullptr;
    if (lists)
        lists->bySize[size] = {SmallObjectPool::NextItem(first), taken - 1};
    return first;
}

// Keeps the newest kRefillItems and hands the rest back in front of the
// shared list, which keeps the combined order.
void PoolThreadCache::Trim(std::size_t size, List& list)
{
    void* keptLast = list.head;
    for (std::size_t i = 1; i < kRefillItems; ++i)
        keptLast = SmallObjectPool::NextItem(keptLast);
    List rest{SmallObjectPool::NextItem(keptLast), list.count - kRefillItems};
    SmallObjectPool::SetNextItem(keptLast, nullptr);
    list.count = kRefillItems;
    AllocatorLock lock;
    ReturnList(SmallObjectPool::GetInstance(), size, rest);
}

void PoolThreadCache::FreeWithoutLists(void* block, std::size_t size)
{
    Lists* lists = GetLists();
    if (!lists)
    {
        SmallObjectPool::SetNextItem(block, nullptr);
        AllocatorLock lock;
        SmallObjectPool::GetInstance().ReturnItems(size, block, block);
        return;
    }
    List& list = lists->bySize[size];
    SmallObjectPool::SetNextItem(block, list.head);
    list.head = block;
    ++list.count;
}

std::size_t PoolThreadCache::GetCachedCount(std::size_t size)
{
    Lists* lists = threadLists;
    return lists && size < SmallObjectPool::kLargeBlock ? lists->bySize[size].count : 0;
}
} // namespace Core
