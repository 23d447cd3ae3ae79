/*
 * Maps class names to factory functions so that an object can be made from a name, as File does
 * while reading. The map is built on first use, and its memory comes from the C heap instead of
 * the pool. Registration and lookup share that one map without a lock, so callers on several
 * threads must keep their calls apart.
 */
#include "foundation/core/Core_ClassRegistry.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "foundation/core/Core_Object.h"

namespace Core
{
namespace
{
struct NameOrder
{
    // Compares text, not addresses, so a name read into a local buffer finds its entry.
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// Kept on the C heap so it can be filled before the pool exists.
template <class T> struct HeapAllocator
{
    using value_type = T;
    HeapAllocator() = default;
    template <class U> HeapAllocator(const HeapAllocator<U>&) {}
    T* allocate(std::size_t n)
    {
        void* block = std::malloc(n * sizeof(T));
        if (!block)
            throw BadAllocation();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) { std::free(block); }
    template <class U> bool operator==(const HeapAllocator<U>&) const { return true; }
};

using Registry =
    std::map<const char*, ClassFactory, NameOrder, HeapAllocator<std::pair<const char* const, ClassFactory>>>;

Registry& GetRegistry()
{
    static Registry* registry = new (std::malloc(sizeof(Registry))) Registry();
    return *registry;
}
} // namespace

void ClassRegistry::Register(const char* name, ClassFactory factory)
{
    // Only the pointer is stored, so the name's characters must stay valid and unchanged while the
    // entry exists.
    GetRegistry().emplace(name, factory);
}

Object* ClassRegistry::Create(const char* name)
{
    if (!name)
        return nullptr;
    Registry& registry = GetRegistry();
    auto found = registry.find(name);
    return found == registry.end() ? nullptr : found->second();
}

bool ClassRegistry::IsRegistered(const char* name)
{
    return name && GetRegistry().count(name) != 0;
}

std::vector<const char*> ClassRegistry::GetNames()
{
    std::vector<const char*> names;
    for (const auto& entry : GetRegistry())
        names.push_back(entry.first);
    return names;
}

void ClassRegistry::UnregisterAll()
{
    GetRegistry().clear();
}
} // namespace Core
