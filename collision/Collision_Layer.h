#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "collision/Collision_Grid.h"
#include "collision/Collision_Handle.h"
#include "collision/Collision_RecordLimits.h"
#include "collision/Collision_ScriptHooks.h"
#include "collision/Collision_Utilities.h"
#include "foundation/core/Core_Base.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"

namespace Core
{
class File;
}

namespace Collision2D
{
class MainCollisionObject;
class DynamicObject;
class StaticCollisionCircle;
class StaticCollisionLineSegment;
class TileMap;

// One array of slots of one kind. Slot 0 is never used; the slot count is
// the next slot to append; the capacity grows by a fixed step when the count
// reaches it. Emptied slots are remembered oldest first.
template <class T> struct CollisionSlots
{
    std::vector<T*> slots;
    int32_t count = 1;
    int32_t capacity;
    int32_t growth;
    std::vector<int32_t> freeSlots;

    explicit CollisionSlots(int32_t initialCapacity)
        : slots(static_cast<size_t>(initialCapacity), nullptr), capacity(initialCapacity),
          growth(initialCapacity)
    {
    }

    // The object in a slot, or null for slot 0, an empty slot or one out of range.
    T* Get(int32_t slot) const
    {
        return slot >= 1 && slot < count ? slots[static_cast<size_t>(slot)] : nullptr;
    }
};

// One layer's collision objects (dynamic objects, static circles, static
// line segments and tile maps, each kind in its own slot array) with its
// broadphase grid. Objects of different layers never meet.
class CollisionLayer : public Core::Base
{
public:
    // A layer with the given index and the default grid: origin (0, 0),
    // width 640, height 480, 4 rows, 6 columns, cell size 100.
    explicit CollisionLayer(uint8_t index);
    CollisionLayer(const CollisionLayer&) = delete;
    CollisionLayer& operator=(const CollisionLayer&) = delete;
    virtual ~CollisionLayer();

    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state)
    {
        Core::PushRecordToScript(state, this, "CollisionLayer", scriptLifetime);
    }
    Core::ScriptLifetime& GetScriptLifetime() { return scriptLifetime; }

    // Stores the object by its kind and returns its handle; the layer owns it
    // from then on. 0, with the object not stored (the caller keeps it),
    // for a reserved or unknown kind, a null object, a static shape or tile
    // map whose id is outside its kind's range or already in the layer, and
    // when the slot would run into the next kind's index range.
    CollisionHandle AddCollision(MainCollisionObject* object, const Math::Point2D& position);
    // Stores a copy of the object a handle index names (a fresh id for static
    // shapes and tile maps); 0 when the index names nothing or the copy
    // cannot be stored.
    CollisionHandle CloneCollision(uint32_t index, const Math::Point2D& position, void* owner);
    // The same for an object of another layer (of another engine, whose
    // objects go into this one).
    CollisionHandle CloneCollision(const CollisionLayer& from, uint32_t index, const Math::Point2D& position,
                                   void* owner);

    // Delete the object and empty its slot; false for an empty slot.
    bool RemoveDynamicObject(int32_t slot);
    bool RemoveStaticCircle(int32_t slot);
    bool RemoveStaticLineSegment(int32_t slot);
    bool RemoveTileMap(int32_t slot);
    // Delete every static circle (segment) and leave the layer without any:
    // slot count 1, no free slots, no cell listing one.
    void ClearStaticCircles();
    void ClearStaticLineSegments();

    // Rebuilds the grid empty; false (grid unchanged) for a grid the grid
    // refuses.
    bool SetGrid(const Math::Point2D& origin, int32_t width, int32_t height, int32_t rows, int32_t columns,
                 int32_t cellSize);

    // One frame of detection: refresh every dynamic object, animate the
    // tile maps, fill the grid, gather candidate pairs, run each pair's
    // test, test objects against the static shapes of the cells they cover
    // and against the tile maps they overlap, and end every step. Only
    // objects with a current frame take part after the refresh.
    void Update(float frameTime);

    // The layer record: the four free-slot lists, each kind's capacity, slot
    // count and one record per occupied slot, the engine's layer counter,
    // the layer's index, bounds and offset, and the grid.
    void Write(Core::File& file) const;
    // The same record as if the dynamic objects `leaveOut` names had been
    // removed, their slots to be taken again first: they come first in the
    // free list, in ascending order (the objects stay in the layer).
    void Write(Core::File& file, const std::function<bool(const DynamicObject&)>& leaveOut) const;

