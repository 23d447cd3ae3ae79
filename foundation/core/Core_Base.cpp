#include "foundation/core/Core_Base.h"

#include "foundation/core/Core_PoolThreadCache.h"
#include "foundation/core/Core_SmallObjectPool.h"

namespace Core
{
void* Base::operator new(std::size_t size)
{
    void* block = PoolThreadCache::Allocate(size);
    if (!block)
        throw BadAllocation();
    return block;
}

void* Base::operator new(std::size_t size, const char*, int)
{
    return Base::operator new(size);
}

void Base::operator delete(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    PoolThreadCache::Free(block, size);
}

void Base::operator delete(void* block, const char*, int) noexcept
{
    AllocatorLock lock;
#if defined(ENGINE_DIRECT_ALLOC)
    // Direct blocks need no size to go back, so sanitizer runs see no leak.
    SmallObjectPool::GetInstance().Free(block, 0);
#else
    (void)block;
#endif
}
} // namespace Core
