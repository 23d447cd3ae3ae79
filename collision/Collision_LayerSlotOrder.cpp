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

void CollisionLayer::KeepSlotOrder(const SlotOrder& before)
{
    KeepOrder(dynamicObjects, before.dynamicObjects);
    KeepOrder(staticCircles, before.staticCircles);
    KeepOrder(staticLineSegments, before.staticLineSegments);
    KeepOrder(tileMaps, before.tileMaps);
}
} // namespace Collision2D
