/*
 * Exercises the process-wide small object pool through its raw interface, through classes derived
 * from Core::Base and from two threads at once. The raw calls go through two helpers that hold the
 * allocator lock for one call each. The pool outlives each test, so checks compare against a chunk
 * count or block taken at the start instead of assuming an empty pool. Checks of reuse and chunk
 * growth are left out when the build bypasses the pool, while alignment is checked in both builds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/core/Core_Allocator.h"
#include "foundation/core/Core_AllocatorMutex.h"
#include "foundation/core/Core_Base.h"
#include "foundation/core/Core_SmallObjectPool.h"
#include "foundation/core/Core_String.h"
#include "foundation/core/Core_Time.h"

namespace
{
using Core::SmallObjectPool;

bool PoolIsBypassed()
{
#if defined(ENGINE_DIRECT_ALLOC)
    return true;
#else
    return false;
#endif
}

bool IsAligned(const void* block, std::size_t alignment)
{
    return reinterpret_cast<std::uintptr_t>(block) % alignment == 0;
}

// Each test uses size classes of its own, so the shared pool's history does
// not matter.
void* Allocate(std::size_t size)
{
    // The lock is held until the function returns, so it covers the whole call into the pool.
    Core::AllocatorLock lock;
    return SmallObjectPool::GetInstance().Allocate(size);
}

// The size must be the one the block was allocated with, since the pool keeps its blocks by size.
void Free(void* block, std::size_t size)
{
    Core::AllocatorLock lock;
    SmallObjectPool::GetInstance().Free(block, size);
}

TEST(SmallObjectPool, FreedBlockComesBackFirst)
{
    if (PoolIsBypassed())
        GTEST_SKIP() << "allocations go straight to the C heap in this build";
    void* a = Allocate(37);
    void* b = Allocate(37);
    // The free list is last in, first out: after a and then b are freed, b is at its head, so the
    // next two requests give b, then a.
    Free(a, 37);
    Free(b, 37);
    EXPECT_EQ(Allocate(37), b);
    EXPECT_EQ(Allocate(37), a);
    Free(a, 37);
    Free(b, 37);
}

TEST(SmallObjectPool, GrowsByChunksOf256AndKeepsThem)
{
    if (PoolIsBypassed())
        GTEST_SKIP() << "allocations go straight to the C heap in this build";
    const std::size_t size = 1013;
    auto chunks = [&] { return SmallObjectPool::GetInstance().GetChunkCount(size); };
    // Take blocks until a chunk is added (on a fresh size class, the first
    // request adds it); that chunk then serves 256 blocks.
    const std::size_t before = chunks();
    std::vector<void*> blocks;
    // The count is tested after each allocation, so the loop ends with exactly one block taken
    // from the new chunk, however many free blocks older chunks still had.
    do
        blocks.push_back(Allocate(size));
    while (chunks() == before);
    EXPECT_EQ(chunks(), before + 1);
    if (before == 0)
    {
        EXPECT_EQ(blocks.size(), 1u);
    }
    // Starts at 1 because the loop above already took the new chunk's first block; these 255 use
    // it up, and the next request has to add another chunk.
    for (int i = 1; i < 256; ++i)
        blocks.push_back(Allocate(size));
    EXPECT_EQ(chunks(), before + 1);
    blocks.push_back(Allocate(size));
    EXPECT_EQ(chunks(), before + 2);

    // Every live block is distinct and none overlaps the next.
    std::vector<void*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    // With the addresses sorted, checking neighbours is enough: a gap of at least the size rules
    // out both duplicates and overlap.
    for (std::size_t i = 1; i < sorted.size(); ++i)
        EXPECT_GE(static_cast<char*>(sorted[i]) - static_cast<char*>(sorted[i - 1]), std::ptrdiff_t(size));

    for (void* block : blocks)
        Free(block, size);
    // Freeing every block returns them to the free list, but the chunks stay with the pool.
    EXPECT_EQ(chunks(), before + 2);
}

TEST(SmallObjectPool, SizeLimitsAndAlignment)
{
    struct Case
    {
        std::size_t size;
        bool pooled;
    };
    // 0 takes an item of its own class; 4095 is the last pooled size.
    for (Case c : {Case{0, true}, Case{1, true}, Case{3, true}, Case{7, true}, Case{24, true},
                   Case{4095, true}, Case{4096, false}, Case{10000, false}})
    {
        SCOPED_TRACE(c.size);
        std::vector<void*> blocks;
        // Three blocks are held at once, so alignment is checked beyond a single block; filling
        // each to its full size lets a heap checker catch one that is too short.
        for (int i = 0; i < 3; ++i)
        {
            void* block = Allocate(c.size);
            ASSERT_NE(block, nullptr);
            EXPECT_TRUE(IsAligned(block, 16));
            std::memset(block, 0xA5, c.size);
            blocks.push_back(block);
        }
        if (!PoolIsBypassed())
        {
            // Sizes from 4096 up are served without the pool, so their chunk count stays 0.
            EXPECT_EQ(SmallObjectPool::GetInstance().GetChunkCount(c.size) > 0, c.pooled);
        }
        for (void* block : blocks)
            Free(block, c.size);
    }
}

// Objects of every small size come out aligned for doubles and vtables.
template <std::size_t N> struct Payload : Core::Base
{
    double value = 1.5;
    char bytes[N] = {};
};

TEST(SmallObjectPool, ObjectsAreAlignedForAnyMember)
{
    auto* a = new (__FILE__, __LINE__) Payload<1>();
    auto* b = new (__FILE__, __LINE__) Payload<9>();
    auto* c = new (__FILE__, __LINE__) Payload<27>();
    EXPECT_TRUE(IsAligned(a, 16));
    EXPECT_TRUE(IsAligned(b, 16));
    EXPECT_TRUE(IsAligned(c, 16));
    delete a;
    delete b;
    delete c;
}

struct Throws : Core::Base
{
    // Throws after operator new has already supplied the block, so the object never exists and no
    // destructor runs.
    Throws() { throw std::runtime_error("constructor failed"); }
    char bytes[301];
};

TEST(SmallObjectPool, ConstructorThatThrowsKeepsItsBlockOutOfCirculation)
{
    // Allocating and freeing puts a known block at the head of its free list, so the throwing new
    // takes that one. Had it been handed back, the next request would return the same address.
    void* before = Allocate(sizeof(Throws));
    Free(before, sizeof(Throws));
    EXPECT_THROW((void)new (__FILE__, __LINE__) Throws(), std::runtime_error);
    void* after = Allocate(sizeof(Throws));
    if (!PoolIsBypassed())
    {
        EXPECT_NE(after, before); // the thrown object's block was not handed back
    }
    Free(after, sizeof(Throws));
}

TEST(SmallObjectPool, ExhaustionThrowsBadAllocation)
{
    if (PoolIsBypassed())
        GTEST_SKIP() << "the sanitizer heap aborts on impossible sizes";
    struct Huge : Core::Base
    {
    };
    try
    {
        (void)Huge::operator new(std::size_t(1) << 62);
        FAIL() << "no exception";
    }
    catch (const std::bad_alloc& error)
    {
        // The message text is compared too, not just the exception type.
        EXPECT_STREQ(error.what(), "bad allocation");
    }
}

TEST(SmallObjectPool, TwoThreadsChurningUnderTheAllocatorMutex)
{
    Core::StartupRecord record;
    // Startup must come before the threads, as it provides the mutex that the allocator lock
    // relies on; Shutdown follows once both have been joined.
    Core::Startup(record);
    ASSERT_NE(Core::GetAllocatorMutex(), nullptr);

    // Both threads use the same size classes; a lost update in the free list
    // would hand one block to both, which the markers would show.
    auto churn = [](uint8_t marker, bool* ok)
    {
        std::vector<std::pair<uint8_t*, std::size_t>> live;
        for (int round = 0; round < 4000; ++round)
        {
            // Cycles through 48, 56, 64, 72 and 80 bytes, so both threads compete for the same
            // five sizes.
            std::size_t size = 48 + static_cast<std::size_t>(round % 5) * 8;
            auto* block = static_cast<uint8_t*>(Allocate(size));
            std::memset(block, marker, size);
            live.emplace_back(block, size);
            // Frees the oldest block every third round and whenever more than 64 are live, mixing
            // reuse with growth while holding blocks long enough for a foreign marker to appear.
            if (live.size() > 64 || round % 3 == 0)
            {
                // Copies the pair, which must happen before erase destroys the element.
                auto [old, oldSize] = live.front();
                live.erase(live.begin());
                for (std::size_t i = 0; i < oldSize; ++i)
                    if (old[i] != marker)
                        *ok = false;
                Free(old, oldSize);
            }
            // Engine strings take the same path from other threads.
            Core::String text("a string long enough to need the heap, not the inline buffer");
            text += text;
        }
        for (auto [block, size] : live)
            Free(block, size);
    };
    // Each thread writes its own flag, and the flags are read after the joins, so they need no
    // lock.
    bool okA = true, okB = true;
    std::thread a(churn, uint8_t(0x11), &okA);
    std::thread b(churn, uint8_t(0x22), &okB);
    a.join();
    b.join();
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
    Core::Shutdown(record);
}
} // namespace
