#pragma once

#include <cstddef>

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

    // Number of chunks of the pool of one size (0 when it does not exist yet).
    std::size_t GetChunkCount(std::size_t size) const;

private:
    SmallObjectPool();
    struct Pool;
    Pool* pools[kLargeBlock];
};
} // namespace Core
