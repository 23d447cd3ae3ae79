#pragma once

#include <cstddef>
#include <cstring>

namespace Core
{
// Size-class pool for blocks below 4096 bytes: one pool per byte size, chunks
// of 256 items, last-in-first-out reuse. Larger blocks go to the C heap.
// Callers hold the allocator mutex (see Core_Allocator.h).
class SmallObjectPool
{
public:
    static constexpr std::size_t kLargeBlock = 4096;
    static constexpr std::size_t kItemsPerChunk = 256;

    static SmallObjectPool& GetInstance();

    // Null when the C heap refuses.
    void* Allocate(std::size_t size);
    // size must be the size the block was allocated with; block is not null.
    void Free(void* block, std::size_t size);

    // Moves up to count items of one size (below kLargeBlock) off the front
    // of its free list, growing the pool when the list is empty, and links
    // them in free-list order into a chain that ends in null. Returns how
    // many were moved (0 when the C heap refuses); first is the chain's head.
    // Unlike Allocate, this always serves from the pool.
    std::size_t TakeItems(std::size_t size, std::size_t count, void*& first);
    // Puts a chain of items of one size, first to last, back in front of its
    // free list, so they come out again in chain order.
    void ReturnItems(std::size_t size, void* first, void* last);

    // Number of chunks of the pool of one size (0 when it does not exist yet).
    std::size_t GetChunkCount(std::size_t size) const;

    // The link a free item holds: the next item of its list.
    static void* NextItem(void* item)
    {
        void* next;
        std::memcpy(&next, item, sizeof(next));
        return next;
    }
    static void SetNextItem(void* item, void* next) { std::memcpy(item, &next, sizeof(next)); }

private:
    SmallObjectPool();
    struct Pool;
    Pool* GetPool(std::size_t size);
    static bool Grow(Pool& pool);
    Pool* pools[kLargeBlock];
};
} // namespace Core
