#include "foundation/core/Core_Allocator.h"

#include <atomic>
#include <cstdlib>

#include "foundation/core/Core_AllocationObserver.h"
#include "foundation/core/Core_AllocatorMutex.h"
#include "foundation/pal/PAL_ThreadManager.h"

namespace Core
{
namespace
{
std::atomic<pthread_mutex_t*> allocatorMutex{nullptr};

// The allocator's manager is built on first use and never destroyed: blocks
// are allocated and freed until the very end of the process.
PAL::ThreadManager& GetAllocatorThreadManager()
{
    static PAL::ThreadManager* manager = []
    {
        void* memory = std::malloc(sizeof(PAL::ThreadManager));
        if (!memory)
            std::abort();
        return new (memory) PAL::ThreadManager();
    }();
    return *manager;
}

pthread_mutex_t* Acquire()
{
    pthread_mutex_t* mutex = allocatorMutex.load(std::memory_order_acquire);
    if (mutex && pthread_mutex_lock(mutex) != 0)
        return nullptr;
    return mutex;
}

void Release(pthread_mutex_t* mutex)
{
    if (mutex)
        pthread_mutex_unlock(mutex);
}

#if !defined(ENGINE_DIRECT_ALLOC)
void* HeapAllocate(std::size_t size, bool)
{
    ObserveAllocation(size);
    void* block;
    {
        AllocatorLock lock;
        block = std::malloc(size ? size : 1);
    }
    if (!block)
        throw BadAllocation();
    return block;
}

void HeapFree(void* block, bool) noexcept
{
    if (!block)
        return;
    AllocatorLock lock;
    std::free(block);
}
#else
// Straight to the (sanitizer's) process-wide forms, so that every block is
// released by the family it came from.
void* HeapAllocate(std::size_t size, bool array)
{
    ObserveAllocation(size);
    AllocatorLock lock;
    return array ? ::operator new[](size) : ::operator new(size);
}

void HeapFree(void* block, bool array) noexcept
{
    AllocatorLock lock;
    if (array)
        ::operator delete[](block);
    else
        ::operator delete(block);
}
#endif
} // namespace

AllocatorLock::AllocatorLock() : mutex(Acquire()) {}

AllocatorLock::~AllocatorLock()
{
    Release(static_cast<pthread_mutex_t*>(mutex));
}

bool LockAllocator()
{
    return Acquire() != nullptr;
}

bool UnlockAllocator()
{
    pthread_mutex_t* mutex = allocatorMutex.load(std::memory_order_acquire);
    return mutex && pthread_mutex_unlock(mutex) == 0;
}

void CreateAllocatorMutex()
{
    if (allocatorMutex.load(std::memory_order_acquire))
        return;
    // The manager's record for the mutex is allocated while the handle is
    // still null; a mutex that cannot be made leaves the allocator unguarded.
    allocatorMutex.store(GetAllocatorThreadManager().CreateMutex(0), std::memory_order_release);
}

void DestroyAllocatorMutex()
{
    pthread_mutex_t* mutex = allocatorMutex.load(std::memory_order_acquire);
    if (!mutex)
        return;
    // Withdraw the handle while holding the mutex, so no one is inside the
    // allocator when it goes; the manager's record is then freed unguarded.
    pthread_mutex_lock(mutex);
    allocatorMutex.store(nullptr, std::memory_order_release);
    pthread_mutex_unlock(mutex);
    GetAllocatorThreadManager().DestroyMutex(mutex);
}

pthread_mutex_t* GetAllocatorMutex()
{
    return allocatorMutex.load(std::memory_order_acquire);
}
} // namespace Core

void* operator new(std::size_t size, const char*, int)
{
    return Core::HeapAllocate(size, false);
}

void* operator new[](std::size_t size, const char*, int)
{
    return Core::HeapAllocate(size, true);
}

void operator delete(void* block, const char*, int) noexcept
{
    Core::HeapFree(block, false);
}

void operator delete[](void* block, const char*, int) noexcept
{
    Core::HeapFree(block, true);
}

#if !defined(ENGINE_DIRECT_ALLOC)
// The process-wide forms: every block from the C heap, under the allocator
// mutex. Left to the sanitizer runtime when allocations go direct.
void* operator new(std::size_t size)
{
    return Core::HeapAllocate(size, false);
}

void* operator new[](std::size_t size)
{
    return Core::HeapAllocate(size, true);
}

void operator delete(void* block) noexcept
{
    Core::HeapFree(block, false);
}

void operator delete[](void* block) noexcept
{
    Core::HeapFree(block, true);
}

void operator delete(void* block, std::size_t) noexcept
{
    Core::HeapFree(block, false);
}

void operator delete[](void* block, std::size_t) noexcept
{
    Core::HeapFree(block, true);
}
#endif
