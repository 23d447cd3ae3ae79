/*
 * Serves blocks below kLargeBlock from free lists, one per exact byte size, and passes larger ones
 * to the C heap. Allocate pops the head of a size's list and Free pushes onto it, while Grow
 * threads a new chunk into a list that has run empty. TakeItems and ReturnItems move whole chains
 * between that list and the caller. Nothing here locks, and chunks stay with their pool once made.
 */
#include "foundation/core/Core_SmallObjectPool.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Core
{
namespace
{
// Sanitizer and valgrind builds send every block straight to the C heap; the
// pool still compiles in them.
#if defined(ENGINE_DIRECT_ALLOC)
constexpr bool kDirect = true;
#else
constexpr bool kDirect = false;
#endif

// Items are aligned for any object: the stride is rounded up to 16 bytes and
// is never smaller than the free-list link.
constexpr std::size_t kAlignment = alignof(std::max_align_t);

// With a kAlignment of 16, a 20-byte item gets (20 + 15) / 16 * 16 = 32 bytes.
[[maybe_unused]] std::size_t ItemStride(std::size_t size)
{
    std::size_t stride = size < sizeof(void*) ? sizeof(void*) : size;
    return (stride + kAlignment - 1) / kAlignment * kAlignment;
}
} // namespace

struct SmallObjectPool::Pool
{
    struct Chunk
    {
        void* block;
        Chunk* next;
    };
    Chunk* chunks = nullptr;
    void* freeList = nullptr;
    std::size_t itemSize = 0;
    std::size_t chunkCount = 0;
};

SmallObjectPool::SmallObjectPool()
{
    // A null entry means the size has no pool yet; GetPool fills it in on first use.
    std::memset(pools, 0, sizeof(pools));
}

SmallObjectPool& SmallObjectPool::GetInstance()
{
    // Built on first use and never destroyed: statics may free into it at exit.
    static SmallObjectPool* instance = []
    {
        void* memory = std::malloc(sizeof(SmallObjectPool));
        if (!memory)
            std::abort();
        return new (memory) SmallObjectPool();
    }();
    return *instance;
}

SmallObjectPool::Pool* SmallObjectPool::GetPool(std::size_t size)
{
    Pool*& pool = pools[size];
    if (!pool)
    {
        void* memory = std::malloc(sizeof(Pool));
        if (!memory)
            return nullptr;
        pool = new (memory) Pool();
        pool->itemSize = ItemStride(size);
    }
    return pool;
}

bool SmallObjectPool::Grow(Pool& pool)
{
    auto* chunk = static_cast<Pool::Chunk*>(std::malloc(sizeof(Pool::Chunk)));
    if (!chunk)
        return false;
    // aligned_alloc wants a size that is a multiple of the alignment, which the rounded stride
    // guarantees.
    auto* block = static_cast<unsigned char*>(std::aligned_alloc(kAlignment, kItemsPerChunk * pool.itemSize));
    if (!block)
    {
        // Nothing is linked yet, so the pool stays as it was before the call.
        std::free(chunk);
        return false;
    }
    chunk->block = block;
    chunk->next = pool.chunks;
    pool.chunks = chunk;
    ++pool.chunkCount;
    // Thread the free list through the items in ascending address order.
    for (std::size_t i = 0; i < kItemsPerChunk; ++i)
        SetNextItem(block + i * pool.itemSize,
                    i + 1 < kItemsPerChunk ? block + (i + 1) * pool.itemSize : nullptr);
    // This overwrites the list head, so callers grow only an empty list; items still on it would
    // be lost.
    pool.freeList = block;
    return true;
}

void* SmallObjectPool::Allocate(std::size_t size)
{
    // malloc(0) may return null, which would look like a refusal, so 0 asks for one byte.
    if (kDirect)
        return std::malloc(size ? size : 1);
    if (size >= kLargeBlock)
        return std::malloc(size);
    Pool* pool = pools[size];
    if (!pool || !pool->freeList)
    {
        pool = GetPool(size);
        if (!pool || (!pool->freeList && !Grow(*pool)))
            return nullptr;
    }
    void* item = pool->freeList;
    pool->freeList = NextItem(item);
    return item;
}

void SmallObjectPool::Free(void* block, std::size_t size)
{
    if (kDirect || size >= kLargeBlock)
    {
        std::free(block);
        return;
    }
    Pool* pool = pools[size];
    // The link goes into the block's own first bytes, so its old contents are gone from here on.
    SetNextItem(block, pool->freeList);
    pool->freeList = block;
}

std::size_t SmallObjectPool::TakeItems(std::size_t size, std::size_t count, void*& first)
{
    first = nullptr;
    Pool* pool = GetPool(size);
    if (count == 0 || !pool || (!pool->freeList && !Grow(*pool)))
        return 0;
    first = pool->freeList;
    void* last = first;
    std::size_t taken = 1;
    // Only an empty list grows, so a chain may be shorter than count: 300 items asked of a new
    // pool give 256. With list A B C D and count 3, last stops at C and D becomes the head.
    for (void* next = NextItem(last); next && taken < count; next = NextItem(last))
    {
        last = next;
        ++taken;
    }
    pool->freeList = NextItem(last);
    SetNextItem(last, nullptr);
    return taken;
}

void SmallObjectPool::ReturnItems(std::size_t size, void* first, void* last)
{
    Pool* pool = pools[size];
    SetNextItem(last, pool->freeList);
    pool->freeList = first;
}

std::size_t SmallObjectPool::GetChunkCount(std::size_t size) const
{
    if (size >= kLargeBlock || !pools[size])
        return 0;
    return pools[size]->chunkCount;
}
} // namespace Core
