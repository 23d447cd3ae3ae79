/*
 * Remembers, per partner address, the touches found for two exact lists of segments. Find compares
 * the stored bits with the lists it is given; on a miss, Store takes an entry, writes the new key
 * and hands back an empty list to fill. Both results point into entries, so a later Store can
 * leave them dangling.
 */
#include "collision/Collision_IdleContactMemo.h"

#include <bit>

namespace Collision2D
{
namespace
{
// Bit patterns, not values: 0 and -0 differ, and a NaN matches itself.
bool SameBits(const uint32_t*& key, std::span<const Math::LineSegment2D> segments)
{
    for (const Math::LineSegment2D& s : segments)
    {
        if (key[0] != std::bit_cast<uint32_t>(s.a.x) || key[1] != std::bit_cast<uint32_t>(s.a.y) ||
            key[2] != std::bit_cast<uint32_t>(s.b.x) || key[3] != std::bit_cast<uint32_t>(s.b.y))
            return false;
        // The caller's pointer moves on, so a second call compares the next list from where this
        // one stopped.
        key += 4;
    }
    return true;
}

void AppendBits(std::vector<uint32_t>& key, std::span<const Math::LineSegment2D> segments)
{
    for (const Math::LineSegment2D& s : segments)
    {
        key.push_back(std::bit_cast<uint32_t>(s.a.x));
        key.push_back(std::bit_cast<uint32_t>(s.a.y));
        key.push_back(std::bit_cast<uint32_t>(s.b.x));
        key.push_back(std::bit_cast<uint32_t>(s.b.y));
    }
}
} // namespace

const std::vector<IdleContactMemo::Touch>*
IdleContactMemo::Find(const void* partner, std::span<const Math::LineSegment2D> own,
                      std::span<const Math::LineSegment2D> other) const
{
    for (const Entry& entry : entries)
    {
        if (entry.partner != partner)
            continue;
        // The key does not mark where the own list ends: 1 + 3 and 2 + 2 segments both give 16
        // words, so ownCount tells them apart. Store keeps one entry per partner, so a mismatch
        // ends the search.
        if (entry.ownCount != own.size() || entry.key.size() != 4 * (own.size() + other.size()))
            return nullptr;
        const uint32_t* key = entry.key.data();
        if (!SameBits(key, own) || !SameBits(key, other))
            return nullptr;
        return &entry.touches;
    }
    return nullptr;
}

std::vector<IdleContactMemo::Touch>& IdleContactMemo::Store(const void* partner,
                                                            std::span<const Math::LineSegment2D> own,
                                                            std::span<const Math::LineSegment2D> other)
{
    Entry* chosen = nullptr;
    for (Entry& entry : entries)
        if (entry.partner == partner)
            chosen = &entry;
    if (!chosen && entries.size() < kMaxEntries)
        chosen = &entries.emplace_back();
    if (!chosen)
    {
        chosen = &entries[nextReplaced];
        // Runs from 0 to 15 and back to 0, so the first entry made is the first replaced.
        nextReplaced = (nextReplaced + 1) % kMaxEntries;
    }
    chosen->partner = partner;
    chosen->ownCount = own.size();
    chosen->key.clear();
    AppendBits(chosen->key, own);
    AppendBits(chosen->key, other);
    chosen->touches.clear();
    return chosen->touches;
}
} // namespace Collision2D
