#pragma once

// The networked-objects part of the session layer as the framework calls it:
// object identities, the component manager every object can hold, creating
// and destroying objects on every peer, the prototypes by type name and the
// state request a client sends after a level switch. The networked-objects
// issue fills it in (and moves the operations onto the session object); until
// then no object is ever networked, and every call answers as a peer outside
// a session.

#include <cstdint>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_String.h"
#include "network/Zemira_ZemNet.h"

namespace Zemira
{
class GameObject;

// A networked object's identity: the owning player's id and the object's id.
class NetObjectID : public Core::Object
{
public:
    NetObjectID(uint32_t owner, uint32_t object) : ownerID(owner), objectID(object) {}
    uint32_t GetOwnerID() const { return ownerID; }
    uint32_t GetObjectID() const { return objectID; }

private:
    uint32_t ownerID;
    uint32_t objectID;
};

// An empty holder of components; nothing in the system adds any.
class ZemComponentManager : public Core::Object
{
};

namespace NetworkedObjects
{
// Creates the object on every peer; false when that is not possible.
inline bool CreateNetworkObject(ZemNet&, GameObject*, uint32_t /*layerIndex*/, NetObjectID*)
{
    return false;
}
// Removes the object on every peer (host only); false when not done.
inline bool DestroyNetworkObject(ZemNet&, GameObject*)
{
    return false;
}
// The prototype registered under a network type name, or null.
inline GameObject* FindBaseNetObject(ZemNet&, const Core::String&)
{
    return nullptr;
}
inline void ClearBaseNetObjects(ZemNet&) {}
// A client asks the host for the state of the new level's objects.
inline void RequestHostState(ZemNet&) {}
} // namespace NetworkedObjects
} // namespace Zemira
