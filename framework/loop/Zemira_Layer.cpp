#include "framework/loop/Zemira_Layer.h"

#include <algorithm>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_Layer.h"
#include "foundation/math/Math_Matrix4.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/network/Zemira_NetworkObjects.h"
#include "framework/objects/Zemira_EngineAccess.h"
#include "framework/objects/Zemira_StaticCollisionText.h"

namespace Zemira
{
Layer::Layer(float depth) : node(new (__FILE__, __LINE__) Engine::TransformationGroup()), z(depth)
{
    if (Collision2D::CollisionEngine* collision = CurrentCollisionEngine())
        collisionId = static_cast<uint8_t>(collision->AddLayer());
    UpdateMatrix();
}

Layer::Layer() : node(new (__FILE__, __LINE__) Engine::TransformationGroup())
{
    UpdateMatrix();
}

Layer::~Layer()
{
    Destroy();
    // The objects may outlive the layer; none may keep a place in its index.
    ForgetFilings();
}

void Layer::PushToLua(lua_State* state)
{
    PushToScriptAs(state, "Layer");
}

void Layer::SetZOrder(float value)
{
    z = value;
    UpdateMatrix();
}

void Layer::SetScale(float x, float y)
{
    scaleX = x;
    scaleY = y;
    UpdateMatrix();
}

void Layer::SetRotation(float degrees)
{
    rotation = degrees;
    UpdateMatrix();
}

void Layer::UpdateMatrix()
{
    node->SetTransformation(Math::Matrix4::Translation(0.0f, 0.0f, z) * Math::Matrix4::RotationZ(rotation) *
                            Math::Matrix4::Scaling(scaleX, scaleY, 1.0f));
}

void Layer::InsertGameObject(GameObject* object)
{
    object->SetLayer(this);
    pendingAdds.push_back(object);
    FileUnder(object, object->GetName());
}

void Layer::EraseGameObject(GameObject* object)
{
    pendingRemovals.push_back(object);
    // From whichever layer files it: a save record read into a live object
    // may have moved it to another layer than the one that filed it.
    UnfileFromItsLayer(object);
}

void Layer::FileUnder(GameObject* object, const Core::String& objectName)
{
    // Held: the index may be all that keeps the object.
    const Core::Pointer<GameObject> held = object;
    // An object is filed in one layer, once.
    UnfileFromItsLayer(object);
    auto [at, made] = objectsByName.try_emplace(objectName);
    FiledObjects& entry = at->second;
    if (made)
        entry.self = at;
    object->GetNameFiling() = NameFiling{this, &entry, entry.slots.size()};
    entry.slots.push_back(held);
    ++entry.count;
}

void Layer::UnfileFromItsLayer(GameObject* object)
{
    if (Layer* filing = object->GetNameFiling().layer)
        filing->Unfile(object);
}

bool Layer::Unfile(GameObject* object)
{
    NameFiling& filing = object->GetNameFiling();
    if (filing.layer != this)
        return false;
    FiledObjects& entry = *filing.entry;
    const size_t slot = filing.slot;
    filing = NameFiling{};
    --entry.count;
    // A name no object bears any more goes: a game that gives its objects
    // ever new names ("bullet 1234") would grow the index, and every save,
    // without end.
    if (entry.count == 0)
    {
        objectsByName.erase(entry.self);
        return true;
    }
    entry.slots[slot] = nullptr;
    if (slot == entry.first)
    {
        while (!entry.slots[entry.first])
            ++entry.first;
    }
    // Closed up once half the places are cleared, so a walk of the entry
    // costs what it holds.
    if (entry.slots.size() >= 2 * entry.count + 8)
    {
        size_t kept = 0;
        for (size_t i = entry.first; i < entry.slots.size(); ++i)
        {
            if (!entry.slots[i])
                continue;
            entry.slots[i]->GetNameFiling().slot = kept;
            if (kept != i)
                entry.slots[kept].Swap(entry.slots[i]);
            ++kept;
        }
        entry.slots.resize(kept);
        entry.first = 0;
    }
    return true;
}

void Layer::ForgetFilings()
{
    for (const auto& [objectName, entry] : objectsByName)
    {
        for (const Core::Pointer<GameObject>& object : entry)
            object->GetNameFiling() = NameFiling{};
    }
    objectsByName.clear();
}

void Layer::RenameGameObject(GameObject* object, const Core::String&, const Core::String& newName)
{
    // An object whose removal is queued has left the index already; renaming
    // it must not file it again, or lookups would find it after it is gone.
    if (!Files(object))
        return;
    // Filed under the name before bearing it: moving it would change which
    // object of the name is found first.
    if (object->GetNameFiling().entry->self->first == newName)
        return;
    FileUnder(object, newName);
}

void Layer::LetGoOfEnded(GameObject* object)
{
    const Core::Pointer<GameObject> held = object;
    UnfileFromItsLayer(object);
    TakeOut(*object);
}

void Layer::AddGameObject(GameObject* object, bool networked, NetObjectID* id)
{
    // A destroyed layer would never file the object, and the object would
    // keep naming the layer after its level has freed it. Nor may an object
    // join that names the collision object or body it had in a level that
    // has ended: those numbers name other objects' parts in this one.
    if (!object || object->GetLayer() || object->IsDestroyed() || destroyed ||
        object->NamesPartsOfEnginesGone())
        return;
    const Collision2D::CollisionHandle handle = object->GetCollisionId();
    if (Collision2D::CollisionEngine* collision = object->GetOwnCollisionEngine())
    {
        collision->SetObjectPosition(handle, object->GetPosition());
        collision->SetObjectOrientation(handle, object->GetRotationAngle());
        // The first collision step starts where the object now stands.
        uint32_t handleIndex = 0;
        uint8_t handleLayer = 0, handleZ = 0;
        Collision2D::DecodeCollisionHandle(handle, handleIndex, handleLayer, handleZ);
        Collision2D::CollisionLayer* own = collision->GetLayer(collisionId);
        if (handleIndex > Collision2D::kDynamicObjectBase && own)
        {
            const int32_t slot = static_cast<int32_t>(handleIndex - Collision2D::kDynamicObjectBase);
            if (Collision2D::DynamicObject* dynamic = own->GetDynamicObject(slot))
                dynamic->ResetMotion();
        }
    }
    if (networked)
    {
        // The identity names the owner; its object id is the host's to give.
        ZemNet* network = CurrentNetwork();
        NetworkObjects* objects = CurrentNetworkObjects();
        ZemPlayer* owner = network && id ? network->FindPlayerByID(id->GetOwnerID()) : nullptr;
        if (!objects || !objects->CreateNetworkObject(object, index, owner))
            return;
    }
    InsertGameObject(object);
    if (Game* game = Game::GetInstance())
        game->NoteAddedWhileReading(this, object);
}

bool Layer::WithdrawPendingAdd(GameObject* object)
{
    const auto queued = std::find(pendingAdds.rbegin(), pendingAdds.rend(), object);
    if (queued == pendingAdds.rend())
        return false;
    // Held: the queue may be all that keeps the object.
    const Core::Pointer<GameObject> held = object;
    pendingAdds.erase(std::next(queued).base());
    Unfile(object);
    object->SetLayer(nullptr);
    return true;
}

void Layer::RemoveGameObject(GameObject* object)
{
    if (!object || object->GetLayer() != this || object->IsDestroyed())
        return;
    if (object->IsNetworkObject())
    {
        ZemNet* network = CurrentNetwork();
        NetworkObjects* objects = CurrentNetworkObjects();
        if (!network || !network->IsHost() || !objects || !objects->DestroyNetworkObject(object))
            return;
    }
    EraseGameObject(object);
}

GameObject* Layer::AddNetworkGameObject(const Core::String& typeName, NetObjectID* id)
{
    ZemNet* network = CurrentNetwork();
    NetworkObjects* objects = CurrentNetworkObjects();
    if (!network || !objects || !network->IsConnected() || !network->IsHost())
        return nullptr;
    GameObject* prototype = objects->FindBaseNetObject(typeName);
    if (!prototype)
        return nullptr;
    Core::Pointer<GameObject> clone = static_cast<GameObject*>(prototype->Clone());
    clone->SetNetworkTypeName(prototype->GetNetworkTypeName());
    AddGameObject(clone.Get(), true, id);
    return clone.Get();
}

void Layer::GetGameObjects(std::vector<GameObject*>& out) const
{
    for (const auto& [objectId, object] : objectsById)
        out.push_back(object.Get());
}

void Layer::GetGameObjectsByName(const Core::String& objectName, std::vector<GameObject*>& out) const
{
    if (const FiledObjects* list = FindGameObjectsByName(objectName))
    {
        for (const Core::Pointer<GameObject>& object : *list)
            out.push_back(object.Get());
    }
}

const FiledObjects* Layer::FindGameObjectsByName(std::string_view objectName) const
{
    auto entry = objectsByName.find(objectName);
    return entry == objectsByName.end() ? nullptr : &entry->second;
}

GameObject* Layer::GetGameObject(uint32_t objectId) const
{
    auto entry = objectsById.find(objectId);
    return entry == objectsById.end() ? nullptr : entry->second.Get();
}

void Layer::ApplyPendingAdds()
{
    for (size_t i = 0; i < pendingAdds.size(); ++i)
    {
        // A copy: an OnStart may queue more objects and move the queue.
        Core::Pointer<GameObject> object = pendingAdds[i];
        // One that ended while it waited (an OnEnd added and destroyed it,
        // or a record read into it said it had ended) never starts.
        if (object->HasLeftTheWorld())
            continue;
        node->AddChild(object->GetSceneNode());
        objectsById[object->GetID()] = object;
        object->OnStart();
    }
    pendingAdds.clear();
}

void Layer::ApplyPendingRemovals()
{
    // In queue order, those the hooks queue included: each object leaves the
    // scene group and the id map, then ends and detaches. The scene group
    // closes up its list once, after the last (see Group::DropChild): a
    // search and shift of the children per removal would cost the square of
    // the layer's size, however the removals were queued.
    for (size_t i = 0; i < pendingRemovals.size(); ++i)
    {
        // A copy: a hook may queue more removals and move the queue.
        Core::Pointer<GameObject> object = pendingRemovals[i];
        TakeOut(*object);
        // Once: an object queued twice, or that ended some other way, is not
        // ended again (an OnEnd counting a score would count it twice).
        if (object->IsDetached())
            continue;
        object->OnEnd();
        object->Detach();
    }
    // Before the objects go: their nodes then go with them, not here.
    node->CloseUpDropped();
    pendingRemovals.clear();
}

void Layer::TakeOut(GameObject& object)
{
    node->DropChild(*object.GetSceneNode());
    auto entry = objectsById.find(object.GetID());
    if (entry != objectsById.end() && entry->second == &object)
        objectsById.erase(entry);
}

void Layer::Update(float dt)
{
    unfiledAfterLoad.clear();
    ApplyPendingAdds();
    ApplyPendingRemovals();
    OnUpdate(dt);
    for (const auto& [objectId, object] : objectsById)
        object->UpdateInternal(dt);
}

void Layer::PostUpdate(float dt)
{
    for (const auto& [objectId, object] : objectsById)
    {
        if (!object->IsRemoteCopy())
            object->PostUpdate(dt);
    }
}

void Layer::PrePhysicsUpdate(float dt)
{
    for (const auto& [objectId, object] : objectsById)
    {
        if (!object->IsRemoteCopy())
            object->PrePhysicsUpdate(dt);
    }
}

void Layer::UpdateTransforms()
{
    for (const auto& [objectId, object] : objectsById)
        object->UpdateTransform();
}

void Layer::EndGameObjects()
{
    for (const auto& [objectId, object] : objectsById)
        object->OnEnd();
}

void Layer::Destroy()
{
    if (destroyed)
        return;
    for (const auto& [objectId, object] : objectsById)
        object->Detach();
    // Objects still waiting to be filed name this layer too, and a script
    // may keep one after the layer is freed: they leave with it (never
    // started, they are not ended either).
    for (size_t i = 0; i < pendingAdds.size(); ++i)
    {
        Core::Pointer<GameObject> object = pendingAdds[i];
        object->Detach();
    }
    if (Collision2D::CollisionEngine* collision = CurrentCollisionEngine())
        collision->ClearStaticShapes(collisionId);
    destroyed = 1;
}

void Layer::SetCollisionProperties(const Math::Vector2D& origin, int32_t width, int32_t height,
                                   int32_t cellSize)
{
    if (Collision2D::CollisionEngine* collision = CurrentCollisionEngine())
        collision->SetLayerGrid(collisionId, Math::Point2D(origin.x, origin.y), width, height, cellSize);
    gridOrigin = origin;
    gridWidth = width;
    gridHeight = height;
    gridCellSize = cellSize;
}

Collision2D::CollisionHandle Layer::AddStaticLineSegment(const Math::Point2D& start, const Math::Point2D& end,
                                                         uint8_t collisionZ, uint32_t userId)
{
    Collision2D::CollisionEngine* collision = CurrentCollisionEngine();
    return collision ? AddStaticLineSegmentTo(*collision, collisionId, start, end, collisionZ, userId) : 0;
}

Collision2D::CollisionHandle Layer::AddStaticCircle(const Math::Point2D& center, float radius,
                                                    uint8_t collisionZ, uint32_t userId)
{
    Collision2D::CollisionEngine* collision = CurrentCollisionEngine();
    return collision ? AddStaticCircleTo(*collision, collisionId, center, radius, collisionZ, userId) : 0;
}

void Layer::ReadInformation_StaticCollision(const char* path)
{
    StaticCollisionText text;
    if (!ReadStaticCollisionText(path, text))
        return;
    for (const StaticSegmentRecord& segment : text.segments)
        AddStaticLineSegment(segment.start, segment.end, segment.z, segment.userId);
    for (const StaticCircleRecord& circle : text.circles)
        AddStaticCircle(circle.center, circle.radius, circle.z, circle.userId);
}
} // namespace Zemira
