#pragma once

#include <cstddef>
#include <new>

// The engine's allocation layer: every engine allocation names its source
// file and line. The C heap and the shared small-object pool run under one
// allocator mutex; small blocks pass through each thread's own cache of the
// pool (Core_PoolThreadCache.h), which takes the mutex only to move batches.
//
//   new (__FILE__, __LINE__) T(...)    global form with file and line
//   Core::Base-derived classes take their blocks from the small-object pool.

void* operator new(std::size_t size, const char* file, int line);
void* operator new[](std::size_t size, const char* file, int line);
void operator delete(void* block, const char* file, int line) noexcept;
void operator delete[](void* block, const char* file, int line) noexcept;

namespace Core
{
// Thrown when the heap is exhausted; what() is "bad allocation".
class BadAllocation : public std::bad_alloc
{
public:
    const char* what() const noexcept override { return "bad allocation"; }
};

// Locks and unlocks the allocator mutex; both do nothing (and return false)
// before Core start-up and after shut-down.
bool LockAllocator();
bool UnlockAllocator();

// Holds the allocator mutex for a scope. It unlocks the mutex it locked, so a
// shut-down that withdraws the mutex meanwhile cannot leave it locked.
class AllocatorLock
{
public:
    AllocatorLock();
    ~AllocatorLock();
    AllocatorLock(const AllocatorLock&) = delete;
    AllocatorLock& operator=(const AllocatorLock&) = delete;

private:
    void* mutex;
};
} // namespace Core
