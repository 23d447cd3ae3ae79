#include "foundation/core/Core_Allocator.h"

#include <atomic>
#include <cstdlib>

#include "foundation/core/Core_AllocatorMutex.h"

namespace Core
{
namespace
{
std::atomic<pthread_mutex_t*> allocatorMutex{nullptr};

void* HeapAllocate(std::size_t size)
{
    LockAllocator();
    void* block = std::malloc(size ? size : 1);
    UnlockAllocator();
    if (!block)
        throw BadAllocation();
    return block;
}

void HeapFree(void* block) noexcept
{
    if (!block)
        return;
    LockAllocator();
    std::free(block);
    UnlockAllocator();
}
} // namespace

bool LockAllocator()
{
    pthread_mutex_t* mutex = allocatorMutex.load(std::memory_order_acquire);
    return mutex && pthread_mutex_lock(mutex) == 0;
}

bool UnlockAllocator()
{
    pthread_mutex_t* mutex = allocatorMutex.load(std::memory_order_acquire);
    return mutex && pthread_mutex_unlock(mutex) == 0;
}

void PublishAllocatorMutex(pthread_mutex_t* mutex)
{
    allocatorMutex.store(mutex, std::memory_order_release);
}

pthread_mutex_t* GetAllocatorMutex()
{
    return allocatorMutex.load(std::memory_order_acquire);
}
} // namespace Core

void* operator new(std::size_t size, const char*, int)
{
    return Core::HeapAllocate(size);
}

void* operator new[](std::size_t size, const char*, int)
{
    return Core::HeapAllocate(size);
}

void operator delete(void* block, const char*, int) noexcept
{
    Core::HeapFree(block);
}

void operator delete[](void* block, const char*, int) noexcept
{
    Core::HeapFree(block);
}

#if !defined(ENGINE_DIRECT_ALLOC)
// The process-wide forms: every block from the C heap, under the allocator
// mutex. Left to the sanitizer runtime when allocations go direct.
void* operator new(std::size_t size)
{
    return Core::HeapAllocate(size);
}

void* operator new[](std::size_t size)
{
    return Core::HeapAllocate(size);
}

void operator delete(void* block) noexcept
{
    Core::HeapFree(block);
}

void operator delete[](void* block) noexcept
{
    Core::HeapFree(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    Core::HeapFree(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    Core::HeapFree(block);
}
#endif