    // Each kind's slot count, capacity and free slots in order.
    struct SlotOrder
    {
        struct Kind
        {
            int32_t count = 1;
            int32_t capacity = 0;
            std::vector<int32_t> freeSlots;
        };
        Kind dynamicObjects;
        Kind staticCircles;
        Kind staticLineSegments;
        Kind tileMaps;
    };
    SlotOrder GetSlotOrder() const;
    // Objects were added and removed since `before` was taken: the slots
    // that were free then and are free now come first, in their order then,
    // followed by those freed since, in the order they were freed; empty
    // slots at the end beyond the count then are given up (the count and
    // the capacity go back to those of then). So objects that came and went
    // leave the layer's slots as they found them.
    void KeepSlotOrder(const SlotOrder& before);
    // The slots of the dynamic objects added since `before` was taken that
    // are still there, in slot order.
    std::vector<int32_t> AddedDynamicSlots(const SlotOrder& before) const;
    // The dynamic objects of those slots, given in the order they were made,
    // each take the slot it would have taken had none but them been added
    // (the slots free then, in their order, then new ones), and the slots
    // are left as KeepSlotOrder leaves them; gives their new slots, in the
    // same order.
    std::vector<int32_t> ReseatDynamicObjects(const SlotOrder& before, const std::vector<int32_t>& slots);
    // Reads that record into a layer fresh from the constructor: every
    // slot keeps its number, so handles made before the save name the same
    // objects. The layer counter read becomes the engine's. Requires slot
    // counts within each kind's handle range and below their capacities,
    // free slots that are distinct and lie in 1 to count - 1, records of
    // the right kind (a dynamic object's naming its own slot, static shapes
    // and tile maps with ids distinct within the layer) and grid cells that
    // list only slots below their kind's count. Everything it makes is
    // charged to the budget. On failure the file is failed; the layer may
    // hold part of the record and is only fit to be deleted.
    bool Read(Core::File& file, ReadBudget& budget);
    // A layer without objects and with a grid of one cell.
    static constexpr uint32_t kMinRecordSize = 16 + 32 + 2 + 24 + 28 + 88;

    uint8_t GetLayerIndex() const { return layerIndex; }
    // Bounds and offset: set by nothing, carried through the world record.
    const ZemRect& GetBounds() const { return bounds; }
    const Math::Vector2D& GetOffset() const { return offset; }
    CollisionGrid& GetGrid() { return grid; }
    const CollisionGrid& GetGrid() const { return grid; }

    // By slot; null for slot 0, an empty slot or one beyond the slot count.
    DynamicObject* GetDynamicObject(int32_t slot) const { return dynamicObjects.Get(slot); }
    StaticCollisionCircle* GetStaticCircle(int32_t slot) const { return staticCircles.Get(slot); }
    StaticCollisionLineSegment* GetStaticLineSegment(int32_t slot) const
    {
        return staticLineSegments.Get(slot);
    }
    TileMap* GetTileMap(int32_t slot) const { return tileMaps.Get(slot); }
    // The object a kind and slot name, null as above or for another kind.
    MainCollisionObject* GetObject(int32_t kind, int32_t slot) const;

    // By engine-wide id, as collision results name static shapes and tile
    // maps; null when no object of this layer has that id.
    StaticCollisionCircle* GetStaticCircleById(int32_t id) const;
    StaticCollisionLineSegment* GetStaticLineSegmentById(int32_t id) const;
    TileMap* GetTileMapById(int32_t id) const;

    const CollisionSlots<DynamicObject>& GetDynamicObjectSlots() const { return dynamicObjects; }
    const CollisionSlots<StaticCollisionCircle>& GetStaticCircleSlots() const { return staticCircles; }
    const CollisionSlots<StaticCollisionLineSegment>& GetStaticLineSegmentSlots() const
    {
        return staticLineSegments;
    }
    const CollisionSlots<TileMap>& GetTileMapSlots() const { return tileMaps; }

private:
    void InsertStaticCircle(int32_t slot);
    void InsertStaticLineSegment(int32_t slot);
    void PlaceInGrid(DynamicObject& object, int32_t slot);
    void CollectCandidatePairs();
    void RunPairTests();
    void TestStaticShapes(DynamicObject& object);
    void TestTileMaps(DynamicObject& object);

    CollisionHandle StoreDynamicObject(DynamicObject* object, const Math::Point2D& position);
    CollisionHandle StoreStaticCircle(StaticCollisionCircle* circle);
    CollisionHandle StoreStaticLineSegment(StaticCollisionLineSegment* segment);
    CollisionHandle StoreTileMap(TileMap* tileMap, const Math::Point2D& position);

    CollisionSlots<DynamicObject> dynamicObjects;
    CollisionSlots<StaticCollisionCircle> staticCircles;
    CollisionSlots<StaticCollisionLineSegment> staticLineSegments;
    CollisionSlots<TileMap> tileMaps;
    uint8_t layerIndex;
    ZemRect bounds;        // carried by the collision world record only
    Math::Vector2D offset; // likewise
    CollisionGrid grid;
    // Engine-wide id to slot, for the objects results name by id.
    std::unordered_map<int32_t, int32_t> staticCircleSlotById;
    std::unordered_map<int32_t, int32_t> staticLineSegmentSlotById;
    std::unordered_map<int32_t, int32_t> tileMapSlotById;
    // Static shapes met by the object under test: a shape is met when its
    // mark equals the current pass number, which every object's pass
    // raises, so no mark is ever cleared. Indexed by slot.
    std::vector<uint32_t> staticCircleMarks;
    std::vector<uint32_t> staticLineSegmentMarks;
    uint32_t staticPass = 0;
    // Per slot, whether this update's gathering gave the object candidates.
    std::vector<uint8_t> pairedSlots;
    // What the candidate gathering reads of an object, copied by slot when
    // the object is placed in the grid: the gathering meets objects in cell
    // order, and a small table costs fewer trips to memory than the objects.
    struct PairView
    {
        ZemRect swept;
        int32_t listIndex;
        uint8_t z;
        bool moved;
        bool updateOnIdle;
    };
    std::vector<PairView> pairViews;
    Core::ScriptLifetime scriptLifetime{"collision layer"};
};
} // namespace Collision2D
