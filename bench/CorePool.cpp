// Small-object allocation through the engine's pool (with the allocator
// mutex, as the engine runs it) against plain malloc/free, in one run so the
// ratio can be read directly. Sizes 16, 64 and 256 bytes, on one thread and
// on two at once, plus mixed-size churn and strings on two threads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "foundation/core/Core_Base.h"
#include "foundation/core/Core_Random.h"
#include "foundation/core/Core_SmallObjectPool.h"
#include "foundation/core/Core_String.h"
#include "foundation/core/Core_Time.h"

namespace
{
// Starts the foundation once, so every pool call takes the allocator mutex.
struct Foundation
{
    Core::StartupRecord record;
    Foundation() { Core::Startup(record); }
};
void EnsureStarted()
{
    static Foundation foundation;
}

void* PoolAllocate(std::size_t size)
{
    return Core::Base::operator new(size);
}

void PoolFree(void* block, std::size_t size)
{
    Core::Base::operator delete(block, size);
}

// The pool alone, without the mutex, to show what the lock costs.
void* BarePoolAllocate(std::size_t size)
{
    return Core::SmallObjectPool::GetInstance().Allocate(size);
}

void BarePoolFree(void* block, std::size_t size)
{
    Core::SmallObjectPool::GetInstance().Free(block, size);
}

void* HeapAllocate(std::size_t size)
{
    return std::malloc(size);
}

void HeapFree(void* block, std::size_t)
{
    std::free(block);
}

using Allocate = void* (*)(std::size_t);
using Free = void (*)(void*, std::size_t);

// One allocation and its release per iteration.
template <Allocate allocate, Free release> void Pairs(benchmark::State& state)
{
    EnsureStarted();
    const auto size = static_cast<std::size_t>(state.range(0));
    for (auto _ : state)
    {
        void* block = allocate(size);
        benchmark::DoNotOptimize(block);
        release(block, size);
    }
    state.SetItemsProcessed(state.iterations());
}

// 256 live blocks (one chunk's worth), released in allocation order.
template <Allocate allocate, Free release> void Batches(benchmark::State& state)
{
    EnsureStarted();
    const auto size = static_cast<std::size_t>(state.range(0));
    std::vector<void*> blocks(256);
    for (auto _ : state)
    {
        for (void*& block : blocks)
        {
            block = allocate(size);
            benchmark::DoNotOptimize(block);
        }
        for (void* block : blocks)
            release(block, size);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(blocks.size()));
}

// Mixed sizes from 8 to 512 bytes with a window of 1024 live blocks, each
// step replacing a pseudo-random one; the same sequence for both allocators.
template <Allocate allocate, Free release> void MixedChurn(benchmark::State& state)
{
    EnsureStarted();
    constexpr std::size_t kLive = 1024;
    std::vector<void*> blocks(kLive);
    std::vector<std::size_t> sizes(kLive);
    Core::RandomSeed(7);
    for (std::size_t i = 0; i < kLive; ++i)
    {
        sizes[i] = 8 + static_cast<std::size_t>(Core::RandomNext() % 505);
        blocks[i] = allocate(sizes[i]);
    }
    for (auto _ : state)
    {
        auto slot = static_cast<std::size_t>(Core::RandomNext()) % kLive;
        release(blocks[slot], sizes[slot]);
        sizes[slot] = 8 + static_cast<std::size_t>(Core::RandomNext() % 505);
        blocks[slot] = allocate(sizes[slot]);
        benchmark::DoNotOptimize(blocks[slot]);
    }
    for (std::size_t i = 0; i < kLive; ++i)
        release(blocks[i], sizes[i]);
    state.SetItemsProcessed(state.iterations());
}

// Engine strings made and freed on two threads at once, as the network
// threads do beside the main thread: every step takes the allocator mutex.
void StringsOnTwoThreads(benchmark::State& state)
{
    EnsureStarted();
    for (auto _ : state)
    {
        Core::String text("a string too long for the inline buffer of the standard string");
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(16)->Arg(64)->Arg(256);
}
} // namespace

BENCHMARK(Pairs<PoolAllocate, PoolFree>)->Name("Pool/Pairs")->Apply(Sizes);
BENCHMARK(Pairs<BarePoolAllocate, BarePoolFree>)->Name("PoolWithoutMutex/Pairs")->Apply(Sizes);
BENCHMARK(Pairs<HeapAllocate, HeapFree>)->Name("Malloc/Pairs")->Apply(Sizes);
BENCHMARK(Pairs<PoolAllocate, PoolFree>)->Name("Pool/Pairs")->Apply(Sizes)->Threads(2);
BENCHMARK(Pairs<HeapAllocate, HeapFree>)->Name("Malloc/Pairs")->Apply(Sizes)->Threads(2);
BENCHMARK(Batches<PoolAllocate, PoolFree>)->Name("Pool/Batch256")->Apply(Sizes);
BENCHMARK(Batches<HeapAllocate, HeapFree>)->Name("Malloc/Batch256")->Apply(Sizes);
BENCHMARK(MixedChurn<PoolAllocate, PoolFree>)->Name("Pool/MixedChurn");
BENCHMARK(MixedChurn<HeapAllocate, HeapFree>)->Name("Malloc/MixedChurn");
BENCHMARK(StringsOnTwoThreads)->Name("Pool/Strings")->Threads(1)->Threads(2);
