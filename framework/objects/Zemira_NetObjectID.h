#pragma once

#include <cstdint>

#include "foundation/core/Core_Object.h"

namespace Zemira
{
// A networked object's identity: the id of the player owning it and the
// object's id, handed out by the host that made it.
class NetObjectID : public Core::Object
{
public:
    NetObjectID(uint32_t owner, uint32_t object) : ownerID(owner), objectID(object) {}
    uint32_t GetOwnerID() const { return ownerID; }
    uint32_t GetObjectID() const { return objectID; }
    bool operator==(const NetObjectID& other) const
    {
        return ownerID == other.ownerID && objectID == other.objectID;
    }

private:
    uint32_t ownerID;
    uint32_t objectID;
};
} // namespace Zemira
