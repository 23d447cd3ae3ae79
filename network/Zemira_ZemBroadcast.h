#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_ScriptObject.h"
#include "foundation/core/Core_String.h"
#include "network/Network_Address.h"

struct lua_State;

namespace Zemira
{
// A session heard announced on the local network. The announcement names the
// address to join; anyone on the network can send one, so a client only ever
// joins an address a user picked from this list.
class ZemBroadcast
{
public:
    // The announcement's fixed part: listener address, maximum players,
    // players, password flag and the name length (name and network id follow).
    static constexpr uint32_t kFixedSize = 29;

    ZemBroadcast() = default;
    virtual ~ZemBroadcast() = default;
    ZemBroadcast(const ZemBroadcast&) = default;
    ZemBroadcast& operator=(const ZemBroadcast&) = default;

    virtual void* GetScriptEngine() { return nullptr; }
    // A copy owned by the script: the list it came from may change.
    virtual void PushToLua(lua_State* state) { Core::PushValueToScript(state, *this, "ZemBroadcast"); }

    // The announcement payload (message 0).
    void Write(std::vector<uint8_t>& buffer) const;
    // False (and nothing changed) unless the payload holds the fixed part,
    // the name within its stated length with its zero byte, and the network
    // id's zero byte.
    bool Read(const uint8_t* payload, uint32_t length);

    const Core::String& GetSessionName() const { return sessionName; }
    const Core::String& GetNetworkID() const { return networkID; }
    const Network::NetworkAddress& GetAddress() const { return address; }
    uint32_t GetMaxPlayers() const { return maxPlayers; }
    uint32_t GetPlayerCount() const { return playerCount; }
    float GetAge() const { return age; }
    bool IsPasswordProtected() const { return passwordProtected != 0; }

    Core::String sessionName;
    Core::String networkID;
    Network::NetworkAddress address;
    uint32_t maxPlayers = 0;
    uint32_t playerCount = 0;
    float age = 0.0f;
    uint8_t passwordProtected = 0;
};
} // namespace Zemira
