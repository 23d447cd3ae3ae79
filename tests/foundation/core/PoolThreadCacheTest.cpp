#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "foundation/core/Core_AllocationObserver.h"
#include "foundation/core/Core_Allocator.h"
#include "foundation/core/Core_Base.h"
#include "foundation/core/Core_PoolThreadCache.h"
#include "foundation/core/Core_Random.h"
#include "foundation/core/Core_SmallObjectPool.h"
#include "foundation/core/Core_String.h"
#include "foundation/core/Core_Time.h"

namespace
{
using Core::PoolThreadCache;
using Core::SmallObjectPool;

// The pool alone, as it behaves without thread caches: one last-in-first-out
// free list per size, grown by 256 fresh items in ascending order. Items are
// numbered in the order they are first handed out.
class PoolModel
{
public:
    int Allocate()
    {
        if (freeItems.empty())
        {
            ++chunks;
            for (int i = 255; i >= 0; --i)
                freeItems.push_back(fresh + i);
            fresh += 256;
        }
        int item = freeItems.back();
        freeItems.pop_back();
        return item;
    }
    void Free(int item) { freeItems.push_back(item); }
    std::size_t chunks = 0;

private:
    std::vector<int> freeItems;
    int fresh = 0;
};

// Runs one pseudo-random sequence of allocations and releases of one fresh
// size class through the calling thread's cache, beside the model. Live
// counts swing between 0 and several chunks, so refills, hand-backs of full
// lists and pool growth all happen.
void RunAgainstModel(std::size_t size, uint32_t seed)
{
    ASSERT_EQ(SmallObjectPool::GetInstance().GetChunkCount(size), 0u) << "size class already used";
    const std::size_t stride = (std::max(size, sizeof(void*)) + 15) / 16 * 16;
    PoolModel model;
    std::map<const void*, int> numbers; // address -> model number
    std::map<int, const void*> addresses;
    std::vector<std::pair<void*, int>> live;
    Core::RandomSeed(seed);
    int target = 0;
    for (int step = 0; step < 6000; ++step)
    {
        if (step % 500 == 0)
            target = static_cast<int>(Core::RandomNext() % 700);
        const bool allocate = live.empty() ||
                              (static_cast<int>(live.size()) < target && Core::RandomNext() % 4 != 0) ||
                              Core::RandomNext() % 8 == 0;
        if (allocate)
        {
            void* block = PoolThreadCache::AllocateCached(size);
            const int expected = model.Allocate();
            ASSERT_NE(block, nullptr);
            auto [known, added] = numbers.emplace(block, expected);
            ASSERT_EQ(known->second, expected) << "step " << step;
            if (added)
            {
                // A fresh item sits one stride after the previous item of its chunk.
                ASSERT_TRUE(addresses.emplace(expected, block).second) << "two numbers for one block";
                if (expected % 256 != 0)
                {
                    ASSERT_EQ(static_cast<const char*>(block) -
                                  static_cast<const char*>(addresses[expected - 1]),
                              static_cast<std::ptrdiff_t>(stride));
                }
            }
            std::memset(block, 0x5A, size);
            live.emplace_back(block, expected);
        }
        else
        {
            const std::size_t pick = Core::RandomNext() % live.size();
            auto [block, number] = live[pick];
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(pick));
            PoolThreadCache::FreeCached(block, size);
            model.Free(number);
        }
        ASSERT_EQ(SmallObjectPool::GetInstance().GetChunkCount(size), model.chunks) << "step " << step;
        ASSERT_LE(PoolThreadCache::GetCachedCount(size), PoolThreadCache::kMaxItems);
    }
    EXPECT_GE(model.chunks, 2u);
    for (auto [block, number] : live)
        PoolThreadCache::FreeCached(block, size);
}

// Takes every free item of a size class off the shared list (nothing else
// uses the class) and checks that each of its chunks' items is there once.
void ExpectAllItemsBackInThePool(std::size_t size)
{
    SmallObjectPool& pool = SmallObjectPool::GetInstance();
    const std::size_t total = pool.GetChunkCount(size) * SmallObjectPool::kItemsPerChunk;
    void* first = nullptr;
    std::size_t taken;
    {
        Core::AllocatorLock lock;
        taken = pool.TakeItems(size, total, first);
    }
    EXPECT_EQ(taken, total);
    std::set<void*> distinct;
    void* last = first;
    for (void* item = first; item; item = SmallObjectPool::NextItem(item))
    {
        distinct.insert(item);
        last = item;
    }
    EXPECT_EQ(distinct.size(), total);
    EXPECT_EQ(pool.GetChunkCount(size), total / SmallObjectPool::kItemsPerChunk); // no growth to serve them
    Core::AllocatorLock lock;
    pool.ReturnItems(size, first, last);
}

