#include "framework/saves/Zemira_DeferredLoads.h"

namespace Zemira
{
namespace
{
DeferredLoads* collector = nullptr;
}

DeferredLoads::DeferredLoads() : previous(collector)
{
    collector = this;
}

DeferredLoads::~DeferredLoads()
{
    Drop();
    if (collector == this)
        collector = previous;
}

void DeferredLoads::Add(Core::Object* object, std::function<void()> work)
{
    if (!collector)
    {
        work();
        return;
    }
    collector->entries.push_back({Core::Pointer<Core::Object>(object), std::move(work)});
}

void DeferredLoads::Run()
{
    // The work may add more (a loading object of its own): it runs at once
    // then, since this collector has stopped collecting.
    if (collector == this)
        collector = previous;
    std::vector<Entry> taken;
    taken.swap(entries);
    for (const Entry& entry : taken)
        entry.work();
}

void DeferredLoads::Drop()
{
    std::vector<Entry> taken;
    taken.swap(entries);
}
} // namespace Zemira
