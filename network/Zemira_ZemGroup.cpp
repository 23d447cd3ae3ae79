/*
 * Keeps the members of one group in a vector sorted by player id and answers lookups by id, name
 * or endpoint with a linear scan. AddPlayer enforces the order and the one-entry-per-id rule, and
 * the removals keep both because erase leaves the order of the rest alone. The finders return
 * plain pointers, null when nothing matches.
 */
#include "network/Zemira_ZemGroup.h"

#include <algorithm>

namespace Zemira
{
uint32_t ZemGroup::nextGroupID = 0;

ZemGroup::ZemGroup(const Core::String& name, ZemPlayer* owner) : name(name), id(++nextGroupID), owner(owner)
{
}

bool ZemGroup::AddPlayer(ZemPlayer* player)
{
    if (!player || FindPlayerByID(player->GetID()))
        return false;
    // upper_bound finds the first member with a greater id: with 1, 3 and 7 present, 5 goes in
    // before 7. The place follows the id at this moment, so the id must be set before the call.
    auto at = std::upper_bound(players.begin(), players.end(), player->GetID(),
                               [](uint32_t value, const Core::Pointer<ZemPlayer>& member)
                               { return value < member->GetID(); });
    players.insert(at, Core::Pointer<ZemPlayer>(player));
    return true;
}

bool ZemGroup::RemovePlayer(uint32_t playerId)
{
    for (auto it = players.begin(); it != players.end(); ++it)
    {
        if ((*it)->GetID() == playerId)
        {
            players.erase(it);
            return true;
        }
    }
    return false;
}

bool ZemGroup::RemovePlayer(const Core::String& playerName)
{
    for (auto it = players.begin(); it != players.end(); ++it)
    {
        // AddPlayer checks ids but not names, so of several members with the same name only the
        // first in the vector goes.
        if ((*it)->GetName() == playerName)
        {
            players.erase(it);
            return true;
        }
    }
    return false;
}

void ZemGroup::RemoveAllPlayers()
{
    players.clear();
}

ZemPlayer* ZemGroup::FindPlayerByID(uint32_t playerId) const
{
    for (const auto& member : players)
        if (member->GetID() == playerId)
            return member.Get();
    return nullptr;
}

ZemPlayer* ZemGroup::FindPlayerByName(const Core::String& playerName) const
{
    for (const auto& member : players)
        if (member->GetName() == playerName)
            return member.Get();
    return nullptr;
}

ZemPlayer* ZemGroup::FindPlayerByAddress(const Network::NetworkAddress& address) const
{
    for (const auto& member : players)
        if (member->GetAddress().SameEndpoint(address))
            return member.Get();
    return nullptr;
}

bool ZemGroup::Contains(const ZemPlayer* player) const
{
    return player && FindPlayerByID(player->GetID()) != nullptr;
}

std::vector<ZemPlayer*> ZemGroup::GetPlayers() const
{
    std::vector<ZemPlayer*> copy;
    copy.reserve(players.size());
    for (const auto& member : players)
        copy.push_back(member.Get());
    return copy;
}
} // namespace Zemira
