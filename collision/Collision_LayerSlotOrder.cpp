// A layer's slots as they were before objects came and went.
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"

namespace Collision2D
{
namespace
{
template <class T> CollisionLayer::SlotOrder::Kind OrderOf(const CollisionSlots<T>& array)
{
    return {array.count, array.capacity, array.freeSlots};
}

template <class T> void KeepOrder(CollisionSlots<T>& array, const CollisionLayer::SlotOrder::Kind& before)
{
    int32_t count = array.count;
    while (count > before.count && !array.slots[static_cast<size_t>(count - 1)])
        --count;
    std::vector<bool> listed(static_cast<size_t>(count), false);
    std::vector<int32_t> freeSlots;
    auto list = [&](int32_t slot)
    {
        if (slot >= 1 && slot < count && !array.slots[static_cast<size_t>(slot)] &&
            !listed[static_cast<size_t>(slot)])
        {
            listed[static_cast<size_t>(slot)] = true;
            freeSlots.push_back(slot);
        }
    };
    for (int32_t slot : before.freeSlots)
        list(slot);
    for (int32_t slot : array.freeSlots)
        list(slot);
    array.freeSlots.swap(freeSlots);
    array.count = count;
    // The capacity grows once the count reaches it: the one of then fits
    // again when the count is back below it.
    if (count < before.capacity && before.capacity < array.capacity)
    {
        array.capacity = before.capacity;
        array.slots.resize(static_cast<size_t>(before.capacity), nullptr);
    }
}
} // namespace

CollisionLayer::SlotOrder CollisionLayer::GetSlotOrder() const
{
    return {OrderOf(dynamicObjects), OrderOf(staticCircles), OrderOf(staticLineSegments), OrderOf(tileMaps)};
}

std::vector<int32_t> CollisionLayer::AddedDynamicSlots(const SlotOrder& before) const
{
    std::vector<bool> freeThen(static_cast<size_t>(dynamicObjects.count), false);
    for (int32_t slot : before.dynamicObjects.freeSlots)
        if (slot >= 1 && slot < dynamicObjects.count)
            freeThen[static_cast<size_t>(slot)] = true;
    std::vector<int32_t> added;
    for (int32_t slot = 1; slot < dynamicObjects.count; ++slot)
    {
        if (dynamicObjects.Get(slot) &&
            (slot >= before.dynamicObjects.count || freeThen[static_cast<size_t>(slot)]))
            added.push_back(slot);
    }
    return added;
}

std::vector<int32_t> CollisionLayer::ReseatDynamicObjects(const SlotOrder& before,
                                                          const std::vector<int32_t>& slots)
{
    std::vector<DynamicObject*> objects;
    for (int32_t slot : slots)
    {
        objects.push_back(dynamicObjects.Get(slot));
        if (objects.back())
            dynamicObjects.slots[static_cast<size_t>(slot)] = nullptr;
    }
    // The slots they would have taken: those free then, in their order, then
    // new ones, each empty now.
    std::vector<int32_t> seats;
    auto empty = [this](int32_t slot) { return !dynamicObjects.Get(slot); };
    for (int32_t slot : before.dynamicObjects.freeSlots)
        if (seats.size() < objects.size() && empty(slot))
            seats.push_back(slot);
    for (int32_t slot = before.dynamicObjects.count;
         seats.size() < objects.size() && slot < dynamicObjects.count; ++slot)
        if (empty(slot))
            seats.push_back(slot);
    std::vector<int32_t> seated;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        DynamicObject* object = objects[i];
        if (!object)
        {
            seated.push_back(0);
            continue;
        }
        // Slots that were not added ones leave too few seats: such an object
        // stays where it was.
        const int32_t slot = i < seats.size() ? seats[i] : slots[i];
        dynamicObjects.slots[static_cast<size_t>(slot)] = object;
        object->SetListIndex(slot);
        seated.push_back(slot);
    }
    // The slots left empty are free, and the count and capacity come back.
    for (int32_t slot : slots)
        if (empty(slot))
            dynamicObjects.freeSlots.push_back(slot);
    KeepSlotOrder(before);
    return seated;
}

void CollisionLayer::KeepSlotOrder(const SlotOrder& before)
{
    KeepOrder(dynamicObjects, before.dynamicObjects);
    KeepOrder(staticCircles, before.staticCircles);
    KeepOrder(staticLineSegments, before.staticLineSegments);
    KeepOrder(tileMaps, before.tileMaps);
}
} // namespace Collision2D
