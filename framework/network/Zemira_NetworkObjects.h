#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "framework/objects/Zemira_GameObject.h"
#include "network/Zemira_NetworkObjectHandler.h"
#include "network/Zemira_ZemNet.h"

namespace Zemira
{
class Level;
class NetworkFile;

// The networked game objects of one session object: the host creates them,
// sends each one's full record to every peer when it is made (CreateObject)
// and to a client that asks after a level switch (PlayerState), and its
// changing state at every send tick (ObjectUpdate); clients make copies of
// them by cloning the prototype registered under the object's network type
// name. Any peer can ask for an object to go (DestroyObject): the host
// takes that only from the player owning the object.
//
// The session object hands this keeper the object messages and its send
// ticks (it is the session's NetworkObjectHandler); copies enter the layer of
// the received index in the level `currentLevel` gives.
class NetworkObjects : public NetworkObjectHandler
{
public:
    using LevelSource = std::function<Level*()>;

    // Attaches itself to the session object, which it must not outlive.
    NetworkObjects(ZemNet& network, LevelSource currentLevel);
    ~NetworkObjects() override;
    NetworkObjects(const NetworkObjects&) = delete;
    NetworkObjects& operator=(const NetworkObjects&) = delete;

    // Prototypes, by network type name (unique): the object takes the name.
    bool AddBaseNetObject(GameObject* object, const Core::String& name);
    GameObject* FindBaseNetObject(const Core::String& name) const;
    void ClearBaseNetObjects();
    // Whether some prototype is of that class (the class registry's name).
    bool HasPrototypeOfClass(const Core::String& className) const;
    const std::vector<Core::Pointer<GameObject>>& GetBaseNetObjects() const { return baseNetObjects; }

    // Host only: gives the object a new identity (the owner's id, the local
    // player's when none is given; the next object id) and sends its full
    // record to every peer. False on a client, outside a running session and
    // for an object already networked here.
    bool CreateNetworkObject(GameObject* object, uint32_t layerIndex, ZemPlayer* owner = nullptr);
    // Asks every peer (a client: the host) to remove the object. True on the
    // host, which also forgets the object; false on a client.
    bool DestroyNetworkObject(GameObject* object);
    // The list itself, in a running session only.
    bool AddNetworkObject(GameObject* object);
    bool RemoveNetworkObject(GameObject* object);
    // The first live object of that identity, or null.
    Core::Pointer<GameObject> FindNetworkObject(uint32_t ownerID, uint32_t objectID) const;
    // Erases every networked object from its layer and forgets them all.
    void RemoveNetworkObjects();
    // Removes the player's objects from their layers (on the host, from
    // every peer).
    void RemoveNetObjectsControlledBy(ZemPlayer* player);
    const std::vector<Core::Pointer<GameObject>>& GetNetworkObjects() const { return networkObjects; }

    // Host: the full record of every networked object, to one player.
    void SendPlayerState(ZemPlayer* player);
    // Client: asks the host for the state of its level's objects.
    void RequestHostState();

    // Object ids handed out by hosts in this process; the first is 1.
    static uint32_t nextObjectID;

    // The session's calls.
    void OnHostObjectMessage(NetPacketType type, const uint8_t* payload, uint32_t size) override;
    void OnClientObjectMessage(NetPacketType type, ZemPlayer* sender, const uint8_t* payload,
                               uint32_t size) override;
    void OnHostLevelIsCurrent() override;
    void OnSendTick() override;
    void OnSessionEnd() override;
    bool AddPrototype(Core::Object* object, const Core::String& name) override;
    void RemoveObjectsOf(ZemPlayer* player) override { RemoveNetObjectsControlledBy(player); }

private:
    // A local player in a running session (hosting, or joined).
    bool InSession() const;
    // Drops objects that left the world without being destroyed on the
    // peers (their level ended): they are neither synchronised nor sent.
    void ForgetDestroyed();
    // A copy from a full record: false when the stream cannot be read any
    // further (no prototype of that name, or a record cut short). A copy
    // whose layer does not exist is read and dropped.
    bool MakeCopy(NetworkFile& file);
    // Erases the copy a DestroyObject names (for a requester: only one of
    // its own objects); true when one went.
    bool EraseCopy(NetworkFile& file, ZemPlayer* requester);
    void ApplyUpdate(NetworkFile& file);

    ZemNet& network;
    LevelSource currentLevel;
    std::vector<Core::Pointer<GameObject>> networkObjects;
    std::vector<Core::Pointer<GameObject>> baseNetObjects;
    // Client: the local player whose state request is on its way (its answer
    // not yet taken); a later join has another local player.
    Core::Pointer<ZemPlayer> stateRequestedFor;
};
} // namespace Zemira
