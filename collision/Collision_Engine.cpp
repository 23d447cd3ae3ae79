/*
 * Keeps an owned, ordered list of collision layers and routes each by-handle call to the right
 * one. A handle is decoded into an index, a layer number and a z value; the index then splits into
 * a kind and a slot, and Resolve turns these into an object that the setters cast by kind. The
 * layer number in a handle is used as a place in the list, so handles work as intended only while
 * the two agree. Numbering comes from the EngineState counters, which all engines share. Saving
 * writes the layers in list order, and loading appends them behind those already present.
 */
#include "collision/Collision_Engine.h"

#include <algorithm>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_EngineState.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"
#include "foundation/core/Core_File.h"

namespace Collision2D
{
namespace
{
constexpr int32_t kMinimumCellSize = 50;
} // namespace

// Destroying an engine goes through Clear, so it also restarts the shared EngineState counters,
// not just this engine's layers.
CollisionEngine::~CollisionEngine()
{
    Clear();
}

int32_t CollisionEngine::AddLayer()
{
    if (GetLayerCount() >= kMaxLayers)
        return -1;
    uint8_t index = EngineState::GetLayerCounter();
    layers.push_back(new (__FILE__, __LINE__) CollisionLayer(index));
    // The counter is a byte, so after layer 255 the cast wraps 256 back to 0.
    EngineState::SetLayerCounter(static_cast<uint8_t>(index + 1));
    // The result is the layer's place in the list, which is what GetLayer expects; the layer's own
    // number is the counter value taken above.
    return GetLayerCount() - 1;
}

CollisionLayer* CollisionEngine::GetLayer(int32_t layerIndex) const
{
    if (layerIndex < 0 || layerIndex >= GetLayerCount())
        return nullptr;
    return layers[static_cast<size_t>(layerIndex)];
}

bool CollisionEngine::SetLayerGrid(int32_t layerIndex, const Math::Point2D& origin, int32_t width,
                                   int32_t height, int32_t cellSize)
{
    CollisionLayer* layer = GetLayer(layerIndex);
    if (!layer || width < 0 || height < 0)
        return false;
    // The floor of 50 also keeps a zero or negative cell size out of the divisions below.
    int32_t cell = cellSize < kMinimumCellSize ? kMinimumCellSize : cellSize;
    // The extra column covers the remainder and gives a zero width one column. A width of 120 with
    // a cell size of 10 uses cells of 50 and yields 120 / 50 + 1 = 3 columns.
    int32_t columns = width / cell + 1;
    int32_t rows = height / cell + 1;
    // SetGrid takes rows before columns, although width comes before height; both are int32_t, so
    // a swap would compile.
    return layer->SetGrid(origin, width, height, rows, columns, cell);
}

CollisionHandle CollisionEngine::AddCollision(MainCollisionObject* object, uint8_t layerIndex,
                                              const Math::Point2D& position)
{
    CollisionLayer* layer = GetLayer(layerIndex);
    if (!layer)
        return 0;
    return layer->AddCollision(object, position);
}

// Gives a kind other than KIND_NONE exactly when it returns an object, so callers may test either
// one. The z value is decoded but plays no part in the lookup.
MainCollisionObject* CollisionEngine::Resolve(CollisionHandle handle, int32_t& kind) const
{
    uint32_t index;
    uint8_t layerIndex;
    uint8_t z;
    DecodeCollisionHandle(handle, index, layerIndex, z);
    CollisionKind found;
    int32_t slot;
    // Set ahead of the early return, because callers read the kind even when nothing was found.
    kind = KIND_NONE;
    CollisionLayer* layer = GetLayer(layerIndex);
    if (!layer || !SplitHandleIndex(index, found, slot))
        return nullptr;
    MainCollisionObject* object = layer->GetObject(found, slot);
    if (object)
        kind = found;
    return object;
}

CollisionHandle CollisionEngine::CloneCollision(CollisionHandle handle, const Math::Point2D& position,
                                                void* owner)
{
    return CloneCollisionFrom(*this, handle, position, owner);
}

// The source object is checked before anything is copied. The target layer is looked up in this
// engine under the source's layer number, so a handle into layer 3 needs a layer at place 3 in
// both engines.
CollisionHandle CollisionEngine::CloneCollisionFrom(const CollisionEngine& source, CollisionHandle handle,
                                                    const Math::Point2D& position, void* owner)
{
    int32_t kind;
    if (!source.Resolve(handle, kind))
        return 0;
    uint32_t index;
    uint8_t layerIndex;
    uint8_t z;
    DecodeCollisionHandle(handle, index, layerIndex, z);
    CollisionLayer* into = GetLayer(layerIndex);
    // The successful Resolve above proves that the source layer exists, so its pointer can be
    // dereferenced here.
    return into ? into->CloneCollision(*source.GetLayer(layerIndex), index, position, owner) : 0;
}

bool CollisionEngine::RemoveCollision(CollisionHandle handle)
{
    int32_t kind;
    if (!Resolve(handle, kind))
        return false;
    uint32_t index;
    uint8_t layerIndex;
    uint8_t z;
    DecodeCollisionHandle(handle, index, layerIndex, z);
    // Not null: Resolve has already found an object through this same layer.
    CollisionLayer* layer = GetLayer(layerIndex);
    // Layers count slots from the base of the kind, so an index three above that base is slot 3.
    int32_t slot = static_cast<int32_t>(index - GetKindBase(kind));
    switch (kind)
    {
    case KIND_DYNAMIC_OBJECT:
        return layer->RemoveDynamicObject(slot);
    case KIND_STATIC_CIRCLE:
        return layer->RemoveStaticCircle(slot);
    case KIND_STATIC_LINE_SEGMENT:
        return layer->RemoveStaticLineSegment(slot);
    case KIND_TILE_MAP:
        return layer->RemoveTileMap(slot);
    default:
        return false;
    }
}

bool CollisionEngine::ClearStaticShapes(int32_t layerIndex)
{
    CollisionLayer* layer = GetLayer(layerIndex);
    if (!layer)
        return false;
    layer->ClearStaticCircles();
    layer->ClearStaticLineSegments();
    // True means the layer exists, even if it held no static shapes.
    return true;
}

CollisionResults* CollisionEngine::GetCollisionData(CollisionHandle handle) const
{
    int32_t kind;
    MainCollisionObject* object = Resolve(handle, kind);
    // The kind check also covers an unresolved handle, whose kind is KIND_NONE.
    if (kind != KIND_DYNAMIC_OBJECT)
        return nullptr;
    return static_cast<DynamicObject*>(object)->GetCollisionResults();
}

MainCollisionObject* CollisionEngine::GetCollisionObject(CollisionHandle handle) const
{
    int32_t kind;
    return Resolve(handle, kind);
}

// Splits the handle as Resolve does, but reads the number as a slot only for dynamic objects; for
// the other kinds it is an id. The same handle value can therefore name a different object here
// than in GetCollisionObject, and the two must not be interchanged.
MainCollisionObject* CollisionEngine::GetCollisionObjectByResultHandle(CollisionHandle handle) const
{
    uint32_t index;
    uint8_t layerIndex;
    uint8_t z;
    DecodeCollisionHandle(handle, index, layerIndex, z);
    CollisionKind kind;
    int32_t number;
    CollisionLayer* layer = GetLayer(layerIndex);
    if (!layer || !SplitHandleIndex(index, kind, number))
        return nullptr;
    switch (kind)
    {
    case KIND_DYNAMIC_OBJECT:
        return layer->GetDynamicObject(number);
    case KIND_STATIC_CIRCLE:
        return layer->GetStaticCircleById(number);
    case KIND_STATIC_LINE_SEGMENT:
        return layer->GetStaticLineSegmentById(number);
    case KIND_TILE_MAP:
        return layer->GetTileMapById(number);
    default:
        return nullptr;
    }
}

bool CollisionEngine::SetObjectPosition(CollisionHandle handle, const Math::Point2D& point)
{
    int32_t kind;
    MainCollisionObject* object = Resolve(handle, kind);
    // The cast relies on the kind from Resolve. Static circles and segments fall through to false,
    // as does a handle that names nothing.
    if (kind == KIND_DYNAMIC_OBJECT)
        static_cast<DynamicObject*>(object)->SetPosition(point);
    else if (kind == KIND_TILE_MAP)
        static_cast<TileMap*>(object)->SetPosition(point);
    else
        return false;
    return true;
}

bool CollisionEngine::SetObjectOldPosition(CollisionHandle handle, const Math::Point2D& point)
{
    int32_t kind;
    MainCollisionObject* object = Resolve(handle, kind);
    if (kind != KIND_DYNAMIC_OBJECT)
        return false;
    static_cast<DynamicObject*>(object)->SetOldPosition(point);
    return true;
}

bool CollisionEngine::SetObjectOrientation(CollisionHandle handle, float degrees)
{
    int32_t kind;
    MainCollisionObject* object = Resolve(handle, kind);
    if (kind != KIND_DYNAMIC_OBJECT)
        return false;
    static_cast<DynamicObject*>(object)->SetOrientation(degrees);
    return true;
}

bool CollisionEngine::SetObjectOldOrientation(CollisionHandle handle, float degrees)
{
    int32_t kind;
    MainCollisionObject* object = Resolve(handle, kind);
    if (kind != KIND_DYNAMIC_OBJECT)
        return false;
    static_cast<DynamicObject*>(object)->SetOldOrientation(degrees);
    return true;
}

bool CollisionEngine::SetObjectCenter(CollisionHandle handle, const Math::Point2D& point)
{
    int32_t kind;
    MainCollisionObject* object = Resolve(handle, kind);
    if (kind == KIND_DYNAMIC_OBJECT)
        static_cast<DynamicObject*>(object)->SetCenter(point);
    else if (kind == KIND_TILE_MAP)
        static_cast<TileMap*>(object)->SetCenter(point);
    else
        return false;
    return true;
}

// The counters restart for every engine in the process, since they are shared. The maximum
// interpolation value is left alone.
void CollisionEngine::Clear()
{
    for (CollisionLayer* layer : layers)
        delete layer;
    layers.clear();
    EngineState::ResetCounters();
}

void CollisionEngine::Update(float frameTime)
{
    for (CollisionLayer* layer : layers)
        if (layer)
            layer->Update(frameTime);
}

void CollisionEngine::Write(Core::File& file) const
{
    Write(file, nullptr);
}

void CollisionEngine::Write(Core::File& file, const std::function<bool(const DynamicObject&)>& leaveOut) const
{
    file.WriteInt32(GetLayerCount());
    for (const CollisionLayer* layer : layers)
        layer->Write(file, leaveOut);
}

// Two layers numbered 0 and 1 that are read behind two existing ones stand at places 2 and 3, so
// the answer is false. An empty engine gives true.
bool CollisionEngine::LayersStandAtTheirNumbers() const
{
    for (size_t i = 0; i < layers.size(); ++i)
    {
        if (layers[i]->GetLayerIndex() != i)
            return false;
    }
    return true;
}

std::vector<CollisionLayer::SlotOrder> CollisionEngine::GetSlotOrder() const
{
    std::vector<CollisionLayer::SlotOrder> order;
    for (const CollisionLayer* layer : layers)
        order.push_back(layer->GetSlotOrder());
    return order;
}

std::vector<CollisionHandle>
CollisionEngine::GetAddedDynamicObjects(const std::vector<CollisionLayer::SlotOrder>& before) const
{
    std::vector<CollisionHandle> added;
    // Layers are paired with the snapshot by place, so a layer appended after it was taken is not
    // looked at.
    for (size_t i = 0; i < layers.size() && i < before.size(); ++i)
    {
        for (int32_t slot : layers[i]->AddedDynamicSlots(before[i]))
        {
            const DynamicObject* object = layers[i]->GetDynamicObject(slot);
            added.push_back(EncodeCollisionHandle(kDynamicObjectBase + static_cast<uint32_t>(slot),
                                                  layers[i]->GetLayerIndex(), object->GetZCollision()));
        }
    }
    return added;
}

// For each layer, collects the listed handles that belong to it, lets the layer reseat those
// objects, then writes the new handles back at their original places. If the first and third
// handles lie in layer 1, its places are 0 and 2, and the second seated slot fills result 2.
std::vector<CollisionHandle>
CollisionEngine::ReseatAddedDynamicObjects(const std::vector<CollisionLayer::SlotOrder>& before,
                                           const std::vector<CollisionHandle>& added)
{
    std::vector<CollisionHandle> handles(added.size(), 0);
    for (size_t i = 0; i < layers.size() && i < before.size(); ++i)
    {
        // Taken before the reseating below, which changes the slots these numbers refer to.
        const std::vector<int32_t> addedSlots = layers[i]->AddedDynamicSlots(before[i]);
        // This layer's objects of the list, in its order.
        std::vector<size_t> places;
        std::vector<int32_t> slots;
        for (size_t place = 0; place < added.size(); ++place)
        {
            uint32_t index = 0;
            uint8_t layer = 0, z = 0;
            DecodeCollisionHandle(added[place], index, layer, z);
            const int32_t slot = static_cast<int32_t>(index - kDynamicObjectBase);
            // An index below the base would wrap in the subtraction above, so it is tested before
            // the slot is trusted; the base itself is no valid handle.
            if (layer == layers[i]->GetLayerIndex() && index > kDynamicObjectBase &&
                std::find(addedSlots.begin(), addedSlots.end(), slot) != addedSlots.end())
            {
                places.push_back(place);
                slots.push_back(slot);
            }
        }
        // Called even when no handle matched, so that the layer's slot order is settled too. The
        // loop below needs one result per given slot, in the same order.
        const std::vector<int32_t> seated = layers[i]->ReseatDynamicObjects(before[i], slots);
        for (size_t k = 0; k < places.size(); ++k)
        {
            const DynamicObject* object = layers[i]->GetDynamicObject(seated[k]);
            if (object)
                handles[places[k]] =
                    EncodeCollisionHandle(kDynamicObjectBase + static_cast<uint32_t>(seated[k]),
                                          layers[i]->GetLayerIndex(), object->GetZCollision());
        }
    }
    return handles;
}

// The layers are read aside and appended only once all of them are sound.
bool CollisionEngine::Read(Core::File& file)
{
    // Remembered because Clear does not restore this value on the failure path.
    const int32_t maximumInterpolation = EngineState::GetMaximumInterpolationValue();
    const uint64_t available = file.GetRemaining();
    // The size of the world is not known yet, so the budget starts from all remaining bytes; the
    // check after the loop narrows it to the bytes actually used.
    ReadBudget budget(kMaxResultEntriesPerRead + kWorldEntriesPerByte * static_cast<int64_t>(available));
    const int32_t count = file.ReadInt32();
    // The count is checked before any layer is allocated: with 250 layers present, at most 6 more
    // are accepted, and the stream must have room for that many minimum-size records.
    bool sound = !file.HasFailed() && count >= 0 && count <= kMaxLayers - GetLayerCount() &&
                 file.CanRead(static_cast<uint64_t>(count), CollisionLayer::kMinRecordSize);
    std::vector<CollisionLayer*> read;
    for (int32_t i = 0; sound && i < count; ++i)
    {
        // Stored before it is read, so a layer that fails halfway is still deleted below.
        read.push_back(new (__FILE__, __LINE__) CollisionLayer(0));
        sound = read.back()->Read(file, budget);
    }
    // The entries a world makes are judged against its own bytes, not against
    // whatever follows it in the stream: a world that loads writes a record
    // that loads again.
    if (sound)
        sound = budget.Taken() <=
                kMaxResultEntriesPerRead +
                    kWorldEntriesPerByte * static_cast<int64_t>(available - file.GetRemaining());
    if (!sound)
    {
        for (CollisionLayer* layer : read)
            delete layer;
        // A failed load also drops the layers that were there before the call.
        Clear();
        EngineState::SetMaximumInterpolationValue(maximumInterpolation);
        file.SetFailed();
        return false;
    }
    // Ownership passes to the engine here; until then the local list is the only holder.
    layers.insert(layers.end(), read.begin(), read.end());
    return true;
}
} // namespace Collision2D
