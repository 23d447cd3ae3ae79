// Fuzzes the reader of the collision world record. A world that fails
// leaves the engine cleared (no layer, counters restarted, the maximum
// interpolation value as it was). A world that loads writes a record that
// reads back to the same bytes, every occupied slot is named by its handle,
// and once its objects are bound to an actor and moved it runs updates whose
// contacts are all finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_EngineState.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"
#include "foundation/core/Core_MemoryFile.h"
#include "fuzz/support/FuzzCollisionActor.h"

using namespace Collision2D;

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::vector<uint8_t> WorldOf(const CollisionEngine& engine)
{
    Core::MemoryFile file;
    engine.Write(file);
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

template <class T>
void CheckHandles(const CollisionEngine& engine, const CollisionSlots<T>& slots, uint32_t base,
                  uint8_t layerIndex)
{
    for (int32_t slot = 1; slot < slots.count; ++slot)
        Check(engine.GetCollisionObject(EncodeCollisionHandle(base + static_cast<uint32_t>(slot), layerIndex,
                                                              0)) == slots.Get(slot));
}

bool IsFinite(const Math::Point2D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The points, normals and depth of a committed contact reach the physics
// contacts: whatever the world, they are finite. So is the pose an entry
// was met at, where the object's pose at the start of the step was.
void CheckContact(const ShapeContact_C& c, bool finiteStart)
{
    Check(c.numberOfIntersectedPoints >= 0 && c.numberOfIntersectedPoints <= 4);
    for (int32_t i = 0; i < c.numberOfIntersectedPoints; ++i)
        Check(IsFinite(c.contactPoint[i]) && std::isfinite(c.normal[i].x) && std::isfinite(c.normal[i].y));
    Check(std::isfinite(c.penetrationDistance));
    Check(!finiteStart || (IsFinite(c.contactPosition) && std::isfinite(c.contactOrientation)));
}

void CheckCommitted(const DynamicObject& object, bool finiteStart)
{
    const CollisionResults& results = *object.GetCollisionResults();
    for (int32_t g = 0; g < results.currentDynamicGeometriesNumber; ++g)
    {
        const DGEO_C& entry = results.dynamicGeometries[static_cast<size_t>(g)];
        Check(!finiteStart || (IsFinite(entry.contactPosition) && std::isfinite(entry.contactOrientation)));
        for (int32_t i = 0; i < entry.currentLineSegmentsNumber; ++i)
            CheckContact(entry.lineSegments[static_cast<size_t>(i)], false);
        for (int32_t i = 0; i < entry.currentCirclesNumber; ++i)
            CheckContact(entry.circles[static_cast<size_t>(i)], false);
    }
    for (int32_t i = 0; i < results.currentLineSegmentsNumber; ++i)
        CheckContact(results.lineSegments[static_cast<size_t>(i)], finiteStart);
    for (int32_t i = 0; i < results.currentCirclesNumber; ++i)
        CheckContact(results.circles[static_cast<size_t>(i)], finiteStart);
}

// Binds every dynamic object to a small actor, moves it and runs updates.
void Run(CollisionEngine& engine)
{
    FuzzCollisionActor box;
    CollisionActor& actor = box.actor;
    for (int32_t l = 0; l < engine.GetLayerCount(); ++l)
    {
        const CollisionSlots<DynamicObject>& slots = engine.GetLayer(l)->GetDynamicObjectSlots();
        for (int32_t slot = 1; slot < slots.count; ++slot)
            if (DynamicObject* object = slots.Get(slot))
            {
                object->AddCollisionData(&actor, 0, 0);
                object->SetCurrentCollisionFrame(0, 0, object->GetFlipHorizontal(),
                                                 object->GetFlipVertical());
            }
    }
    for (int32_t step = 0; step < 3; ++step)
    {
        for (int32_t l = 0; l < engine.GetLayerCount(); ++l)
        {
            const CollisionSlots<DynamicObject>& slots = engine.GetLayer(l)->GetDynamicObjectSlots();
            for (int32_t slot = 1; slot < slots.count; ++slot)
                if (DynamicObject* object = slots.Get(slot))
                    object->SetPosition(
                        Math::Point2D(object->GetPosition().x + 3.0f, object->GetPosition().y - 2.0f));
        }
        // Where each object starts the step (slot by slot, layer by layer).
        std::vector<bool> finiteStart;
        for (int32_t l = 0; l < engine.GetLayerCount(); ++l)
        {
            const CollisionSlots<DynamicObject>& slots = engine.GetLayer(l)->GetDynamicObjectSlots();
            for (int32_t slot = 1; slot < slots.count; ++slot)
                if (const DynamicObject* object = slots.Get(slot))
                    finiteStart.push_back(IsFinite(object->GetOldPosition()) &&
                                          std::isfinite(object->GetOldOrientation()));
        }
        engine.Update(0.05f);
        size_t next = 0;
        for (int32_t l = 0; l < engine.GetLayerCount(); ++l)
        {
            const CollisionSlots<DynamicObject>& slots = engine.GetLayer(l)->GetDynamicObjectSlots();
            for (int32_t slot = 1; slot < slots.count; ++slot)
                if (const DynamicObject* object = slots.Get(slot))
                    CheckCommitted(*object, finiteStart[next++]);
        }
    }
    // The objects point into the actor: the world goes before it.
    engine.Clear();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    CollisionEngine engine;
    engine.Clear();
    EngineState::SetMaximumInterpolationValue(20);
    Core::MemoryFile file(data, static_cast<uint32_t>(size));
    if (!engine.Read(file))
    {
        Check(file.HasFailed());
        Check(engine.GetLayerCount() == 0);
        Check(EngineState::GetLayerCounter() == 0 && EngineState::GetStaticCircleIdCounter() == 1 &&
              EngineState::GetStaticLineSegmentIdCounter() == 1 && EngineState::GetTileMapIdCounter() == 1);
        Check(EngineState::GetMaximumInterpolationValue() == 20);
        return 0;
    }
    Check(!file.HasFailed());
    const std::vector<uint8_t> written = WorldOf(engine);
    CollisionEngine again;
    Core::MemoryFile rereading(written.data(), static_cast<uint32_t>(written.size()));
    Check(again.Read(rereading) && rereading.GetRemaining() == 0);
    Check(WorldOf(again) == written);
    again.Clear();

    for (int32_t l = 0; l < engine.GetLayerCount(); ++l)
    {
        const CollisionLayer& layer = *engine.GetLayer(l);
        const auto index = static_cast<uint8_t>(l);
        CheckHandles(engine, layer.GetDynamicObjectSlots(), kDynamicObjectBase, index);
        CheckHandles(engine, layer.GetStaticCircleSlots(), kStaticCircleBase, index);
        CheckHandles(engine, layer.GetStaticLineSegmentSlots(), kStaticLineSegmentBase, index);
        CheckHandles(engine, layer.GetTileMapSlots(), kTileMapBase, index);
    }
    Run(engine);
    return 0;
}
