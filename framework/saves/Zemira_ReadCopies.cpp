/*
 * Keeps a list of the copies noted and where they were put, in whichever collector was made last.
 * The static calls reach it through the file-wide pointer collecting and find nothing to do while
 * that is null; the const queries read the one collector they are called on. Each copy gets a
 * rising serial number when noted, and that number, not the address alone, ties placements and
 * ordering to it.
 */
#include "framework/saves/Zemira_ReadCopies.h"

#include <algorithm>

#include "framework/objects/Zemira_GameObject.h"

namespace Zemira
{
namespace
{
ReadCopies* collecting = nullptr;
}

ReadCopies::ReadCopies() : previous(collecting)
{
    collecting = this;
}

ReadCopies::~ReadCopies()
{
    if (collecting == this)
        collecting = previous;
}

bool ReadCopies::IsCollecting()
{
    return collecting != nullptr;
}

void ReadCopies::NoteCopy(GameObject& copy, const GameObject& source, uint32_t awaitedBody)
{
    if (!collecting)
        return;
    // One made by no script's run is a run of its own.
    const uint32_t run = collecting->run != 0 ? collecting->run : ++collecting->runs;
    // Noting a copy at an address used before overwrites the old entry with a new serial, so
    // placements of the earlier copy no longer match.
    collecting->copies[&copy] = {collecting->made++,
                                 Copy{&copy, source.GetID(), awaitedBody, copy.GetID(), run}};
}

uint32_t ReadCopies::AwaitedBodyOf(const GameObject& copy)
{
    if (!collecting)
        return 0;
    const auto entry = collecting->copies.find(&copy);
    return entry == collecting->copies.end() ? 0 : entry->second.second.awaitedBody;
}

// Keeps its collector, so that the destructor counts down the same one even if collecting has
// changed by then.
ReadCopies::Run::Run() : collector(collecting)
{
    // Only the outermost run takes a number: if it gets 1, nested ones stay in 1, and a copy noted
    // after it ends gets 2.
    if (collector && collector->runDepth++ == 0)
        collector->run = ++collector->runs;
}

ReadCopies::Run::~Run()
{
    if (collector && --collector->runDepth == 0)
        collector->run = 0;
}

void ReadCopies::NotePlaced(GameObject& copy, Core::Object& place)
{
    if (!collecting)
        return;
    const auto noted = collecting->copies.find(&copy);
    if (noted != collecting->copies.end())
        collecting->placements.push_back({&copy, noted->second.first, Core::Pointer<Core::Object>(&place)});
}

void ReadCopies::Forget(const GameObject& copy)
{
    // Its placements stay, no more of a copy: a read forgets each of its
    // thousands of copies at times.
    if (collecting)
        collecting->copies.erase(&copy);
}

bool ReadCopies::IsCopy(const GameObject& object)
{
    return collecting && collecting->copies.count(&object);
}

bool ReadCopies::IsOfACopy(const Placement& placed) const
{
    const auto noted = copies.find(placed.copy);
    return noted != copies.end() && noted->second.first == placed.made;
}

const ReadCopies::Copy* ReadCopies::Find(const GameObject& copy) const
{
    const auto entry = copies.find(&copy);
    return entry == copies.end() ? nullptr : &entry->second.second;
}

std::unordered_set<uint32_t> ReadCopies::GetSourceIds() const
{
    std::unordered_set<uint32_t> ids;
    for (const auto& entry : copies)
        ids.insert(entry.second.second.sourceId);
    return ids;
}

std::vector<ReadCopies::Copy> ReadCopies::GetAwaitingBodies() const
{
    std::vector<std::pair<uint64_t, Copy>> awaiting;
    for (const auto& [object, entry] : copies)
    {
        if (entry.second.awaitedBody != 0)
            awaiting.push_back(entry);
    }
    // The map has no order of its own, so the serials give back the order of making.
    std::sort(awaiting.begin(), awaiting.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Copy> ordered;
    for (const auto& entry : awaiting)
        ordered.push_back(entry.second);
    return ordered;
}
} // namespace Zemira
