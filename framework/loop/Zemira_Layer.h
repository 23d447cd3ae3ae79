#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "collision/Collision_Handle.h"
#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"
#include "foundation/math/Math_Vector4D.h"
#include "framework/loop/Zemira_FiledObjects.h"
#include "framework/objects/Zemira_GameObject.h"
#include "render/scene/Engine_TransformationGroup.h"

namespace Zemira
{
// One plane of a level: it owns the game objects that live on it, draws them
// through one scene node and has a collision layer of its own in the
// collision engine (which owns that collision layer). Objects enter and leave
// through two queues that the layer applies at the start of its update, so
// adding and removing objects during a frame never disturbs the iteration.
//
// The by-name index is filled when an object is queued and emptied when its
// removal is queued, so a name lookup finds objects waiting to be added and
// does not find objects waiting to be removed. It files each object once,
// under the name the object bears, and holds no name that no object bears.
class Layer : public Core::Object
{
public:
    using ObjectList = std::vector<Core::Pointer<GameObject>>;

    // A layer at depth z with a new collision layer in the game's collision
    // engine.
    explicit Layer(float z);
    // The class registry's layer: depth 0, collision id 0, no collision
    // layer made (a load supplies it).
    Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    // Destroy (once), then the lists and the node go.
    ~Layer() override;

