#include "foundation/core/Core_Base.h"

#include "foundation/core/Core_SmallObjectPool.h"

namespace Core
{
void* Base::operator new(std::size_t size)
{
    LockAllocator();
    void* block = SmallObjectPool::GetInstance().Allocate(size);
    UnlockAllocator();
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
    LockAllocator();
    SmallObjectPool::GetInstance().Free(block, size);
    UnlockAllocator();
}

void Base::operator delete(void*, const char*, int) noexcept
{
    LockAllocator();
    UnlockAllocator();
}
} // namespace Core