TEST(PoolThreadCache, HandsOutBlocksInTheOrderOfThePoolAlone)
{
    // On threads of their own, so each starts with empty lists; one size
    // below, one above the free-list link, odd sizes with padding.
    for (auto [size, seed] : {std::pair<std::size_t, uint32_t>{5, 11}, {1723, 12}, {2933, 13}})
    {
        SCOPED_TRACE(size);
        std::thread run([size = size, seed = seed] { RunAgainstModel(size, seed); });
        run.join();
        // Everything the thread held went back to the pool when it ended.
        ExpectAllItemsBackInThePool(size);
    }
}

TEST(PoolThreadCache, ObjectsFreedOnOneThreadComeBackFirstOnIt)
{
#if defined(ENGINE_DIRECT_ALLOC)
    GTEST_SKIP() << "allocations go straight to the C heap in this build";
#endif
    // The class-level forms go through the cache.
    struct Object : Core::Base
    {
        char bytes[1777];
    };
    std::thread run(
        []
        {
            auto* a = new (__FILE__, __LINE__) Object();
            auto* b = new (__FILE__, __LINE__) Object();
            delete a;
            delete b;
            auto* c = new (__FILE__, __LINE__) Object();
            auto* d = new (__FILE__, __LINE__) Object();
            EXPECT_EQ(c, b);
            EXPECT_EQ(d, a);
            delete c;
            delete d;
        });
    run.join();
}

// Two threads allocate from the same size classes; each hands every third
// block to the other thread to free, so blocks cross caches. A block given to
// both threads at once would show in the markers; a lost or doubled block
// shows when every item is taken back at the end.
TEST(PoolThreadCache, TwoThreadsChurningWithBlocksFreedOnTheOtherThread)
{
    Core::StartupRecord record;
    Core::Startup(record);
    const std::size_t sizes[] = {2011, 2027, 2039};

    struct Mailbox
    {
        std::mutex mutex;
        std::deque<std::pair<uint8_t*, std::size_t>> blocks;
        bool closed = false;
    };
    Mailbox boxes[2];

    auto churn = [&](int self, uint8_t marker, bool* ok)
    {
        Mailbox& outgoing = boxes[1 - self];
        Mailbox& incoming = boxes[self];
        std::vector<std::pair<uint8_t*, std::size_t>> live;
        auto release = [&](uint8_t* block, std::size_t size, uint8_t expected)
        {
            for (std::size_t i = 0; i < size; ++i)
                if (block[i] != expected)
                    *ok = false;
            PoolThreadCache::FreeCached(block, size);
        };
        for (int round = 0; round < 6000; ++round)
        {
            const std::size_t size = sizes[round % 3];
            auto* block = static_cast<uint8_t*>(PoolThreadCache::AllocateCached(size));
            std::memset(block, marker, size);
            if (round % 3 == 0)
            {
                std::lock_guard<std::mutex> lock(outgoing.mutex);
                outgoing.blocks.emplace_back(block, size);
            }
            else
            {
                live.emplace_back(block, size);
            }
            if (!live.empty() && (live.size() > 150 || round % 2 == 0))
            {
                auto [old, oldSize] = live.front();
                live.erase(live.begin());
                release(old, oldSize, marker);
            }
            std::deque<std::pair<uint8_t*, std::size_t>> received;
            {
                std::lock_guard<std::mutex> lock(incoming.mutex);
                received.swap(incoming.blocks);
            }
            for (auto [other, otherSize] : received)
                release(other, otherSize, static_cast<uint8_t>(marker ^ 0x33));
        }
        for (auto [block, size] : live)
            release(block, size, marker);
    };
    bool okA = true, okB = true;
    std::thread a(churn, 0, uint8_t(0x11), &okA);
    std::thread b(churn, 1, uint8_t(0x22), &okB);
    a.join();
    b.join();
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
    // Blocks still in the mailboxes were sent after their receiver finished;
    // a third thread frees them and hands them back as it ends.
    std::thread rest(
        [&]
        {
            for (Mailbox& box : boxes)
                for (auto [block, size] : box.blocks)
                    PoolThreadCache::FreeCached(block, size);
        });
    rest.join();
    for (std::size_t size : sizes)
    {
        SCOPED_TRACE(size);
        ExpectAllItemsBackInThePool(size);
    }
    Core::Shutdown(record);
}
} // namespace
