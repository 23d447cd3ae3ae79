#include "framework/saves/Zemira_DeferredLoads.h"

#include <algorithm>
#include <iterator>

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

void DeferredLoads::Add(Core::Object* object, std::function<void()> work, Stage stage)
{
    if (!collector)
    {
        work();
        return;
    }
    collector->entries.push_back({Core::Pointer<Core::Object>(object), std::move(work), stage});
}

void DeferredLoads::Run(Stage stage)
{
    // After the last stage the work may add more (a loading object of its
    // own): it runs at once then, since this collector has stopped collecting.
    if (stage == Stage::TakenOver && collector == this)
        collector = previous;
    for (;;)
    {
        const auto others = std::stable_partition(
            entries.begin(), entries.end(), [stage](const Entry& entry) { return entry.stage != stage; });
        std::vector<Entry> taken(std::make_move_iterator(others), std::make_move_iterator(entries.end()));
        entries.erase(others, entries.end());
        if (taken.empty())
            return;
        for (const Entry& entry : taken)
            entry.work();
    }
}

void DeferredLoads::Drop()
{
    std::vector<Entry> taken;
    taken.swap(entries);
}
} // namespace Zemira
