/*
 * Drives the collision engine through its handles: adding, removing, cloning, looking up and
 * clearing objects in layers, and undoing the effect of temporary objects on slot numbering. A
 * handle packs an index, a layer and a z, and the index combines a kind's base with a slot, or
 * with an engine-wide id in the handles that results carry. Dynamic slots are reused while static
 * ones are not. Layer and id counters are shared by the whole process, so tests that depend on
 * particular numbers clear the engine or reset the counters first. Several tests compare a world's
 * written bytes with those of a twin world that took a simpler path to the same state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_EngineState.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"
#include "foundation/core/Core_MemoryFile.h"

using namespace Collision2D;
using Math::Point2D;

namespace
{
// Undoes the handle in two stages, first into index, layer and z, then the index into kind and
// slot. An index that belongs to no kind yields -1.
int32_t SlotOf(CollisionHandle handle)
{
    uint32_t index;
    uint8_t layer;
    uint8_t z;
    DecodeCollisionHandle(handle, index, layer, z);
    CollisionKind kind;
    int32_t slot;
    return SplitHandleIndex(index, kind, slot) ? slot : -1;
}

// Construction already takes the next id from the shared counter, so the order of these calls
// decides the ids even for circles that are never added. The caller owns the circle until
// AddCollision returns a non-zero handle.
StaticCollisionCircle* MakeCircle(float x, float y, float radius, uint8_t z = 0)
{
    auto* circle = new StaticCollisionCircle();
    circle->SetCircle(Math::Circle2D(Point2D(x, y), radius));
    circle->SetZCollision(z);
    return circle;
}

// An object of a kind no layer stores.
struct ReservedKindObject : MainCollisionObject
{
    // Takes the kind code as given, which lets a test offer the engine kinds it has to refuse.
    explicit ReservedKindObject(int32_t kindCode) : MainCollisionObject(kindCode) {}
};

class EngineTest : public ::testing::Test
{
protected:
    // Clearing also restarts the process-wide counters, so the new layer gets index 0. Some tests
    // call this again to start a fresh world in the middle of a test.
    void SetUp() override
    {
        engine.Clear();
        layer = static_cast<uint8_t>(engine.AddLayer());
    }

    CollisionHandle AddDynamic(uint8_t z = 0) { return AddDynamicTo(layer, z); }

    // The engine takes over the new object. Its position of (1, 2) is what later checks read back.
    CollisionHandle AddDynamicTo(uint8_t into, uint8_t z = 0)
    {
        auto* object = new DynamicObject();
        object->SetZCollision(static_cast<int8_t>(z));
        return engine.AddCollision(object, into, Point2D(1, 2));
    }

    // The layer's six first objects, the fourth and the second gone: slots 4
    // and 2 free, in that order, and the count at 7.
    void AddSixAndRemoveTheFourthAndSecond(uint8_t into)
    {
        std::vector<CollisionHandle> first;
        for (int i = 0; i < 6; ++i)
            first.push_back(AddDynamicTo(into));
        // Slots count from 1, so element 3 of the list sits in slot 4. The order of the two
        // removals matters, because freed slots are handed out again in that order.
        ASSERT_TRUE(engine.RemoveCollision(first[3]));
        ASSERT_TRUE(engine.RemoveCollision(first[1]));
    }

    // The engine's full written state. Free slots, counts and capacities influence it, so equal
    // bytes mean more than equal objects.
    std::vector<uint8_t> World() const
    {
        Core::MemoryFile file;
        engine.Write(file);
        return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    }

    CollisionEngine engine;
    uint8_t layer = 0;
};
} // namespace

TEST_F(EngineTest, DynamicSlotsAreReusedOldestFirst)
{
    std::vector<CollisionHandle> handles;
    for (int i = 0; i < 6; ++i)
        handles.push_back(AddDynamic(3));
    // Slot 0 is not given out: the dynamic range starts at index 9535, so the first object gets
    // 9536.
    EXPECT_EQ(handles[0], EncodeCollisionHandle(9536, layer, 3));
    EXPECT_EQ(SlotOf(handles[5]), 6);

    ASSERT_TRUE(engine.RemoveCollision(handles[2]));
    EXPECT_FALSE(engine.RemoveCollision(handles[2])); // the slot is empty now
    EXPECT_EQ(engine.GetCollisionObject(handles[2]), nullptr);
    EXPECT_EQ(SlotOf(AddDynamic()), 3);

    // This handle was made for an object already removed, yet it works again, since it names slot
    // 3 and not the object that once sat there.
    ASSERT_TRUE(engine.RemoveCollision(handles[2]));
    ASSERT_TRUE(engine.RemoveCollision(handles[4]));
    // Freed slots come back in the order they were freed, 3 and then 5; only when none is left
    // does a new slot, 7, open.
    EXPECT_EQ(SlotOf(AddDynamic()), 3);
    EXPECT_EQ(SlotOf(AddDynamic()), 5);
    EXPECT_EQ(SlotOf(AddDynamic()), 7);

    auto* object = static_cast<DynamicObject*>(engine.GetCollisionObject(handles[5]));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetListIndex(), 6);
    EXPECT_EQ(object->GetPosition(), Point2D(1, 2));
}

TEST_F(EngineTest, SlotArraysGrowByTheirStep)
{
    CollisionLayer* l = engine.GetLayer(layer);
    // The count includes the unused slot 0: 23 objects make it 24, just under the capacity of 25.
    for (int i = 0; i < 23; ++i)
        AddDynamic();
    EXPECT_EQ(l->GetDynamicObjectSlots().capacity, 25);
    // The count reaches 25, which would fill the array, so it grows by another 25 to 50.
    AddDynamic();
    EXPECT_EQ(l->GetDynamicObjectSlots().capacity, 50);
    EXPECT_EQ(l->GetDynamicObjectSlots().count, 25);
    for (int i = 0; i < 8; ++i)
        engine.AddCollision(MakeCircle(10, 10, 5), layer, Point2D());
    // Circles grow in steps of 10: eight of them give a count of 9, and the ninth brings it to 10
    // and the capacity to 20.
    EXPECT_EQ(l->GetStaticCircleSlots().capacity, 10);
    CollisionHandle ninth = engine.AddCollision(MakeCircle(10, 10, 5), layer, Point2D());
    EXPECT_EQ(SlotOf(ninth), 9);
    EXPECT_EQ(l->GetStaticCircleSlots().capacity, 20);
}

// Objects that came and went since the engine's slots were noted leave
// them as they were: the free slots of then in their order, the count and
// capacity of then (the world writes the same bytes), whatever order they
// went in; one that stays keeps its slot, which is no longer free.
TEST_F(EngineTest, SlotsComeBackAsTheyWereOnceWhatCameInTheMeantimeHasGone)
{
    struct Case
    {
        const char* what;
        std::vector<int> removedInOrder; // of the objects added since, by when they came
        int staying;                     // -1: none stays
    };
    const Case cases[] = {
        {"newest first",
         {29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15,
          14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1,  0},
         -1},
        {"oldest first",
         {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
          15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29},
         -1},
        {"one stays",
         {2,  0,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
          16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29},
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts each case from an empty engine, as the cases share one test body.
        SetUp();
        std::vector<CollisionHandle> first;
        for (int i = 0; i < 6; ++i)
            first.push_back(AddDynamic());
        ASSERT_TRUE(engine.RemoveCollision(first[3]));
        ASSERT_TRUE(engine.RemoveCollision(first[1]));
        // Has to be noted before the thirty objects arrive, as it describes the state to return
        // to.
        const std::vector<CollisionLayer::SlotOrder> before = engine.GetSlotOrder();
        Core::MemoryFile world;
        engine.Write(world);

        // Thirty more: slots 4 and 2, then 7 on, past the first capacity.
        std::vector<CollisionHandle> since;
        // Two objects fill the free slots and 28 take slots 7 to 34, which forces the array past
        // its capacity of 25.
        for (int i = 0; i < 30; ++i)
            since.push_back(AddDynamic());
        ASSERT_EQ(SlotOf(since[0]), 4);
        ASSERT_EQ(SlotOf(since[1]), 2);
        for (int index : c.removedInOrder)
            ASSERT_TRUE(engine.RemoveCollision(since[static_cast<size_t>(index)]));
        // Runs after the removals, which by themselves leave the free slots in the order of
        // removal. Element 0 belongs to this layer because the engine has no other.
        engine.GetLayer(layer)->KeepSlotOrder(before[0]);

        const CollisionSlots<DynamicObject>& slots = engine.GetLayer(layer)->GetDynamicObjectSlots();
        EXPECT_EQ(slots.count, 7);
        EXPECT_EQ(slots.capacity, 25);
        if (c.staying < 0)
        {
            Core::MemoryFile again;
            engine.Write(again);
            EXPECT_EQ(std::vector<uint8_t>(again.GetData(), again.GetData() + again.GetSize()),
                      std::vector<uint8_t>(world.GetData(), world.GetData() + world.GetSize()));
            EXPECT_EQ(slots.freeSlots, (std::vector<int32_t>{4, 2}));
        }
        else
        {
            // The object that stays came second and sits in slot 2, so only 4 is free. That slot
            // lies below the count of 7, so the count can still go back.
            EXPECT_EQ(slots.freeSlots, std::vector<int32_t>{4});
            EXPECT_NE(engine.GetCollisionObject(since[static_cast<size_t>(c.staying)]), nullptr);
        }
        // Slot 4 was the first one free at the time of noting and is so again in each case.
        EXPECT_EQ(SlotOf(AddDynamic()), 4);
    }
}

// Objects added since the slots were noted that are still there, reseated in
// the order they were made, take the slots they would have taken had none
// of the others (added and removed meanwhile) been added: the world is the
// one a twin writes that only ever added them.
TEST_F(EngineTest, ObjectsAddedSinceTakeTheSlotsTheyWouldHaveTakenAlone)
{
    // Both the twin and the tested world start here, so a difference in their bytes comes only
    // from what follows.
    auto startWorld = [this]
    {
        SetUp();
        std::vector<CollisionHandle> first;
        for (int i = 0; i < 6; ++i)
            first.push_back(AddDynamic());
        ASSERT_TRUE(engine.RemoveCollision(first[3]));
        ASSERT_TRUE(engine.RemoveCollision(first[1]));
    };
    auto world = [this]
    {
        Core::MemoryFile file;
        engine.Write(file);
        return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    };
    // Only the two ever added: slots 4 and 2.
    startWorld();
    ASSERT_EQ(SlotOf(AddDynamic()), 4);
    ASSERT_EQ(SlotOf(AddDynamic()), 2);
    // The twin's bytes, taken with only the two lasting objects ever added after the start.
    const std::vector<uint8_t> alone = world();

    startWorld();
    const std::vector<CollisionLayer::SlotOrder> before = engine.GetSlotOrder();
    const CollisionHandle passing = AddDynamic();    // slot 4
    const CollisionHandle first = AddDynamic();      // slot 2
    const CollisionHandle second = AddDynamic();     // slot 7
    const CollisionHandle passingToo = AddDynamic(); // slot 8
    ASSERT_TRUE(engine.RemoveCollision(passing));
    ASSERT_TRUE(engine.RemoveCollision(passingToo));
    // Slots 2 and 7 were not occupied when the order was noted, so their present objects count as
    // added since; the four older ones must not appear.
    EXPECT_EQ(engine.GetAddedDynamicObjects(before), (std::vector<CollisionHandle>{first, second}));

    // The pointers are fetched now because reseating changes the slots, after which the old
    // handles no longer name these objects.
    const auto* firstObject = static_cast<DynamicObject*>(engine.GetCollisionObject(first));
    const auto* secondObject = static_cast<DynamicObject*>(engine.GetCollisionObject(second));
    // The order of this list decides the seats. The first object moves from slot 2 to 4 and the
    // second from 7 to 2, so a slot one of them leaves is taken by the other.
    const std::vector<CollisionHandle> seated = engine.ReseatAddedDynamicObjects(before, {first, second});
    ASSERT_EQ(seated.size(), 2u);
    EXPECT_EQ(SlotOf(seated[0]), 4);
    EXPECT_EQ(SlotOf(seated[1]), 2);
    // The objects themselves move; a copy would have another address.
    EXPECT_EQ(engine.GetCollisionObject(seated[0]), firstObject);
    EXPECT_EQ(engine.GetCollisionObject(seated[1]), secondObject);
    // The object's own record of its slot has to follow the move, as it is part of what it writes.
    EXPECT_EQ(firstObject->GetListIndex(), 4);
    EXPECT_EQ(world(), alone);
}

// Objects added since that outnumber the slots free then take those, then
// new slots from the count of then on, in the order they were made, whichever
// of the objects added meanwhile have gone: the world is the one a twin
// writes that only ever added them.
TEST_F(EngineTest, ObjectsAddedPastTheSlotCountOfThenTakeTheNextSlotsFromThatCount)
{
    struct Case
    {
        const char* what;
        int added;                  // after the slots were noted: slots 4, 2, 7, 8, 9, ...
        std::vector<size_t> gone;   // of those, by when they came
        std::vector<int32_t> seats; // of those that stay, in the order they came
    };
    // In the last case the six objects get slots 4, 2, 7, 8, 9 and 10. Those in 4 and 7 go, and
    // the remaining ones in 2, 8, 9 and 10 are moved to 4, 2, 7 and 8.
    const Case cases[] = {
        {"none gone", 4, {}, {4, 2, 7, 8}},
        {"the one at the count of then gone", 5, {2}, {4, 2, 7, 8}},
        {"those in the free slots of then gone", 5, {0, 1}, {4, 2, 7}},
        {"one in a free slot of then and the one at the count of then gone", 6, {0, 2}, {4, 2, 7, 8}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetUp();
        AddSixAndRemoveTheFourthAndSecond(layer);
        // The twin gets only as many objects as will stay, which then fall into the expected seats
        // by themselves.
        for (size_t i = 0; i < c.seats.size(); ++i)
            AddDynamic();
        const std::vector<uint8_t> alone = World();

        SetUp();
        AddSixAndRemoveTheFourthAndSecond(layer);
        const std::vector<CollisionLayer::SlotOrder> before = engine.GetSlotOrder();
        std::vector<CollisionHandle> added;
        for (int i = 0; i < c.added; ++i)
            added.push_back(AddDynamic());
        std::vector<CollisionHandle> staying;
        std::vector<const MainCollisionObject*> objects;
        for (size_t i = 0; i < added.size(); ++i)
        {
            // Picks by order of arrival, not by slot: index 2 is the object in slot 7.
            if (std::find(c.gone.begin(), c.gone.end(), i) != c.gone.end())
            {
                ASSERT_TRUE(engine.RemoveCollision(added[i]));
                continue;
            }
            // Kept in the order they were made, which is the order the reseating needs.
            staying.push_back(added[i]);
            objects.push_back(engine.GetCollisionObject(added[i]));
        }
        std::vector<CollisionHandle> found = engine.GetAddedDynamicObjects(before);
        // Both lists are sorted, so this compares which objects are found and leaves their order
        // open.
        std::sort(found.begin(), found.end());
        std::vector<CollisionHandle> expected = staying;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << "an object added since is not found, or one of then is";

        const std::vector<CollisionHandle> seated = engine.ReseatAddedDynamicObjects(before, staying);
        ASSERT_EQ(seated.size(), c.seats.size());
        for (size_t i = 0; i < seated.size(); ++i)
        {
            EXPECT_EQ(SlotOf(seated[i]), c.seats[i]) << "object " << i;
            EXPECT_EQ(engine.GetCollisionObject(seated[i]), objects[i]) << "object " << i;
        }
        // Equal bytes also cover the slot count and capacity, which the seat checks above do not
        // look at.
        EXPECT_EQ(World(), alone);
    }
}

// Objects added since in two layers, reseated in the order they were made
// (which mixes the layers, whose added objects take the same slot numbers):
// each stays in its own layer, takes the slot it would have taken had only
// those of its layer been added, and its handle now comes back at its own
// place in the list; the world is the one a twin writes that only ever added
// them, in that order.
TEST_F(EngineTest, ObjectsAddedSinceInTwoLayersAreReseatedEachInItsOwnLayerAndPlace)
{
    uint8_t other = 0;
    // Both layers start alike, with slots 4 and 2 free, so equal slot numbers in different layers
    // can be told apart only by the layer in the handle.
    auto startWorld = [&]
    {
        SetUp();
        other = static_cast<uint8_t>(engine.AddLayer());
        AddSixAndRemoveTheFourthAndSecond(layer);
        AddSixAndRemoveTheFourthAndSecond(other);
    };
    // In the order made: the other layer's, this one's, the other's, this one's.
    startWorld();
    // Four objects in the same alternating order as the list reseated below.
    for (int i = 0; i < 2; ++i)
    {
        AddDynamicTo(other);
        AddDynamicTo(layer);
    }
    const std::vector<uint8_t> alone = World();

    startWorld();
    const std::vector<CollisionLayer::SlotOrder> before = engine.GetSlotOrder();
    const CollisionHandle passing = AddDynamicTo(layer);      // slot 4
    const CollisionHandle otherFirst = AddDynamicTo(other);   // slot 4
    const CollisionHandle first = AddDynamicTo(layer);        // slot 2
    const CollisionHandle otherPassing = AddDynamicTo(other); // slot 2
    const CollisionHandle otherSecond = AddDynamicTo(other);  // slot 7
    const CollisionHandle second = AddDynamicTo(layer);       // slot 7
    ASSERT_TRUE(engine.RemoveCollision(passing));
    ASSERT_TRUE(engine.RemoveCollision(otherPassing));
    // Alternates between the layers on purpose: an implementation that worked layer by layer and
    // joined the results would return handles at the wrong places.
    const std::vector<CollisionHandle> made = {otherFirst, first, otherSecond, second};
    std::vector<const MainCollisionObject*> objects;
    // Remembers the object behind each handle before the handles go stale.
    for (const CollisionHandle handle : made)
        objects.push_back(engine.GetCollisionObject(handle));

    const std::vector<CollisionHandle> seated = engine.ReseatAddedDynamicObjects(before, made);
    // Within each layer the first object made gets slot 4 and the second slot 2, which leaves slot
    // 7 unused in both.
    const struct
    {
        uint8_t layer;
        int32_t slot;
    } expected[] = {{other, 4}, {layer, 4}, {other, 2}, {layer, 2}};
    ASSERT_EQ(seated.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i)
    {
        uint32_t index = 0;
        uint8_t seatedLayer = 0, z = 0;
        DecodeCollisionHandle(seated[i], index, seatedLayer, z);
        // The slot numbers repeat across the two layers, so the layer has to be checked as well.
        EXPECT_EQ(seatedLayer, expected[i].layer) << "object " << i;
        EXPECT_EQ(SlotOf(seated[i]), expected[i].slot) << "object " << i;
        EXPECT_EQ(engine.GetCollisionObject(seated[i]), objects[i]) << "object " << i;
    }
    EXPECT_EQ(World(), alone);
}

TEST_F(EngineTest, EveryByHandleOperationChecksLayerKindAndSlot)
{
    CollisionHandle dynamic = AddDynamic(4);
    CollisionHandle circle = engine.AddCollision(MakeCircle(50, 50, 10, 2), layer, Point2D());
    ASSERT_NE(circle, 0u);
    // The circle range begins at 535, and its first usable slot is 1.
    EXPECT_EQ(circle, EncodeCollisionHandle(536, layer, 2));
    // Takes slot 2 and empties it again, for a handle that is well formed but names nothing.
    CollisionHandle removed = AddDynamic();
    ASSERT_TRUE(engine.RemoveCollision(removed));

    // Handles that decode but must not resolve: slot 0 of a kind, indices between or below the
    // kind ranges, slots past the count, a missing layer and an emptied slot.
    const std::vector<std::pair<const char*, CollisionHandle>> nothing = {
        {"zero", 0},
        {"slot 0 of the circles", EncodeCollisionHandle(535, layer, 0)},
        {"slot 0 of the dynamic objects", EncodeCollisionHandle(9535, layer, 0)},
        {"reserved range", EncodeCollisionHandle(7000, layer, 0)},
        {"below the circles", EncodeCollisionHandle(100, layer, 0)},
        {"beyond the slot count", EncodeCollisionHandle(9535 + 50, layer, 0)},
        {"far beyond the slot count", EncodeCollisionHandle(65535, layer, 0)},
        {"circle slot beyond the count", EncodeCollisionHandle(540, layer, 0)},
        {"a layer that does not exist", EncodeCollisionHandle(9536, 9, 0)},
        {"an emptied slot", removed},
        {"a tile-map slot never filled", EncodeCollisionHandle(8536, layer, 0)},
    };
    // Each operation signals failure in its own way, with null, false or a zero handle, and none
    // may touch another object.
    for (const auto& [name, handle] : nothing)
    {
        EXPECT_EQ(engine.GetCollisionObject(handle), nullptr) << name;
        EXPECT_EQ(engine.GetCollisionObjectByResultHandle(handle), nullptr) << name;
        EXPECT_EQ(engine.GetCollisionData(handle), nullptr) << name;
        EXPECT_FALSE(engine.SetObjectPosition(handle, Point2D(1, 1))) << name;
        EXPECT_FALSE(engine.SetObjectOldPosition(handle, Point2D(1, 1))) << name;
        EXPECT_FALSE(engine.SetObjectOrientation(handle, 1)) << name;
        EXPECT_FALSE(engine.SetObjectOldOrientation(handle, 1)) << name;
        EXPECT_FALSE(engine.SetObjectCenter(handle, Point2D(1, 1))) << name;
        EXPECT_EQ(engine.CloneCollision(handle, Point2D(), nullptr), 0u) << name;
        EXPECT_FALSE(engine.RemoveCollision(handle)) << name;
    }
    // Operations without meaning for a kind do nothing.
    EXPECT_EQ(engine.GetCollisionData(circle), nullptr);
    EXPECT_FALSE(engine.SetObjectOrientation(circle, 5));
    EXPECT_FALSE(engine.SetObjectPosition(circle, Point2D()));
    // z is informational: a handle with another z names the same object.
    EXPECT_EQ(engine.GetCollisionObject(dynamic ^ (0x7Fu << 16)), engine.GetCollisionObject(dynamic));
    EXPECT_NE(engine.GetCollisionData(dynamic), nullptr);
    // Layer 5 does not exist, so there is nothing to clear.
    EXPECT_FALSE(engine.ClearStaticShapes(5));
    StaticCollisionCircle* stray = MakeCircle(0, 0, 1);
    EXPECT_EQ(engine.AddCollision(stray, 7, Point2D()), 0u) << "unknown layer";
    // A refused object still belongs to the caller, so it has to be deleted here.
    delete stray;
}

TEST_F(EngineTest, RefusedObjectsStayWithTheCaller)
{
    for (int32_t kind : {1, 4, 5, 7, -1})
    {
        // Lives on the stack, which works only because the engine refuses it and so never takes
        // ownership.
        ReservedKindObject object(kind);
        EXPECT_EQ(engine.AddCollision(&object, layer, Point2D()), 0u) << kind;
    }
    EXPECT_EQ(engine.AddCollision(nullptr, layer, Point2D()), 0u);
    StaticCollisionCircle* circle = MakeCircle(0, 0, 1);
    ASSERT_NE(engine.AddCollision(circle, layer, Point2D()), 0u);
    // A second seat for the same pointer would leave two slots owning one object. It is not
    // deleted here, as the first call handed it over.
    EXPECT_EQ(engine.AddCollision(circle, layer, Point2D()), 0u) << "the same shape twice";
}

TEST_F(EngineTest, KindsRefuseSlotsAndIdsBeyondTheirRange)
{
    // Takes the whole circle range of the layer. Ids and slots rise together here, both starting
    // at 1 after the clear.
    for (int32_t i = 1; i <= kMaxStaticCircleSlot; ++i)
    {
        CollisionHandle handle =
            engine.AddCollision(MakeCircle(float(i % 60) * 10, float(i / 60) * 9, 1), layer, Point2D());
        ASSERT_NE(handle, 0u) << i;
    }
    StaticCollisionCircle* extra = MakeCircle(5, 5, 1);
    // One past the last usable id, because the loop used up 1 to 2999.
    EXPECT_EQ(extra->GetId(), 3000);
    EXPECT_EQ(engine.AddCollision(extra, layer, Point2D()), 0u);
    delete extra;
    // A clone would take an id beyond the range as well.
    EXPECT_EQ(engine.CloneCollision(EncodeCollisionHandle(536, layer, 0), Point2D(), nullptr), 0u);

    for (int32_t i = 1; i <= kMaxTileMapSlot; ++i)
        ASSERT_NE(engine.AddCollision(new TileMap(), layer, Point2D()), 0u) << i;
    auto* extraMap = new TileMap();
    EXPECT_EQ(engine.AddCollision(extraMap, layer, Point2D()), 0u);
    delete extraMap;
    CollisionHandle lastMap = EncodeCollisionHandle(kTileMapBase + 999, layer, 0);
    EXPECT_NE(engine.GetCollisionObject(lastMap), nullptr);

    // Static slots are never reused, so a layer refuses once its last slot is taken.
    ASSERT_TRUE(engine.RemoveCollision(EncodeCollisionHandle(540, layer, 0)));
    // Gives the next circle an id that is within range and no longer in use, so the refusal below
    // can come only from the exhausted slots.
    EngineState::SetStaticCircleIdCounter(5);
    StaticCollisionCircle* reusedId = MakeCircle(0, 0, 1);
    EXPECT_EQ(reusedId->GetId(), 5);
    EXPECT_EQ(engine.AddCollision(reusedId, layer, Point2D()), 0u);
    delete reusedId;
}

TEST_F(EngineTest, ResultHandlesNameStaticShapesAndTileMapsByEngineWideId)
{
    uint8_t second = static_cast<uint8_t>(engine.AddLayer());
    StaticCollisionCircle* c1 = MakeCircle(10, 10, 5);
    StaticCollisionCircle* c2 = MakeCircle(20, 20, 5);
    StaticCollisionCircle* c3 = MakeCircle(30, 30, 5);
    engine.AddCollision(c1, layer, Point2D());
    engine.AddCollision(c2, layer, Point2D());
    engine.AddCollision(c3, second, Point2D());
    // Ids run across layers: this circle sits in slot 1 of the second layer but has id 3.
    ASSERT_EQ(c3->GetId(), 3);
    // Removing the circle with id 1 opens slot 1, which is not reused, so the next circle gets
    // slot 3 and id 4. From there on, slot and id differ in this layer.
    ASSERT_TRUE(engine.RemoveCollision(EncodeCollisionHandle(kStaticCircleBase + 1, layer, 0)));
    StaticCollisionCircle* c4 = MakeCircle(40, 40, 5);
    CollisionHandle c4Handle = engine.AddCollision(c4, layer, Point2D());
    EXPECT_EQ(SlotOf(c4Handle), 3);
    ASSERT_EQ(c4->GetId(), 4);

    // Segments count their ids separately, so this one gets id 1 although four circles came before
    // it.
    auto* segment = new StaticCollisionLineSegment();
    segment->SetLineSegment(Math::LineSegment2D(Point2D(0, 0), Point2D(50, 0)));
    engine.AddCollision(segment, second, Point2D());
    // Both maps take slot 1 of their own layer, while their ids are 1 and 2.
    auto* firstMap = new TileMap();
    auto* secondMap = new TileMap();
    engine.AddCollision(firstMap, layer, Point2D());
    engine.AddCollision(secondMap, second, Point2D(3, 4));
    EXPECT_EQ(secondMap->GetPosition(), Point2D(3, 4));

    struct Case
    {
        const char* name;
        CollisionHandle resultHandle;
        MainCollisionObject* expected;
    };
    // The layer must match as well as the id: circle 3 is found in the second layer and not in the
    // first.
    const std::vector<Case> cases = {
        {"circle id 4 in slot 3", EncodeCollisionHandle(kStaticCircleBase + 4, layer, 0), c4},
        {"circle id 2 in slot 2", EncodeCollisionHandle(kStaticCircleBase + 2, layer, 0), c2},
        {"circle id 3 in slot 1 of the second layer", EncodeCollisionHandle(kStaticCircleBase + 3, second, 0),
         c3},
        {"removed circle id 1", EncodeCollisionHandle(kStaticCircleBase + 1, layer, 0), nullptr},
        {"circle id 3 is not in the first layer", EncodeCollisionHandle(kStaticCircleBase + 3, layer, 0),
         nullptr},
        {"segment id 1", EncodeCollisionHandle(kStaticLineSegmentBase + 1, second, 0), segment},
        {"tile map id 2 in slot 1", EncodeCollisionHandle(kTileMapBase + 2, second, 0), secondMap},
        {"tile map id 1", EncodeCollisionHandle(kTileMapBase + 1, layer, 0), firstMap},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine.GetCollisionObjectByResultHandle(c.resultHandle), c.expected) << c.name;
    // By-handle dispatch still goes by slot.
    EXPECT_EQ(engine.GetCollisionObject(c4Handle), c4);
    // Read as a slot, 4 is past this layer's last circle in slot 3; read as an id, the same handle
    // found the circle above.
    EXPECT_EQ(engine.GetCollisionObject(EncodeCollisionHandle(kStaticCircleBase + 4, layer, 0)), nullptr);
}

TEST_F(EngineTest, ClonesTakeFreeSlotsFreshIdsAndTheGivenOwner)
{
    CollisionHandle source = AddDynamic(6);
    CollisionHandle other = AddDynamic();
    auto* sourceObject = static_cast<DynamicObject*>(engine.GetCollisionObject(source));
    // An arbitrary pointer that differs from the owner passed to the clone, so inheriting it would
    // be noticed.
    sourceObject->SetOwner(&engine);
    ASSERT_TRUE(engine.SetObjectCenter(source, Point2D(1, 1)));
    EXPECT_EQ(sourceObject->GetPosition(), Point2D(0, 1)); // position + centre stays (1, 2)
    // Frees slot 2, which the clone then takes, giving index 9537.
    ASSERT_TRUE(engine.RemoveCollision(other));
    int owner = 0;
    CollisionHandle copy = engine.CloneCollision(source, Point2D(10, 10), &owner);
    EXPECT_EQ(copy, EncodeCollisionHandle(9537, layer, 6));
    auto* copyObject = static_cast<DynamicObject*>(engine.GetCollisionObject(copy));
    EXPECT_EQ(copyObject->GetListIndex(), 2);
    EXPECT_EQ(copyObject->GetOwner(), &owner);
    // The centre is copied too and subtracted from the requested position: (10, 10) - (1, 1).
    EXPECT_EQ(copyObject->GetPosition(), Point2D(9, 9));
    // The copy needs results of its own, or its collisions would appear in those of the source.
    EXPECT_NE(engine.GetCollisionData(copy), engine.GetCollisionData(source));

    StaticCollisionCircle* circle = MakeCircle(100, 100, 20, 9);
    circle->SetUserId(77);
    CollisionHandle circleHandle = engine.AddCollision(circle, layer, Point2D());
    CollisionHandle circleCopy = engine.CloneCollision(circleHandle, Point2D(), nullptr);
    auto* copied = static_cast<StaticCollisionCircle*>(engine.GetCollisionObject(circleCopy));
    ASSERT_NE(copied, nullptr);
    // Cloning a static shape takes the next id from the counter, while user id and z are carried
    // over.
    EXPECT_EQ(copied->GetId(), circle->GetId() + 1);
    EXPECT_EQ(copied->GetUserId(), 77u);
    EXPECT_EQ(copied->GetZ_Collision(), 9);
    // Changing the copy must leave the source's radius at 20, so the geometry is not shared.
    copied->GetCircle().radius = 1;
    EXPECT_EQ(circle->GetCircle().radius, 20);
    // The copy is also entered in the layer's grid, under its own slot; a shape missing there
    // could not be found by cell.
    EXPECT_TRUE(engine.GetLayer(layer)->GetGrid().GetCell(1, 1).staticCircles.Contains(SlotOf(circleCopy)));
}

// A copy of an object of another engine (a template of the running game
// copied into the engines a save game is read into): the handle names an
// object of the source, whatever this engine holds at that slot, and the
// copy goes into this engine's layer of the same index. A handle the source
// does not resolve, or whose layer this engine lacks, copies nothing.
TEST(CollisionEngineCloneFromTest, TheHandleNamesAnObjectOfTheSourceEngine)
{
    const CollisionHandle named = EncodeCollisionHandle(9536, 0, 3);
    // Tolerates a missing layer, since some cases leave one of the engines without any.
    auto dynamicAt = [](const CollisionEngine& engine, int32_t slot) -> const DynamicObject*
    { return engine.GetLayer(0) ? engine.GetLayer(0)->GetDynamicObject(slot) : nullptr; };
    struct Case
    {
        const char* what;
        bool sourceHasTheLayer;
        bool sourceHoldsTheObject;
        bool hasTheLayer;
        // An object of this engine's own at the slot the handle names.
        bool holdsAnObjectThere;
        bool copied;
    };
    // The second case matters most: resolving the handle in the wrong engine would copy the object
    // at (7, 0) with z 0. In the third and fourth that same object would make a wrong lookup
    // succeed.
    const Case cases[] = {
        {"into an empty layer", true, true, true, false, true},
        {"into a layer holding another object at that slot", true, true, true, true, true},
        {"from an engine without the handle's layer", false, false, true, true, false},
        {"from an empty slot of the source", true, false, true, true, false},
        {"into an engine without the handle's layer", true, true, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CollisionEngine source;
        CollisionEngine engine;
        // Each engine's first layer is layer 0, as in an engine just cleared
        // (the layer counter is process-wide).
        auto addLayer = [](CollisionEngine& to)
        {
            EngineState::ResetCounters();
            to.AddLayer();
        };
        auto add = [](CollisionEngine& into, float x, int8_t z)
        {
            auto* object = new DynamicObject();
            object->SetZCollision(z);
            return into.AddCollision(object, 0, Point2D(x, 0));
        };
        if (c.sourceHasTheLayer)
            addLayer(source);
        if (c.hasTheLayer)
            addLayer(engine);
        if (c.sourceHoldsTheObject)
        {
            // Confirms that the source's object really is the one the handle names, with slot 1
            // and z 3.
            ASSERT_EQ(add(source, 5, 3), named);
        }
        if (c.holdsAnObjectThere)
        {
            ASSERT_EQ(add(engine, 7, 0), EncodeCollisionHandle(9536, 0, 0));
        }
        // Both pointers are taken before the clone, so the checks below can show that neither
        // object was replaced.
        const DynamicObject* original = dynamicAt(source, 1);
        const DynamicObject* own = dynamicAt(engine, 1);

        int owner = 0;
        const CollisionHandle copy = engine.CloneCollisionFrom(source, named, Point2D(10, 10), &owner);
        EXPECT_EQ(copy != 0, c.copied);
        // Nothing of either engine changed but the copy.
        EXPECT_EQ(dynamicAt(source, 1), original);
        // Nothing may be added to the source; a copy placed there by mistake would be in slot 2.
        EXPECT_EQ(dynamicAt(source, 2), nullptr);
        if (own)
        {
            EXPECT_EQ(dynamicAt(engine, 1), own);
            EXPECT_EQ(own->GetPosition(), Point2D(7, 0));
        }
        if (!c.copied)
        {
            // Looks at the slot a copy would have taken: 2 beside this engine's own object,
            // otherwise 1.
            EXPECT_EQ(dynamicAt(engine, own ? 2 : 1), nullptr);
            continue;
        }
        // The next free slot of this engine's layer, with the source's z.
        EXPECT_EQ(copy, EncodeCollisionHandle(own ? 9537 : 9536, 0, 3));
        const auto* copied = static_cast<const DynamicObject*>(engine.GetCollisionObject(copy));
        // Reports a null copy and moves on to the next case, where an assertion would end the
        // whole test.
        EXPECT_NE(copied, nullptr);
        if (!copied)
            continue;
        EXPECT_NE(copied, original);
        EXPECT_EQ(copied->GetOwner(), &owner);
        EXPECT_EQ(copied->GetPosition(), Point2D(10, 10));
    }
}

TEST_F(EngineTest, ClearRestartsLayersAndIdCounters)
{
    // Uses up an id, and the next line adds a second layer, so that the clear has counters to
    // restart.
    engine.AddCollision(MakeCircle(1, 1, 1), layer, Point2D());
    engine.AddLayer();
    engine.Clear();
    EXPECT_EQ(engine.GetLayerCount(), 0);
    EXPECT_EQ(engine.AddLayer(), 0);
    EXPECT_EQ(engine.GetLayer(0)->GetLayerIndex(), 0);
    EXPECT_EQ(engine.AddLayer(), 1);
    // Circles and segments each count from 1 again, independently of one another.
    StaticCollisionCircle* first = MakeCircle(1, 1, 1);
    auto* segment = new StaticCollisionLineSegment();
    EXPECT_EQ(first->GetId(), 1);
    EXPECT_EQ(segment->GetId(), 1);
    StaticCollisionCircle* second = MakeCircle(1, 1, 1);
    EXPECT_EQ(second->GetId(), 2);
    engine.AddCollision(first, 0, Point2D());
    engine.AddCollision(second, 1, Point2D());
    engine.AddCollision(segment, 1, Point2D());

    EXPECT_EQ(EngineState::GetMaximumInterpolationValue(), 20);
    // A value below the minimum of 2 is refused and the old one kept. Reading an object record
    // differs, as it raises such a value to 2.
    EXPECT_FALSE(EngineState::SetMaximumInterpolationValue(1));
    EXPECT_EQ(EngineState::GetMaximumInterpolationValue(), 20);

    ASSERT_TRUE(engine.ClearStaticShapes(1));
    const CollisionLayer* cleared = engine.GetLayer(1);
    // A count of 1 means that only the unused slot 0 is left.
    EXPECT_EQ(cleared->GetStaticCircleSlots().count, 1);
    EXPECT_EQ(cleared->GetStaticLineSegmentSlots().count, 1);
    // The grid has to be emptied together with the slots, or its cells would still list slots that
    // hold nothing.
    EXPECT_EQ(cleared->GetGrid().GetCell(0, 0).staticCircles.GetCount(), 0);
    // The second circle, with id 2, was in this layer and must no longer be found by id either.
    EXPECT_EQ(engine.GetCollisionObjectByResultHandle(EncodeCollisionHandle(kStaticCircleBase + 2, 1, 0)),
              nullptr);
}

TEST_F(EngineTest, AnEngineHoldsAtMost256Layers)
{
    // Starts at 1 because the fixture has already added layer 0. The handle stores the layer in
    // one byte, so 255 is the highest index.
    for (int i = 1; i < 256; ++i)
        ASSERT_EQ(engine.AddLayer(), i);
    EXPECT_EQ(engine.GetLayer(255)->GetLayerIndex(), 255);
    EXPECT_EQ(engine.AddLayer(), -1);
    EXPECT_EQ(engine.GetLayerCount(), 256);
}

TEST(DynamicObjectTest, ZAndCentreFollowTheirRules)
{
    DynamicObject object;
    object.SetZCollision(-1);
    EXPECT_EQ(object.GetZCollision(), 254);
    object.SetZCollision(7);
    EXPECT_EQ(object.GetZCollision(), 7);
    object.SetPosition(Point2D(10, 10));
    object.SetOldPosition(Point2D(10, 10));
    // Moves only the current position, 10 - 2 = 8 and 10 - 3 = 7. Setting the position afterwards
    // subtracts the centre afresh and does not add to the earlier shift.
    object.SetCenter(Point2D(2, 3));
    EXPECT_EQ(object.GetPosition(), Point2D(8, 7));
    EXPECT_EQ(object.GetOldPosition(), Point2D(10, 10));
    object.SetPosition(Point2D(10, 10));
    EXPECT_EQ(object.GetPosition(), Point2D(8, 7));
}

TEST(StaticShapeTest, CircleRecordIsThirtyBytesAndReadsBack)
{
    EngineState::ResetCounters();
    // The circle built next takes id 7 and moves the counter on to 8; the record stores both.
    ASSERT_TRUE(EngineState::SetStaticCircleIdCounter(7));
    StaticCollisionCircle circle;
    circle.SetCircle(Math::Circle2D(Point2D(1, 2), 3));
    circle.SetUserId(9);
    circle.SetZCollision(4);
    Core::MemoryFile file;
    circle.Write(file);
    ASSERT_EQ(file.GetSize(), 30u);
    const uint8_t* b = file.GetData();
    int32_t ints[4];
    float floats[3];
    // The record is kind at 0, three floats from 4, then counter, id and user id from 16, and two
    // single bytes at 28 and 29: 4 + 12 + 12 + 2 = 30. The integers are gathered in one array, so
    // ints[1] comes from offset 16.
    std::memcpy(&ints[0], b, 4);
    std::memcpy(floats, b + 4, 12);
    std::memcpy(&ints[1], b + 16, 12);
    EXPECT_EQ(ints[0], 2);
    EXPECT_EQ(floats[0], 1.0f);
    EXPECT_EQ(floats[1], 2.0f);
    EXPECT_EQ(floats[2], 3.0f);
    EXPECT_EQ(ints[1], 8);
    EXPECT_EQ(ints[2], 7);
    EXPECT_EQ(ints[3], 9);
    EXPECT_EQ(b[28], 4);
    EXPECT_EQ(b[29], 0);

    // Puts the counter back, so that the 8 found after the read must come from the record.
    EngineState::ResetCounters();
    StaticCollisionCircle back;
    ASSERT_TRUE(back.Read(file));
    EXPECT_EQ(back.GetId(), 7);
    EXPECT_EQ(back.GetCircle().radius, 3.0f);
    EXPECT_EQ(EngineState::GetStaticCircleIdCounter(), 8);

    StaticCollisionLineSegment segment;
    Core::MemoryFile segmentFile;
    segment.Write(segmentFile);
    // Four bytes more than a circle, as a segment has four coordinates where a circle has a centre
    // and a radius.
    EXPECT_EQ(segmentFile.GetSize(), 34u);

    // Another kind, ids and counters beyond the handle range are refused.
    auto patched = [&](size_t offset, int32_t value)
    {
        // Works on a fresh copy, so each damaged record differs from the good one in a single
        // field.
        std::vector<uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    // The kind of another shape, ids 0 and 3000 just outside 1 to 2999, counters 0 and 3001, and a
    // record one byte short.
    for (const std::vector<uint8_t>& bytes :
         {patched(0, 3), patched(20, 0), patched(20, 3000), patched(16, 0), patched(16, 3001),
          std::vector<uint8_t>(b, b + 29)})
    {
        Core::MemoryFile hostile(bytes.data(), static_cast<uint32_t>(bytes.size()));
        StaticCollisionCircle target;
        EXPECT_FALSE(target.Read(hostile));
        EXPECT_TRUE(hostile.HasFailed());
    }
    // The counters outlive this test, so they are restored for whichever test runs next.
    EngineState::ResetCounters();
}
