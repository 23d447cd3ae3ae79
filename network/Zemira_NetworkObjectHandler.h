#pragma once

#include <cstdint>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_String.h"
#include "network/Zemira_NetPacketType.h"

namespace Zemira
{
class ZemPlayer;

// What the session layer hands to the keeper of the networked game objects
// (the game framework's, which knows objects, layers and levels): the object
// messages that passed the session's checks, its send ticks and its end.
// Everything runs on the main thread, inside ZemNet::Update or EndSession.
class NetworkObjectHandler
{
public:
    virtual ~NetworkObjectHandler() = default;

    // Client: a CreateObject, DestroyObject, ObjectUpdate or PlayerState
    // message from the host this client has joined.
    virtual void OnHostObjectMessage(NetPacketType type, const uint8_t* payload, uint32_t size) = 0;
    // Host: a DestroyObject message that came over the connection of the
    // joined player `sender`, or a StateRequest whose sender id names the
    // player it came from.
    virtual void OnClientObjectMessage(NetPacketType type, ZemPlayer* sender, const uint8_t* payload,
                                       uint32_t size) = 0;
    // Client: the host's level name is that of the level this client is on,
    // so no level switch (and no state request after one) follows.
    virtual void OnHostLevelIsCurrent() = 0;
    // Host: a send tick of a hosting session (after the level name went out).
    virtual void OnSendTick() = 0;
    // The session is being ended: nothing of it is kept.
    virtual void OnSessionEnd() = 0;

    // The session object's own words: registers a prototype under a network
    // type name (false for what cannot be one), and removes a player's
    // objects.
    virtual bool AddPrototype(Core::Object* object, const Core::String& name) = 0;
    virtual void RemoveObjectsOf(ZemPlayer* player) = 0;
};
} // namespace Zemira
