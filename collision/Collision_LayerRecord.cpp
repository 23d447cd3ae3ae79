// The record of a collision layer in the collision world file.
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_EngineState.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_RecordIO.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"
#include "foundation/core/Core_File.h"

namespace Collision2D
{
namespace
{
// Saves a collision layer as one record and rebuilds it from that record. The four free-slot lists
// come first, then the four slot arrays, then the layer's own values and the grid. Object records
// are written without a slot number in front of them: the reader marks the free slots as empty and
// gives each record in turn to the next unmarked slot. Writer and reader must therefore agree
// exactly on which slots are empty. A failed read marks the file failed and returns false, and the
// layer may by then be partly filled.
void WriteFreeSlots(Core::File& file, const std::vector<int32_t>& freeSlots)
{
    file.WriteInt32(static_cast<int32_t>(freeSlots.size()));
    for (int32_t slot : freeSlots)
        file.WriteInt32(slot);
}

// An object that is left out leaves no trace here, yet the count still covers its slot, so the
// caller must have listed that slot as free. With count 5 and slot 3 empty, the records are those
// of slots 1, 2 and 4.
template <class T>
void WriteSlots(Core::File& file, const CollisionSlots<T>& array,
                const std::function<bool(const T&)>& leaveOut = nullptr)
{
    file.WriteInt32(array.capacity);
    file.WriteInt32(array.count);
    for (int32_t slot = 1; slot < array.count; ++slot)
        if (const T* object = array.Get(slot); object && !(leaveOut && leaveOut(*object)))
            object->Write(file);
}

bool ReadFreeSlots(Core::File& file, std::vector<int32_t>& freeSlots)
{
    const int32_t count = file.ReadInt32();
    // The count is checked against the bytes left, at 4 per entry, before the resize, so a damaged
    // count cannot cause a huge allocation. The entries themselves are checked in ReadSlotHeader,
    // once the slot count is known.
    if (file.HasFailed() || count < 0 || count > kMaxDynamicObjectSlot ||
        !file.CanRead(static_cast<uint64_t>(count), 4))
    {
        file.SetFailed();
        return false;
    }
    freeSlots.resize(static_cast<size_t>(count));
    for (int32_t& slot : freeSlots)
        slot = file.ReadInt32();
    return !file.HasFailed();
}

// Capacity and slot count of one kind: the count within the kind's handle
// range and below the capacity (appending writes at the count), the
// capacity no larger than the layer ever makes, and every free slot a
// distinct slot from 1 to count - 1. Marks the empty slots.
template <class T>
bool ReadSlotHeader(Core::File& file, ReadBudget& budget, CollisionSlots<T>& array, int32_t maxSlot,
                    std::vector<int32_t>&& freeSlots, std::vector<bool>& empty)
{
    const int32_t capacity = file.ReadInt32();
    const int32_t count = file.ReadInt32();
    // Slot 0 is never used, so a count of 1 means an empty array. The budget is charged last, only
    // for a capacity that passed the other checks.
    if (file.HasFailed() || count < 1 || count > maxSlot + 1 || capacity <= count ||
        capacity > maxSlot + 1 + array.growth || !budget.Take(capacity))
    {
        file.SetFailed();
        return false;
    }
    empty.assign(static_cast<size_t>(count), false);
    for (int32_t slot : freeSlots)
    {
        // The range tests must come before the lookup, which they keep in bounds. The lookup
        // catches duplicates: with 3, 3 the second entry fails.
        if (slot < 1 || slot >= count || empty[static_cast<size_t>(slot)])
        {
            file.SetFailed();
            return false;
        }
        empty[static_cast<size_t>(slot)] = true;
    }
    // This overwrites the slot pointers without deleting anything, so the array must hold no
    // objects beforehand.
    array.slots.assign(static_cast<size_t>(capacity), nullptr);
    array.capacity = capacity;
    array.count = count;
    array.freeSlots = std::move(freeSlots);
    return true;
}

// The records of one kind of static shape or tile map, one per occupied
// slot; ids must be distinct within the layer, as results name them by id.
template <class T>
bool ReadIdentifiedObjects(Core::File& file, CollisionSlots<T>& array, const std::vector<bool>& empty,
                           std::unordered_map<int32_t, int32_t>& slotById)
{
    for (int32_t slot = 1; slot < array.count; ++slot)
    {
        if (empty[static_cast<size_t>(slot)])
            continue;
        T* object = new (__FILE__, __LINE__) T();
        // The id is known only after Read has succeeded, so the order of the two tests matters.
        // The array does not hold the object yet, so a failure must delete it here.
        if (!object->Read(file) || slotById.count(object->GetId()))
        {
            delete object;
            file.SetFailed();
            return false;
        }
        array.slots[static_cast<size_t>(slot)] = object;
        slotById[object->GetId()] = slot;
    }
    return true;
}

// A slot that passes may still be empty, so code that walks the lists has to check for null.
bool ListsOnlySlotsBelow(const CollisionIdList& list, int32_t count)
{
    for (int32_t slot : list)
        if (slot < 1 || slot >= count)
            return false;
    return true;
}
} // namespace

void CollisionLayer::Write(Core::File& file) const
{
    Write(file, nullptr);
}

void CollisionLayer::Write(Core::File& file, const std::function<bool(const DynamicObject&)>& leaveOut) const
{
    std::vector<int32_t> freeDynamic;
    // The predicate runs here and again in WriteSlots, and must answer the same both times, or the
    // free list and the records disagree.
    for (int32_t slot = 1; leaveOut && slot < dynamicObjects.count; ++slot)
        if (const DynamicObject* object = dynamicObjects.Get(slot); object && leaveOut(*object))
            freeDynamic.push_back(slot);
    // Left-out slots go ahead of those already free: leaving out 2 and 6 when 4 is free gives 2,
    // 6, 4.
    freeDynamic.insert(freeDynamic.end(), dynamicObjects.freeSlots.begin(), dynamicObjects.freeSlots.end());
    WriteFreeSlots(file, freeDynamic);
    WriteFreeSlots(file, staticCircles.freeSlots);
    WriteFreeSlots(file, staticLineSegments.freeSlots);
    WriteFreeSlots(file, tileMaps.freeSlots);
    WriteSlots(file, dynamicObjects, leaveOut);
    WriteSlots(file, staticCircles);
    WriteSlots(file, staticLineSegments);
    WriteSlots(file, tileMaps);
    file.WriteByte(EngineState::GetLayerCounter());
    file.WriteByte(layerIndex);
    bounds.Write(file);
    WriteVector(file, offset);
    grid.Write(file);
}

bool CollisionLayer::Read(Core::File& file, ReadBudget& budget)
{
    // Only a layer with no slots in use can be read into, because ReadSlotHeader replaces the slot
    // arrays.
    if (dynamicObjects.count != 1 || staticCircles.count != 1 || staticLineSegments.count != 1 ||
        tileMaps.count != 1)
    {
        file.SetFailed();
        return false;
    }
    std::vector<int32_t> freeDynamic;
    std::vector<int32_t> freeCircles;
    std::vector<int32_t> freeSegments;
    std::vector<int32_t> freeTileMaps;
    if (!ReadFreeSlots(file, freeDynamic) || !ReadFreeSlots(file, freeCircles) ||
        !ReadFreeSlots(file, freeSegments) || !ReadFreeSlots(file, freeTileMaps))
        return false;

    std::vector<bool> empty;
    if (!ReadSlotHeader(file, budget, dynamicObjects, kMaxDynamicObjectSlot, std::move(freeDynamic), empty))
        return false;
    for (int32_t slot = 1; slot < dynamicObjects.count; ++slot)
    {
        if (empty[static_cast<size_t>(slot)])
            continue;
        auto* object = new (__FILE__, __LINE__) DynamicObject(0);
        // A dynamic object stores its own slot, which must match the place it gets here. With
        // count 4 and slot 2 free, the two records must carry 1 and 3.
        if (!object->Read(file, budget) || object->GetListIndex() != slot)
        {
            delete object;
            file.SetFailed();
            return false;
        }
        dynamicObjects.slots[static_cast<size_t>(slot)] = object;
    }
    // The order is essential: each header refills the shared empty marks that the objects read
    // right after it depend on.
    if (!ReadSlotHeader(file, budget, staticCircles, kMaxStaticCircleSlot, std::move(freeCircles), empty) ||
        !ReadIdentifiedObjects(file, staticCircles, empty, staticCircleSlotById) ||
        !ReadSlotHeader(file, budget, staticLineSegments, kMaxStaticLineSegmentSlot, std::move(freeSegments),
                        empty) ||
        !ReadIdentifiedObjects(file, staticLineSegments, empty, staticLineSegmentSlotById) ||
        !ReadSlotHeader(file, budget, tileMaps, kMaxTileMapSlot, std::move(freeTileMaps), empty) ||
        !ReadIdentifiedObjects(file, tileMaps, empty, tileMapSlotById))
        return false;

    const uint8_t layerCounter = file.ReadByte();
    layerIndex = file.ReadByte();
    bounds.Read(file);
    offset = ReadVector(file);
    if (file.HasFailed() || !grid.Read(file, budget))
    {
        file.SetFailed();
        return false;
    }
    // Walks over the cells index the slot arrays by what they list.
    for (int32_t column = 0; column < grid.GetColumns(); ++column)
    {
        for (int32_t row = 0; row < grid.GetRows(); ++row)
        {
            const CollisionGridCell& cell = grid.GetCell(column, row);
            // Tile maps need no check here, since TestTileMaps walks their slots directly instead
            // of going through cells.
            if (!ListsOnlySlotsBelow(cell.dynamicObjects, dynamicObjects.count) ||
                !ListsOnlySlotsBelow(cell.staticCircles, staticCircles.count) ||
                !ListsOnlySlotsBelow(cell.staticLineSegments, staticLineSegments.count))
            {
                file.SetFailed();
                return false;
            }
        }
    }
    // The counter belongs to the engine, not to this layer, so it is set only once everything has
    // passed and a failed read leaves it alone.
    EngineState::SetLayerCounter(layerCounter);
    return true;
}
} // namespace Collision2D
