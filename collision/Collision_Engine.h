#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "collision/Collision_Handle.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_ScriptHooks.h"
#include "foundation/math/Math_Point2D.h"

namespace Core
{
class File;
}

namespace Collision2D
{
class CollisionResults;
class DynamicObject;
class MainCollisionObject;

// The entry of the collision subsystem: an ordered list of layers, a
// collision handle for every object that enters one, and every per-object
// operation forwarded to the layer and slot a handle names.
//
// Every by-handle operation checks that the handle's layer exists, that its
// index names a kind with slots (not below 535, not in the reserved range,
// not a kind's base) and that the slot lies below the slot count and holds an
// object; otherwise it does nothing and returns false, 0 or null.
class CollisionEngine
{
public:
    // At most this many layers: the layer index is a byte in handles.
    static constexpr int32_t kMaxLayers = 256;

    CollisionEngine() = default;
    CollisionEngine(const CollisionEngine&) = delete;
    CollisionEngine& operator=(const CollisionEngine&) = delete;
    virtual ~CollisionEngine();

    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state)
    {
        Core::PushRecordToScript(state, this, "CollisionEngine", scriptLifetime);
    }

    // Appends a layer that takes the engine-wide layer counter as its index;
    // returns that index, or -1 when the engine already holds 256 layers.
    int32_t AddLayer();
    int32_t GetLayerCount() const { return static_cast<int32_t>(layers.size()); }
    // Null for an index that names no layer.
    CollisionLayer* GetLayer(int32_t layerIndex) const;

    // Rebuilds a layer's grid with the cell size raised to at least 50,
    // columns = width / cell + 1 and rows = height / cell + 1. False (the
    // grid unchanged) for an unknown layer, a negative width or height, or a
    // grid beyond the cell cap.
    bool SetLayerGrid(int32_t layerIndex, const Math::Point2D& origin, int32_t width, int32_t height,
                      int32_t cellSize);

    // The layer stores the object (and owns it) and returns its handle; 0,
    // with the object not stored, for an unknown layer or an object the
    // layer refuses.
    CollisionHandle AddCollision(MainCollisionObject* object, uint8_t layerIndex,
                                 const Math::Point2D& position);
    CollisionHandle CloneCollision(CollisionHandle handle, const Math::Point2D& position, void* owner);
    // A copy of an object of another engine, in this engine's layer of the
    // same index; 0 when either has no such layer or object.
    CollisionHandle CloneCollisionFrom(const CollisionEngine& source, CollisionHandle handle,
                                       const Math::Point2D& position, void* owner);
    bool RemoveCollision(CollisionHandle handle);
    // One frame of detection in every layer, in layer order.
    void Update(float frameTime);

    // Deletes every static circle and segment of the layer.
    bool ClearStaticShapes(int32_t layerIndex);

    // The results of the dynamic object a handle names; null otherwise.
    CollisionResults* GetCollisionData(CollisionHandle handle) const;
    // The object a handle names (its slot in its layer).
    MainCollisionObject* GetCollisionObject(CollisionHandle handle) const;
    // The object a collision result names: dynamic objects by slot, static
    // circles, static segments and tile maps by their engine-wide id, each
    // in the handle's layer.
    MainCollisionObject* GetCollisionObjectByResultHandle(CollisionHandle handle) const;

    // Dynamic object: position := point - its centre; tile map: the same.
    bool SetObjectPosition(CollisionHandle handle, const Math::Point2D& point);
    // Dynamic objects only.
    bool SetObjectOldPosition(CollisionHandle handle, const Math::Point2D& point);
    bool SetObjectOrientation(CollisionHandle handle, float degrees);
    bool SetObjectOldOrientation(CollisionHandle handle, float degrees);
    // Dynamic object or tile map: position + centre keeps its place.
    bool SetObjectCenter(CollisionHandle handle, const Math::Point2D& point);

    // Deletes every layer; the layer counter restarts at 0 and the id
    // counters at 1.
    void Clear();

    // Whether every layer's own number (the one the handles of its objects
    // carry) is its place in the list, where the by-handle operations look
    // it up: so it is for layers the engine added since it was cleared, not
    // for a world read after layers already present, nor for one whose
    // records came damaged.
    bool LayersStandAtTheirNumbers() const;

    // Every layer's slots (see CollisionLayer::SlotOrder), in layer order.
    std::vector<CollisionLayer::SlotOrder> GetSlotOrder() const;
    // The dynamic objects added since `before` was taken that are still
    // there, by handle, layer by layer.
    std::vector<CollisionHandle>
    GetAddedDynamicObjects(const std::vector<CollisionLayer::SlotOrder>& before) const;
    // Those objects, given in the order they were made, take the slots they
    // would have taken had none but them been added, and every layer's slots
    // are left as CollisionLayer::KeepSlotOrder leaves them (see
    // CollisionLayer::ReseatDynamicObjects); gives their handles now, in the
    // same order (0 for a handle that names no dynamic object added since).
    std::vector<CollisionHandle>
    ReseatAddedDynamicObjects(const std::vector<CollisionLayer::SlotOrder>& before,
                              const std::vector<CollisionHandle>& added);

    // The collision world: the layer count, then every layer's record.
    void Write(Core::File& file) const;
    // The same world as if the dynamic objects `leaveOut` names had been
    // removed (see CollisionLayer::Write); the objects stay.
    void Write(Core::File& file, const std::function<bool(const DynamicObject&)>& leaveOut) const;
    // Reads a collision world and appends its layers to those present. A
    // record that fails any check of the layer reader, holds more layers
    // than the engine can take, or would make more than a few entries per
    // byte of the stream clears the engine (its layers and counters; the
    // maximum interpolation value stays as it was) and gives false, with
    // the file failed.
    bool Read(Core::File& file);

private:
    // The layer, kind and slot a handle names, or null.
    MainCollisionObject* Resolve(CollisionHandle handle, int32_t& kind) const;

    std::vector<CollisionLayer*> layers;
    Core::ScriptLifetime scriptLifetime{"collision engine"};
};
} // namespace Collision2D