    void PushToLua(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zemira::Layer"; }
    uint32_t GetSize() const override { return sizeof(Layer); }

    // Called by Update between the queues and the objects.
    virtual void OnUpdate(float) {}
    // Once: detaches every object, those still waiting to be filed too (a
    // virtual call, so derived detach steps run), and deletes the static
    // shapes of its collision layer.
    virtual void Destroy();

    void SetName(const Core::String& value) { name = value; }
    const Core::String& GetName() const { return name; }
    float GetZOrder() const { return z; }
    void SetZOrder(float value);
    void SetScale(float x, float y);
    void SetRotation(float degrees);
    float GetRotation() const { return rotation; }
    void GetScale(float& x, float& y) const
    {
        x = scaleX;
        y = scaleY;
    }
    void SetIndex(uint32_t value) { index = value; }
    uint32_t GetIndex() const { return index; }
    uint8_t GetCollisionId() const { return collisionId; }
    bool IsDestroyed() const { return destroyed != 0; }
    const Core::Pointer<Engine::TransformationGroup>& GetNode() const { return node; }
    // Translation(0, 0, z) x RotationZ(rotation) x Scaling(scale x, scale y, 1).
    void UpdateMatrix();

    // Queues the object for adding, after moving its collision object to the
    // object's pose and restarting its motion there. Ignores null objects,
    // objects already in a layer and destroyed ones, and takes none once
    // destroyed itself. A networked object is first created on every peer.
    void AddGameObject(GameObject* object, bool networked = false, NetObjectID* id = nullptr);
    // Queues the removal of one of this layer's objects; a networked object
    // is removed by the session's host on every peer, and not at all on a
    // client.
    void RemoveGameObject(GameObject* object);
    // On a host: a clone of the network prototype of that type name, added
    // as networked. Null otherwise.
    GameObject* AddNetworkGameObject(const Core::String& typeName, NetObjectID* id);
    // The plain queue operations. An inserted object is filed under its
    // name, an erased one leaves the index.
    void InsertGameObject(GameObject* object);
    void EraseGameObject(GameObject* object);
    // Moves a filed object from the old name's entry to the end of the new
    // name's; an entry left empty goes. An object that is not filed (its
    // removal is queued) stays out of the index, and one filed under the new
    // name already keeps its place (a loaded index files an object before
    // its own record gives it its name).
    void RenameGameObject(GameObject* object, const Core::String& oldName, const Core::String& newName);
    // Takes back an add the layer has not applied yet (a script's, as a save
    // game is read): the object leaves the adds queue and the index and
    // names no layer. False when it does not wait in this layer's queue.
    bool WithdrawPendingAdd(GameObject* object);
    // An object of this layer that ended outside the layer's update (a save
    // record read into it said it had): it leaves the index, the scene group
    // and the id map at once, as its removal would take it out, but without
    // OnEnd (it has ended). The queues let go of it at their next pass; it
    // neither starts nor ends again.
    void LetGoOfEnded(GameObject* object);

    // Live objects in ascending id.
    void GetGameObjects(std::vector<GameObject*>& out) const;
    // Objects of that name in the order they were queued (pending ones too).
    void GetGameObjectsByName(const Core::String& objectName, std::vector<GameObject*>& out) const;
    // The index entry of a name, without copying; null when no object of
    // the layer bears the name.
    const FiledObjects* FindGameObjectsByName(std::string_view objectName) const;
    size_t GetGameObjectCount() const { return objectsById.size(); }
    size_t GetPendingAddCount() const { return pendingAdds.size(); }
    size_t GetPendingRemovalCount() const { return pendingRemovals.size(); }
    // The live object of that id, or null.
    GameObject* GetGameObject(uint32_t objectId) const;
    // Every list the layer holds objects in, for whoever checks a loaded layer.
    const std::map<uint32_t, Core::Pointer<GameObject>>& GetObjectsById() const { return objectsById; }
    const NameIndex& GetObjectsByName() const { return objectsByName; }
    const ObjectList& GetPendingAdds() const { return pendingAdds; }
    const ObjectList& GetPendingRemovals() const { return pendingRemovals; }

    // Per-frame passes, called by the level.
    void Update(float dt);
    void PostUpdate(float dt);
    void PrePhysicsUpdate(float dt);
    void UpdateTransforms();
    void EndGameObjects();

    // Collision. The grid values are kept for the layer's saved form.
    void SetCollisionProperties(const Math::Vector2D& origin, int32_t width, int32_t height,
                                int32_t cellSize);
    Collision2D::CollisionHandle AddStaticLineSegment(const Math::Point2D& start, const Math::Point2D& end,
                                                      uint8_t collisionZ, uint32_t userId);
    Collision2D::CollisionHandle AddStaticCircle(const Math::Point2D& center, float radius,
                                                 uint8_t collisionZ, uint32_t userId);
    // Fills the collision layer from a static collision text file, segments
    // first, in file order. A missing file adds nothing.
    void ReadInformation_StaticCollision(const char* path);
    // The display of the static shapes: on, a circle or line object in this
    // layer, in the collision-data colour, for every static circle and
    // segment not shown yet (shapes added since the last call included);
    // off, every display object is destroyed.
    void SetVisibleCollisionData(bool on);
    bool GetVisibleCollisionData() const { return collisionDataVisible != 0; }
    // Also recolours the display objects that exist.
    void SetCollisionDataColor(const Math::Vector4D& value);
    const Math::Vector4D& GetCollisionDataColor() const { return collisionDataColor; }
    // Kept for the saved form: nothing draws the broadphase partition.
    void SetLayerPartitionColor(const Math::Vector4D& value);
    const std::vector<Core::Pointer<GameObject>>& GetStaticCircleDisplay() const
    {
        return staticCircleDisplay;
    }
    const std::vector<Core::Pointer<GameObject>>& GetStaticLineDisplay() const { return staticLineDisplay; }

private:
    // Walks a pending queue by index: objects queued while it runs are
    // taken in the same walk.
    void ApplyPendingAdds();
    void ApplyPendingRemovals();
    // Out of the scene group and the id map: neither drawn nor updated.
    void TakeOut(GameObject& object);
    // Files the object at the end of the name's entry (taking it from where
    // it was filed before, if anywhere).
    void FileUnder(GameObject* object, const Core::String& objectName);
    // Takes the object out of the index, and the entry with it when that is
    // left empty. False when this layer does not file the object.
    bool Unfile(GameObject* object);
    // Takes the object out of the index of whichever layer files it.
    static void UnfileFromItsLayer(GameObject* object);
    bool Files(const GameObject* object) const { return object->GetNameFiling().layer == this; }
    // Lets go of the objects' places (the layer goes, or forgets them all).
    void ForgetFilings();
    // Once every object of a load is read: the layer files exactly what it
    // holds, each object once, under the name it bears (see Load).
    void FileWhatItHolds();

    Core::Pointer<Engine::TransformationGroup> node;
    ObjectList pendingAdds;
    ObjectList pendingRemovals;
    // Objects a loaded index named that the layer does not hold, let go of
    // at the next update (see FileWhatItHolds).
    ObjectList unfiledAfterLoad;
    std::map<uint32_t, Core::Pointer<GameObject>> objectsById;
    NameIndex objectsByName;
    Core::String name;
    float z = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
    uint32_t index = 0;
    uint8_t destroyed = 0;
    uint8_t collisionId = 0;
    // Counted, so that a display object that left the layer some other way
    // is never reached after it was freed.
    std::vector<Core::Pointer<GameObject>> staticLineDisplay;
    std::vector<Core::Pointer<GameObject>> staticCircleDisplay;
    std::vector<Core::Pointer<GameObject>> partitionDisplay;
    uint8_t collisionDataVisible = 0;
    uint8_t partitionVisible = 0;
    Math::Vector4D collisionDataColor;
    Math::Vector4D partitionColor;
    Math::Vector2D gridOrigin;
    int32_t gridWidth = 1;
    int32_t gridHeight = 1;
    int32_t gridCellSize = 1;
};
} // namespace Zemira
