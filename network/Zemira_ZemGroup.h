#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "network/Network_Address.h"
#include "network/Zemira_ZemPlayer.h"

namespace Zemira
{
// A named set of players that text messages can address. Members are kept in
// ascending id order, each id once.
class ZemGroup : public Core::Object
{
public:
    // Takes the next group id of the process.
    ZemGroup(const Core::String& name, ZemPlayer* owner);

    // False for null or an id already present.
    bool AddPlayer(ZemPlayer* player);
    bool RemovePlayer(uint32_t id);
    bool RemovePlayer(const Core::String& name);
    void RemoveAllPlayers();
    ZemPlayer* FindPlayerByID(uint32_t id) const;
    ZemPlayer* FindPlayerByName(const Core::String& name) const;
    // Same port and IPv4 address.
    ZemPlayer* FindPlayerByAddress(const Network::NetworkAddress& address) const;
    bool Contains(const ZemPlayer* player) const;
    // A copy of the members, for callers that send while the group may change.
    std::vector<ZemPlayer*> GetPlayers() const;
    // The member at an index of the id order (index below GetSize()).
    ZemPlayer* GetPlayerAt(uint32_t index) const { return players[index].Get(); }

    uint32_t GetSize() const override { return static_cast<uint32_t>(players.size()); }
    const Core::String& GetName() const { return name; }
    uint32_t GetID() const { return id; }
    void SetID(uint32_t value) { id = value; }
    ZemPlayer* GetOwner() const { return owner.Get(); }
    void SetOwner(ZemPlayer* player) { owner = player; }
    void PushToLua(lua_State* state) override { PushToScriptAs(state, "ZemGroup"); }
    const char* GetClassName() const override { return "ZemGroup"; }

    // The process-wide group counter; the first group made gets 1.
    static uint32_t nextGroupID;

private:
    Core::String name;
    uint32_t id = 0;
    Core::Pointer<ZemPlayer> owner;
    std::vector<Core::Pointer<ZemPlayer>> players;
};
} // namespace Zemira
