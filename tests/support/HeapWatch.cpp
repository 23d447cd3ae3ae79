/*
 * Keeps two heap figures in process-wide atomics, which a HeapWatch resets and switches on for its
 * lifetime. Sizes reach Note from the sanitizer's malloc hook or from the engine's allocation
 * observer, whichever the build selects, and Note drops them while the flag is down. Largest and
 * Total read the running figures, so they can be asked in the middle of a watch.
 */
#include "tests/support/HeapWatch.h"

#include <gtest/gtest.h>

#include <atomic>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_WATCH_HOOKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HEAP_WATCH_HOOKS 1
#endif
#if defined(HEAP_WATCH_HOOKS)
#include <sanitizer/allocator_interface.h>
#endif

#include "foundation/core/Core_AllocationObserver.h"

namespace Test
{
namespace
{
std::atomic<size_t> watchedLargest{0};
std::atomic<size_t> watchedTotal{0};
std::atomic<bool> watchingTheHeap{false};

#if defined(HEAP_WATCH_HOOKS)
void NoteHeapBlock(const volatile void*, size_t size)
{
    HeapWatch::Note(size);
}

void NoteHeapFree(const volatile void*) {}
#endif
} // namespace

HeapWatch::HeapWatch()
{
    watchedLargest = 0;
    watchedTotal = 0;
#if defined(HEAP_WATCH_HOOKS)
    // Hooks stay for the process's life (a handful at most may be put in):
    // they note only while one watches.
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(&NoteHeapBlock, &NoteHeapFree) != 0;
    EXPECT_TRUE(hooked) << "the sanitizer's heap hooks";
#else
    Core::SetAllocationObserver(&HeapWatch::Note);
#endif
    watchingTheHeap = true;
}

HeapWatch::~HeapWatch()
{
    watchingTheHeap = false;
#if !defined(HEAP_WATCH_HOOKS)
    Core::SetAllocationObserver(nullptr);
#endif
}

size_t HeapWatch::Largest() const
{
    return watchedLargest.load();
}

size_t HeapWatch::Total() const
{
    return watchedTotal.load();
}

void HeapWatch::Note(size_t size)
{
    if (!watchingTheHeap.load(std::memory_order_relaxed))
        return;
    watchedTotal += size;
    size_t seen = watchedLargest.load();
    // A failed exchange reloads seen with the current maximum, so the loop ends once this size is
    // stored or another thread has stored one as large: from 64, notes of 100 and 80 leave 100 in
    // either order.
    while (size > seen && !watchedLargest.compare_exchange_weak(seen, size))
    {
    }
}

bool HeapWatch::SeesTheCHeap()
{
#if defined(HEAP_WATCH_HOOKS)
    return true;
#else
    return false;
#endif
}

bool HeapWatch::SeesNew()
{
#if defined(HEAP_WATCH_HOOKS) || !defined(ENGINE_DIRECT_ALLOC)
    return true;
#else
    return false;
#endif
}
} // namespace Test
