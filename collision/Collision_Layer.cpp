/*
 * Stores a layer's objects in one slot array per kind, hands out the handles that name them, and
 * lists static shapes in grid cells. AddCollision and CloneCollision lead to a Store method, which
 * takes a slot and encodes the handle from kind, slot, layer and z. Dynamic objects refill freed
 * slots, while the other kinds append. Circles and segments enter the grid as they are stored,
 * using its origin and cell size at that moment, so SetGrid belongs before them. The id maps must
 * change together with the slot arrays, or lookups by id go astray.
 */
#include "collision/Collision_Layer.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"
#include "foundation/math/Math_LineSegment2D.h"

namespace Collision2D
{
namespace
{
constexpr int32_t kDynamicCapacityStep = 25;
constexpr int32_t kOtherCapacityStep = 10;
constexpr float kAngleStep = 0.017453292f;
constexpr double kFullTurn = 6.283185307179586;

// Takes a new slot at the end of the array: false when it would leave the
// kind's index range. The capacity grows once the count reaches it.
template <class T> bool AppendSlot(CollisionSlots<T>& array, int32_t maxSlot, int32_t& slot)
{
    // count is the slot to hand out, so maxSlot itself is still allowed: static circles end at
    // slot 2999, index 535 + 2999 = 3534, one below the segments' base. Nothing is changed yet, so
    // a refusal needs no undoing.
    if (array.count > maxSlot)
        return false;
    slot = array.count;
    return true;
}

template <class T> void CommitAppend(CollisionSlots<T>& array, T* object, int32_t slot)
{
    array.slots[static_cast<size_t>(slot)] = object;
    ++array.count;
    // Growing right after the append keeps slots[count] in bounds for the next one, which writes
    // without a check. With a step of 10, the ninth object takes slot 9, count becomes 10 and
    // capacity 20.
    if (array.count >= array.capacity)
    {
        array.capacity += array.growth;
        array.slots.resize(static_cast<size_t>(array.capacity), nullptr);
    }
}

// Leaves count, freeSlots and the id maps as they are: the destructor has no more use for them,
// and the Clear methods reset them afterwards.
template <class T> void DeleteAll(CollisionSlots<T>& array)
{
    for (int32_t slot = 1; slot < array.count; ++slot)
    {
        delete array.slots[static_cast<size_t>(slot)];
        array.slots[static_cast<size_t>(slot)] = nullptr;
    }
}

template <class T> bool RemoveSlot(CollisionSlots<T>& array, int32_t slot)
{
    T* object = array.Get(slot);
    if (!object)
        return false;
    delete object;
    array.slots[static_cast<size_t>(slot)] = nullptr;
    array.freeSlots.push_back(slot);
    return true;
}

template <class T>
T* FindById(const CollisionSlots<T>& array, const std::unordered_map<int32_t, int32_t>& slotById, int32_t id)
{
    auto found = slotById.find(id);
    return found == slotById.end() ? nullptr : array.Get(found->second);
}

// The upper bound matters because collision results add the id, not the slot, to the kind's base;
// a larger id would spell an index of the next range.
bool IdFits(int32_t id, int32_t maxId)
{
    return id >= 1 && id <= maxId;
}

bool InClosedRectangle(const Math::Point2D& p, float left, float right, float bottom, float top)
{
    return left <= p.x && p.x <= right && bottom <= p.y && p.y <= top;
}

bool Touches(const Math::LineSegment2D& segment, const Math::LineSegment2D& edge)
{
    Math::ClassificationResult code = Math::LineSegment2D::ClassifySegments(segment, edge);
    return code == Math::INTERSECT || code == Math::COINCIDENT;
}
} // namespace

CollisionLayer::CollisionLayer(uint8_t index)
    : dynamicObjects(kDynamicCapacityStep), staticCircles(kOtherCapacityStep),
      staticLineSegments(kOtherCapacityStep), tileMaps(kOtherCapacityStep), layerIndex(index)
{
    grid.Init(Math::Point2D(0.0f, 0.0f), 640, 480, 4, 6, 100);
}

CollisionLayer::~CollisionLayer()
{
    DeleteAll(dynamicObjects);
    DeleteAll(staticCircles);
    DeleteAll(staticLineSegments);
    DeleteAll(tileMaps);
}

CollisionHandle CollisionLayer::AddCollision(MainCollisionObject* object, const Math::Point2D& position)
{
    if (!object)
        return 0;
    // The casts rely on GetKind telling the object's real type. Position is passed on for dynamic
    // objects and tile maps, not for static shapes.
    switch (object->GetKind())
    {
    case KIND_DYNAMIC_OBJECT:
        return StoreDynamicObject(static_cast<DynamicObject*>(object), position);
    case KIND_STATIC_CIRCLE:
        return StoreStaticCircle(static_cast<StaticCollisionCircle*>(object));
    case KIND_STATIC_LINE_SEGMENT:
        return StoreStaticLineSegment(static_cast<StaticCollisionLineSegment*>(object));
    case KIND_TILE_MAP:
        return StoreTileMap(static_cast<TileMap*>(object), position);
    default:
        return 0;
    }
}

CollisionHandle CollisionLayer::StoreDynamicObject(DynamicObject* object, const Math::Point2D& position)
{
    int32_t slot = 0;
    // The oldest freed slot goes first and count stays put. An old handle to the slot's former
    // object has the same index, so it can come to name the newcomer.
    if (!dynamicObjects.freeSlots.empty())
    {
        slot = dynamicObjects.freeSlots.front();
        dynamicObjects.freeSlots.erase(dynamicObjects.freeSlots.begin());
        dynamicObjects.slots[static_cast<size_t>(slot)] = object;
    }
    else
    {
        if (!AppendSlot(dynamicObjects, kMaxDynamicObjectSlot, slot))
            return 0;
        CommitAppend(dynamicObjects, object, slot);
    }
    object->SetListIndex(slot);
    object->SetPosition(position);
    // Slot 1 in layer 2 with z 3 gives index 9536 and handle (2 * 256 + 3) * 65536 + 9536 =
    // 33760576.
    return EncodeCollisionHandle(kDynamicObjectBase + static_cast<uint32_t>(slot), layerIndex,
                                 object->GetZCollision());
}

CollisionHandle CollisionLayer::StoreStaticCircle(StaticCollisionCircle* circle)
{
    int32_t slot = 0;
    // The checks run before any change, so on 0 the layer is untouched and the caller still owns
    // the circle. A second circle with a known id is refused, as the map holds one slot per id.
    if (!IdFits(circle->GetId(), kMaxStaticCircleSlot) || staticCircleSlotById.count(circle->GetId()) ||
        !AppendSlot(staticCircles, kMaxStaticCircleSlot, slot))
        return 0;
    CommitAppend(staticCircles, circle, slot);
    staticCircleSlotById[circle->GetId()] = slot;
    // Must follow CommitAppend: the insertion fetches the circle through Get, which returns null
    // until count has passed the slot.
    InsertStaticCircle(slot);
    return EncodeCollisionHandle(kStaticCircleBase + static_cast<uint32_t>(slot), layerIndex,
                                 circle->GetZ_Collision());
}

CollisionHandle CollisionLayer::StoreStaticLineSegment(StaticCollisionLineSegment* segment)
{
    int32_t slot = 0;
    if (!IdFits(segment->GetId(), kMaxStaticLineSegmentSlot) ||
        staticLineSegmentSlotById.count(segment->GetId()) ||
        !AppendSlot(staticLineSegments, kMaxStaticLineSegmentSlot, slot))
        return 0;
    CommitAppend(staticLineSegments, segment, slot);
    staticLineSegmentSlotById[segment->GetId()] = slot;
    InsertStaticLineSegment(slot);
    return EncodeCollisionHandle(kStaticLineSegmentBase + static_cast<uint32_t>(slot), layerIndex,
                                 segment->GetZ_Collision());
}

CollisionHandle CollisionLayer::StoreTileMap(TileMap* tileMap, const Math::Point2D& position)
{
    int32_t slot = 0;
    if (!IdFits(tileMap->GetId(), kMaxTileMapSlot) || tileMapSlotById.count(tileMap->GetId()) ||
        !AppendSlot(tileMaps, kMaxTileMapSlot, slot))
        return 0;
    // Set after the checks, so a refused map keeps its old position.
    tileMap->SetPosition(position);
    CommitAppend(tileMaps, tileMap, slot);
    tileMapSlotById[tileMap->GetId()] = slot;
    return EncodeCollisionHandle(kTileMapBase + static_cast<uint32_t>(slot), layerIndex,
                                 tileMap->GetZ_Collision());
}

CollisionHandle CollisionLayer::CloneCollision(uint32_t index, const Math::Point2D& position, void* owner)
{
    return CloneCollision(*this, index, position, owner);
}

CollisionHandle CollisionLayer::CloneCollision(const CollisionLayer& from, uint32_t index,
                                               const Math::Point2D& position, void* owner)
{
    CollisionKind kind;
    int32_t slot;
    // Takes the 16-bit index alone, not a whole handle; the caller picks the source layer, and the
    // z in the new handle comes from the copy.
    if (!SplitHandleIndex(index, kind, slot))
        return 0;
    switch (kind)
    {
    case KIND_DYNAMIC_OBJECT:
    {
        DynamicObject* source = from.dynamicObjects.Get(slot);
        if (!source)
            return 0;
        DynamicObject* copy = source->Clone();
        CollisionHandle handle = StoreDynamicObject(copy, position);
        if (!handle)
        {
            // The layer did not take over the refused copy, so it would leak if it were not
            // deleted here.
            delete copy;
            return 0;
        }
        copy->SetOwner(owner);
        return handle;
    }
    case KIND_STATIC_CIRCLE:
    {
        StaticCollisionCircle* source = from.staticCircles.Get(slot);
        if (!source)
            return 0;
        StaticCollisionCircle* copy = source->Clone();
        CollisionHandle handle = StoreStaticCircle(copy);
        if (!handle)
            delete copy;
        return handle;
    }
    case KIND_STATIC_LINE_SEGMENT:
    {
        StaticCollisionLineSegment* source = from.staticLineSegments.Get(slot);
        if (!source)
            return 0;
        StaticCollisionLineSegment* copy = source->Clone();
        CollisionHandle handle = StoreStaticLineSegment(copy);
        if (!handle)
            delete copy;
        return handle;
    }
    case KIND_TILE_MAP:
    {
        TileMap* source = from.tileMaps.Get(slot);
        if (!source)
            return 0;
        TileMap* copy = source->Clone();
        CollisionHandle handle = StoreTileMap(copy, position);
        if (!handle)
        {
            delete copy;
            return 0;
        }
        copy->SetOwner(owner);
        return handle;
    }
    default:
        return 0;
    }
}

bool CollisionLayer::RemoveDynamicObject(int32_t slot)
{
    return RemoveSlot(dynamicObjects, slot);
}

bool CollisionLayer::RemoveStaticCircle(int32_t slot)
{
    StaticCollisionCircle* circle = staticCircles.Get(slot);
    if (!circle)
        return false;
    // The id is read from the circle, so the map entry has to go before RemoveSlot deletes the
    // object. Erasing it also lets a later circle use the id.
    staticCircleSlotById.erase(circle->GetId());
    // The cells keep naming the slot; static slots are never reused, and
    // every walk over a cell skips empty slots.
    return RemoveSlot(staticCircles, slot);
}

bool CollisionLayer::RemoveStaticLineSegment(int32_t slot)
{
    StaticCollisionLineSegment* segment = staticLineSegments.Get(slot);
    if (!segment)
        return false;
    staticLineSegmentSlotById.erase(segment->GetId());
    return RemoveSlot(staticLineSegments, slot);
}

bool CollisionLayer::RemoveTileMap(int32_t slot)
{
    TileMap* tileMap = tileMaps.Get(slot);
    if (!tileMap)
        return false;
    tileMapSlotById.erase(tileMap->GetId());
    return RemoveSlot(tileMaps, slot);
}

void CollisionLayer::ClearStaticCircles()
{
    DeleteAll(staticCircles);
    staticCircles.count = 1;
    staticCircles.freeSlots.clear();
    staticCircleSlotById.clear();
    // Slot numbers start again at 1, so a cell entry left behind would name whichever circle takes
    // that number next.
    for (int32_t column = 0; column < grid.GetColumns(); ++column)
        for (int32_t row = 0; row < grid.GetRows(); ++row)
            grid.GetCell(column, row).staticCircles.Clear();
}

void CollisionLayer::ClearStaticLineSegments()
{
    DeleteAll(staticLineSegments);
    staticLineSegments.count = 1;
    staticLineSegments.freeSlots.clear();
    staticLineSegmentSlotById.clear();
    for (int32_t column = 0; column < grid.GetColumns(); ++column)
        for (int32_t row = 0; row < grid.GetRows(); ++row)
            grid.GetCell(column, row).staticLineSegments.Clear();
}

// Static shapes already stored keep their slots and ids, but this call does not enter them in the
// new cells.
bool CollisionLayer::SetGrid(const Math::Point2D& origin, int32_t width, int32_t height, int32_t rows,
                             int32_t columns, int32_t cellSize)
{
    return grid.Init(origin, width, height, rows, columns, cellSize);
}

MainCollisionObject* CollisionLayer::GetObject(int32_t kind, int32_t slot) const
{
    switch (kind)
    {
    case KIND_DYNAMIC_OBJECT:
        return dynamicObjects.Get(slot);
    case KIND_STATIC_CIRCLE:
        return staticCircles.Get(slot);
    case KIND_STATIC_LINE_SEGMENT:
        return staticLineSegments.Get(slot);
    case KIND_TILE_MAP:
        return tileMaps.Get(slot);
    default:
        return nullptr;
    }
}

StaticCollisionCircle* CollisionLayer::GetStaticCircleById(int32_t id) const
{
    return FindById(staticCircles, staticCircleSlotById, id);
}

StaticCollisionLineSegment* CollisionLayer::GetStaticLineSegmentById(int32_t id) const
{
    return FindById(staticLineSegments, staticLineSegmentSlotById, id);
}

TileMap* CollisionLayer::GetTileMapById(int32_t id) const
{
    return FindById(tileMaps, tileMapSlotById, id);
}

// The circle is entered in the cells its outline passes through, sampled at
// 361 angles; the cells wholly inside it are not.
void CollisionLayer::InsertStaticCircle(int32_t slot)
{
    // Without cells the circle is still stored and gets its handle; it is just listed nowhere.
    if (!grid.HasCells())
        return;
    const Math::Circle2D& circle = staticCircles.Get(slot)->GetCircle();
    const float cx = circle.center.x - grid.GetOrigin().x;
    const float cy = circle.center.y - grid.GetOrigin().y;
    const float r = circle.radius;
    const float cellSize = grid.GetCellSize();
    bool entered = false;
    int32_t lastColumn = 0;
    int32_t lastRow = 0;
    for (float a = 0.0f; a < kFullTurn; a += kAngleStep)
    {
        // Adding a half before cutting the fraction rounds positive coordinates to the nearest
        // whole number. At angle 0, centre 250 and radius 40 give 290.5, so x is 290 and, with
        // cells of 100, the column is 2.
        int32_t x = TruncateToInt(cx + r * std::cos(a) + 0.5f);
        int32_t y = TruncateToInt(cy + r * std::sin(a) + 0.5f);
        int32_t column = TruncateToInt(static_cast<float>(x) / cellSize);
        int32_t row = TruncateToInt(static_cast<float>(y) / cellSize);
        // Skips a sample in the same cell as the one before. The entered flag is needed because
        // lastColumn and lastRow start at 0, which would make a first sample in cell (0, 0) look
        // like a repeat. A cell the outline returns to later is passed to the grid again.
        if (entered && column == lastColumn && row == lastRow)
            continue;
        grid.AddStaticCircle(column, row, slot);
        entered = true;
        lastColumn = column;
        lastRow = row;
    }
}

// The segment is entered in every cell of its column and row range that
// holds one of its end points or that it crosses or runs along an edge of.
void CollisionLayer::InsertStaticLineSegment(int32_t slot)
{
    if (!grid.HasCells())
        return;
    const Math::LineSegment2D& world = staticLineSegments.Get(slot)->GetLineSegment();
    const Math::Point2D& origin = grid.GetOrigin();
    // The cell edges are tested against these points directly, so both have to be relative to the
    // grid's origin.
    Math::LineSegment2D local(Math::Point2D(world.a.x - origin.x, world.a.y - origin.y),
                              Math::Point2D(world.b.x - origin.x, world.b.y - origin.y));
    const float cellSize = grid.GetCellSize();
    int32_t firstColumn = TruncateToInt(local.a.x / cellSize);
    int32_t lastColumn = TruncateToInt(local.b.x / cellSize);
    int32_t firstRow = TruncateToInt(local.a.y / cellSize);
    int32_t lastRow = TruncateToInt(local.b.y / cellSize);
    // The end points come in either order, while the loops count upwards. Columns and rows can be
    // swapped separately because they only bound the cells to test; the test itself uses the
    // segment.
    if (firstColumn > lastColumn)
        std::swap(firstColumn, lastColumn);
    if (firstRow > lastRow)
        std::swap(firstRow, lastRow);
    if (firstColumn < 0)
        firstColumn = 0;
    if (firstRow < 0)
        firstRow = 0;
    // A range wholly off the grid ends up empty: columns 7 to 8 in a grid of 6 become 7 to 5, and
    // the loop does not run.
    if (lastColumn > grid.GetColumns() - 1)
        lastColumn = grid.GetColumns() - 1;
    if (lastRow > grid.GetRows() - 1)
        lastRow = grid.GetRows() - 1;
    // The range is the segment's bounding box, so each cell still needs its own test. With cells
    // of 100, (50, 50) to (250, 150) spans columns 0 to 2 and rows 0 to 1; of these six cells, (0,
    // 1) and (2, 0) are not touched and stay unlisted.
    for (int32_t column = firstColumn; column <= lastColumn; ++column)
    {
        for (int32_t row = firstRow; row <= lastRow; ++row)
        {
            const CollisionGridCell& cell = grid.GetCell(column, row);
            float left = cell.edgeLeft.a.x;
            float right = cell.edgeRight.a.x;
            float bottom = cell.edgeBottom.a.y;
            float top = cell.edgeTop.a.y;
            // The end point tests catch a segment lying wholly inside one cell, which meets none
            // of its edges. The edge tests catch cells it merely passes through. Borders count as
            // inside, so an end point on a shared edge can list the segment in both cells.
            bool listed = InClosedRectangle(local.a, left, right, bottom, top) ||
                          InClosedRectangle(local.b, left, right, bottom, top) ||
                          Touches(local, cell.edgeTop) || Touches(local, cell.edgeLeft) ||
                          Touches(local, cell.edgeRight) || Touches(local, cell.edgeBottom);
            if (listed)
                grid.AddStaticLineSegment(column, row, slot);
        }
    }
}
} // namespace Collision2D
