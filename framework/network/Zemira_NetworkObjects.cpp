/*
 * Keeps the list of objects shared in a network session and the prototypes they are copied from.
 * The host gives each object an id, announces it reliably, sends its changing state on every send
 * tick and decides on removals. A client asks for the full state first, builds copies from its
 * prototypes, and from then on applies single creations and updates. Both sides match objects by
 * the pair of owner id and object id, so prototypes must be registered under the same names on
 * both.
 */
#include "framework/network/Zemira_NetworkObjects.h"

#include <algorithm>

#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/network/Zemira_NetworkFile.h"

namespace Zemira
{
// Raised before use, so the first object gets 1. It is shared by all instances and not reset when
// a session ends, so ids are not handed out again in the next one.
uint32_t NetworkObjects::nextObjectID = 0;

namespace
{
// The object's records are written and read with its network stream set,
// so that what its script adds rides in the same record.
template <class Operation> void WithStream(GameObject& object, NetworkFile& file, Operation operation)
{
    // The stream is usually a local of the caller, so the object must let go of it before the
    // caller returns.
    object.SetNetworkFile(&file);
    operation();
    object.SetNetworkFile(nullptr);
}

// MakeCopy reads these parts in this same order; change both together.
void WriteFullRecord(GameObject& object, uint32_t layerIndex, NetworkFile& file)
{
    file.WriteUInt32(layerIndex);
    NetworkFile::WriteString(file, object.GetNetworkTypeName());
    WithStream(object, file, [&] { object.NetworkSave(file); });
}

bool Send(ZemNet& network, NetPacketType type, const NetworkFile& file, bool reliable)
{
    return network.Send(static_cast<uint32_t>(type), file.GetData(), file.GetSize(), nullptr, reliable);
}
} // namespace

NetworkObjects::NetworkObjects(ZemNet& network, LevelSource currentLevel)
    : network(network), currentLevel(std::move(currentLevel))
{
    network.SetObjectHandler(this);
}

NetworkObjects::~NetworkObjects()
{
    // Another keeper may have registered itself since; its registration must stay.
    if (network.GetObjectHandler() == this)
        network.SetObjectHandler(nullptr);
}

bool NetworkObjects::InSession() const
{
    return network.IsConnected();
}

bool NetworkObjects::AddBaseNetObject(GameObject* object, const Core::String& name)
{
    // Names are unique among the prototypes, because a creation message names its prototype by
    // this text alone. A taken name leaves the object unchanged.
    if (!object || FindBaseNetObject(name))
        return false;
    object->SetNetworkTypeName(name);
    baseNetObjects.emplace_back(object);
    return true;
}

bool NetworkObjects::AddPrototype(Core::Object* object, const Core::String& name)
{
    return AddBaseNetObject(dynamic_cast<GameObject*>(object), name);
}

GameObject* NetworkObjects::FindBaseNetObject(const Core::String& name) const
{
    for (const auto& prototype : baseNetObjects)
        if (prototype->GetNetworkTypeName() == name)
            return prototype.Get();
    return nullptr;
}

void NetworkObjects::ClearBaseNetObjects()
{
    baseNetObjects.clear();
}

bool NetworkObjects::HasPrototypeOfClass(const Core::String& className) const
{
    // Compares class names, not the type names FindBaseNetObject uses: several prototypes may
    // share one class.
    return std::any_of(baseNetObjects.begin(), baseNetObjects.end(),
                       [&](const auto& prototype) { return className == prototype->GetClassName(); });
}

bool NetworkObjects::CreateNetworkObject(GameObject* object, uint32_t layerIndex, ZemPlayer* owner)
{
    // Only the host makes networked objects.
    if (!object || !InSession() || !network.IsHost())
        return false;
    // An object already followed keeps its id and is not announced twice.
    if (std::find(networkObjects.begin(), networkObjects.end(), object) != networkObjects.end())
        return false;
    const uint32_t ownerId = owner ? owner->GetID() : network.GetLocalPlayer()->GetID();
    // Without an owner the object belongs to the host's own player. The id is set before the
    // record is written, since MakeCopy gives a copy no id itself.
    object->SetNetworkId(new (__FILE__, __LINE__) NetObjectID(ownerId, ++nextObjectID));
    NetworkFile file;
    WriteFullRecord(*object, layerIndex, file);
    Send(network, NetPacketType::CreateObject, file, true);
    networkObjects.emplace_back(object);
    return true;
}

bool NetworkObjects::DestroyNetworkObject(GameObject* object)
{
    if (!object || !InSession() || !object->GetNetworkId())
        return false;
    NetworkFile file;
    file.WriteUInt32(object->GetNetworkId()->GetOwnerID());
    file.WriteUInt32(object->GetNetworkId()->GetObjectID());
    // From a client this goes to the host, which decides.
    Send(network, NetPacketType::DestroyObject, file, true);
    // On a client false means only that nothing was removed here; the request has still been sent.
    // The object goes when the host's own message comes back.
    if (!network.IsHost())
        return false;
    RemoveNetworkObject(object);
    return true;
}

bool NetworkObjects::AddNetworkObject(GameObject* object)
{
    if (!object || !InSession())
        return false;
    networkObjects.emplace_back(object);
    return true;
}

bool NetworkObjects::RemoveNetworkObject(GameObject* object)
{
    if (!InSession())
        return false;
    // True is returned even if the object was not in the list; false means there is no session.
    std::erase(networkObjects, object);
    return true;
}

Core::Pointer<GameObject> NetworkObjects::FindNetworkObject(uint32_t ownerID, uint32_t objectID) const
{
    for (const auto& object : networkObjects)
    {
        const NetObjectID* identity = object->GetNetworkId().Get();
        // Destroyed objects may still be in the list until ForgetDestroyed runs, so they are
        // passed over here.
        if (!object->IsDestroyed() && identity && identity->GetOwnerID() == ownerID &&
            identity->GetObjectID() == objectID)
            return object;
    }
    return nullptr;
}

void NetworkObjects::RemoveNetworkObjects()
{
    std::vector<Core::Pointer<GameObject>> objects;
    // The list is emptied before any layer is touched, so nothing that happens during the erasing
    // can change the vector being walked, and the local pointers keep the objects alive meanwhile.
    objects.swap(networkObjects);
    for (const auto& object : objects)
        if (Layer* layer = object->GetLayer())
            layer->EraseGameObject(object.Get());
}

void NetworkObjects::RemoveNetObjectsControlledBy(ZemPlayer* player)
{
    if (!player)
        return;
    // A copy: removing an object on the host takes it out of the list.
    const std::vector<Core::Pointer<GameObject>> objects = networkObjects;
    for (const auto& object : objects)
    {
        const NetObjectID* identity = object->GetNetworkId().Get();
        if (identity && identity->GetOwnerID() == player->GetID())
            if (Layer* layer = object->GetLayer())
                layer->RemoveGameObject(object.Get());
    }
}

void NetworkObjects::ForgetDestroyed()
{
    std::erase_if(networkObjects, [](const auto& object) { return object->IsDestroyed(); });
}

void NetworkObjects::SendPlayerState(ZemPlayer* player)
{
    if (!player || !InSession() || !network.IsHost())
        return;
    ForgetDestroyed();
    // Objects not (or no longer) in a layer are not in the level.
    std::vector<GameObject*> sent;
    for (const auto& object : networkObjects)
        if (object->GetLayer())
            sent.push_back(object.Get());
    // Sent even when there is nothing to send: the client is ready after it.
    NetworkFile file;
    // The count must equal the records that follow, which is why the objects are gathered first.
    // With five followed objects, two of them in no layer, it is 3.
    file.WriteUInt32(static_cast<uint32_t>(sent.size()));
    for (GameObject* object : sent)
        WriteFullRecord(*object, object->GetLayer()->GetIndex(), file);
    network.SendToPlayer(static_cast<uint32_t>(NetPacketType::PlayerState), file.GetData(), file.GetSize(),
                         player, true);
}

void NetworkObjects::RequestHostState()
{
    ZemPlayer* local = network.GetLocalPlayer();
    if (!InSession() || network.IsHost() || !local)
        return;
    NetworkFile file;
    file.WriteUInt32(local->GetID());
    Send(network, NetPacketType::StateRequest, file, true);
    // Remembered so that OnHostLevelIsCurrent does not ask again while the answer is on its way.
    // The arriving state or the end of the session clears it.
    stateRequestedFor = local;
}

void NetworkObjects::OnHostLevelIsCurrent()
{
    // A client that joined while already on the host's level has no switch
    // to ask after, yet takes no object before its first state: it asks once.
    ZemPlayer* local = network.GetLocalPlayer();
    if (local && !local->IsReady() && stateRequestedFor.Get() != local)
        RequestHostState();
}

void NetworkObjects::OnSendTick()
{
    if (!InSession() || !network.IsHost())
        return;
    ForgetDestroyed();
    // A copy, so that the list may change while an object writes its record.
    const std::vector<Core::Pointer<GameObject>> objects = networkObjects;
    for (const auto& object : objects)
    {
        // One message per object: three objects make three messages, each with the count 3, then
        // one object's ids and state. They go unreliably, as the next tick sends the state anew.
        NetworkFile file;
        file.WriteUInt32(static_cast<uint32_t>(objects.size()));
        file.WriteUInt32(object->GetNetworkId()->GetOwnerID());
        file.WriteUInt32(object->GetNetworkId()->GetObjectID());
        WithStream(*object, file, [&] { object->NetworkSyncSend(file); });
        Send(network, NetPacketType::ObjectUpdate, file, false);
    }
}

void NetworkObjects::OnSessionEnd()
{
    networkObjects.clear();
    // Prototypes go too and must be registered again for the next session.
    baseNetObjects.clear();
    stateRequestedFor = nullptr;
}

void NetworkObjects::OnHostObjectMessage(NetPacketType type, const uint8_t* payload, uint32_t size)
{
    ZemPlayer* local = network.GetLocalPlayer();
    if (!local || network.IsHost())
        return;
    NetworkFile file(payload, size, this);
    switch (type)
    {
    case NetPacketType::CreateObject:
        // Until the first full state, a client takes no single objects.
        if (local->IsReady())
            MakeCopy(file);
        return;
    case NetPacketType::DestroyObject:
        // No requester is passed, because the host's word needs no check of ownership.
        EraseCopy(file, nullptr);
        return;
    case NetPacketType::ObjectUpdate:
        if (local->IsReady())
            ApplyUpdate(file);
        return;
    case NetPacketType::PlayerState:
    {
        const uint32_t count = file.ReadUInt32();
        if (file.HasFailed())
            return;
        // The previous copies stay where they are, but are no longer followed.
        networkObjects.clear();
        // A record that cannot be read ends the message: its state cannot be
        // skipped. What was made before stays.
        for (uint32_t i = 0; i < count && MakeCopy(file); ++i)
        {
        }
        // Set for a count of 0 as well: an empty state is still a first state, and single
        // creations and updates are taken from here on.
        local->SetReady(true);
        stateRequestedFor = nullptr;
        return;
    }
    default:
        return;
    }
}

void NetworkObjects::OnClientObjectMessage(NetPacketType type, ZemPlayer* sender, const uint8_t* payload,
                                           uint32_t size)
{
    if (!sender || !InSession() || !network.IsHost())
        return;
    if (type == NetPacketType::StateRequest)
    {
        // The answer goes to the sender of the message; the id in its payload is not read.
        SendPlayerState(sender);
        return;
    }
    if (type != NetPacketType::DestroyObject)
        return;
    NetworkFile file(payload, size, this);
    // Passed on to the clients unchanged, but only after the host has removed the object itself.
    if (EraseCopy(file, sender))
        network.Send(static_cast<uint32_t>(NetPacketType::DestroyObject), payload, size, nullptr, true);
}

// The result tells whether the record was read to its end, so that a next one can follow, not
// whether a copy was placed.
bool NetworkObjects::MakeCopy(NetworkFile& file)
{
    const uint32_t layerIndex = file.ReadUInt32();
    Core::String typeName;
    NetworkFile::ReadString(file, typeName);
    if (file.HasFailed())
        return false;
    GameObject* prototype = FindBaseNetObject(typeName);
    if (!prototype)
        return false;
    Core::Pointer<GameObject> copy = dynamic_cast<GameObject*>(prototype->Clone());
    if (!copy)
        return false;
    WithStream(*copy, file, [&] { copy->NetworkLoad(file); });
    if (file.HasFailed())
        return false;
    copy->SetNetworkTypeName(prototype->GetNetworkTypeName());
    Level* level = currentLevel ? currentLevel() : nullptr;
    Layer* layer = level ? level->GetLayer(layerIndex) : nullptr;
    // The record is already read, so a missing level or layer only drops this copy and the records
    // after it can still be read.
    if (!layer)
        return true;
    layer->InsertGameObject(copy.Get());
    AddNetworkObject(copy.Get());
    return true;
}

bool NetworkObjects::EraseCopy(NetworkFile& file, ZemPlayer* requester)
{
    const uint32_t ownerId = file.ReadUInt32();
    const uint32_t objectId = file.ReadUInt32();
    if (file.HasFailed())
        return false;
    // A player may have only its own objects removed.
    if (requester && requester->GetID() != ownerId)
        return false;
    // A counted pointer, so the object outlives its removal from the layer and is still valid for
    // the list.
    Core::Pointer<GameObject> object = FindNetworkObject(ownerId, objectId);
    if (!object)
        return false;
    if (Layer* layer = object->GetLayer())
        layer->EraseGameObject(object.Get());
    RemoveNetworkObject(object.Get());
    return true;
}

void NetworkObjects::ApplyUpdate(NetworkFile& file)
{
    // Read all the same, to bring the stream to the ids behind it.
    file.ReadUInt32(); // the host's object count: not needed here
    const uint32_t ownerId = file.ReadUInt32();
    const uint32_t objectId = file.ReadUInt32();
    if (file.HasFailed())
        return;
    // An update for an unknown object is dropped; it may have overtaken the creation or come after
    // the removal.
    if (Core::Pointer<GameObject> object = FindNetworkObject(ownerId, objectId))
        WithStream(*object, file, [&] { object->NetworkSyncReceive(file); });
}
} // namespace Zemira
