#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CollisionScenario.h"
#include "RecordBytes.h"
#include "collision/Collision_EngineState.h"

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

namespace
{
std::vector<uint8_t> WorldOf(const CollisionEngine& engine)
{
    Core::MemoryFile file;
    engine.Write(file);
    return Bytes(file);
}

template <class T> std::vector<uint8_t> RecordOf(const T& object)
{
    Core::MemoryFile file;
    object.Write(file);
    return Bytes(file);
}

class WorldRecordTest : public ::testing::Test
{
protected:
    void SetUp() override { engine.Clear(); }
    void TearDown() override { engine.Clear(); }

    // One layer with a grid of one cell at (-10, -20): dynamic slot 1
    // emptied and slot 2 occupied, static circle 2 removed, one segment and
    // one tile map (which has no cells).
    void BuildSmallWorld()
    {
        ASSERT_EQ(engine.AddLayer(), 0);
        ASSERT_TRUE(engine.SetLayerGrid(0, Point2D(-10, -20), 0, 0, 50));
        const CollisionHandle gone = engine.AddCollision(new DynamicObject(), 0, Point2D(1, 1));
        dynamic = new DynamicObject();
        dynamic->SetZCollision(5);
        dynamicHandle = engine.AddCollision(dynamic, 0, Point2D(3, 4));
        ASSERT_TRUE(engine.RemoveCollision(gone));

        auto* circle = new StaticCollisionCircle();
        circle->SetCircle(Math::Circle2D(Point2D(1, 2), 3));
        circle->SetUserId(9);
        circle->SetZCollision(4);
        circleHandle = engine.AddCollision(circle, 0, Point2D());
        auto* removed = new StaticCollisionCircle();
        removed->SetCircle(Math::Circle2D(Point2D(20, 20), 1));
        ASSERT_TRUE(engine.RemoveCollision(engine.AddCollision(removed, 0, Point2D())));

        auto* segment = new StaticCollisionLineSegment();
        segment->SetLineSegment(Math::LineSegment2D(Point2D(-5, -5), Point2D(5, 5)));
        segmentHandle = engine.AddCollision(segment, 0, Point2D());

        auto* map = new TileMap();
        map->SetZCollision(2);
        mapHandle = engine.AddCollision(map, 0, Point2D(7, 8));
    }

    // The same world, written by hand from the record's field list; the
    // offsets of a few fields are kept for damaging it.
    Stream SmallWorldRecord()
    {
        Stream s;
        s.I(1); // one layer
        offsets["free dynamic"] = s.bytes.size();
        s.I(1).I(1); // free dynamic slots: [1]
        s.I(1).I(2); // free circle slots: [2]
        s.I(0);      // free segment slots
        s.I(0);      // free tile-map slots
        offsets["dynamic capacity"] = s.bytes.size();
        s.I(25).I(3); // dynamic capacity, slot count
        offsets["dynamic record"] = s.bytes.size();
        s.Append(RecordOf(*dynamic)); // slot 2
        offsets["circle capacity"] = s.bytes.size();
        s.I(10).I(3);                                   // circle capacity, slot count
        s.I(2).F(1).F(2).F(3).I(3).I(1).I(9).B(4).B(0); // slot 1: kind, circle, counter, id, user, z, tested
        s.I(10).I(2);                                   // segment capacity, slot count
        offsets["segment record"] = s.bytes.size();
        s.I(3).F(-5).F(-5).F(5).F(5).I(2).I(1).I(0).B(0).B(0);
        s.I(10).I(2); // tile-map capacity, slot count
        offsets["tile-map record"] = s.bytes.size();
        s.I(6).I(2).I(1); // kind, counter, id
        s.Zeros(16);      // rectangle
        s.F(7).F(8).B(2); // position, z
        s.Zeros(24);      // six sizes, all 0
        s.B(1).B(0);      // the engine's layer counter, the layer's index
        s.Zeros(24);      // bounds, offset
        offsets["grid"] = s.bytes.size();
        s.F(-10).F(-20).I(0).I(0).I(1).I(1).F(50); // origin, width, height, rows, columns, cell size
        s.I(0).I(0);                               // the cell's dynamic objects
        offsets["cell circles"] = s.bytes.size();
        s.I(10).I(2).I(1).I(2);   // its circles (the removed one stays listed)
        s.I(10).I(1).I(1);        // its segments
        s.F(0).F(50).F(50).F(50); // top edge
        s.F(0).F(0).F(0).F(50);   // left
        s.F(50).F(50).F(50).F(0); // right
        s.F(50).F(0).F(0).F(0);   // bottom
        return s;
    }

    CollisionEngine engine;
    DynamicObject* dynamic = nullptr;
    CollisionHandle dynamicHandle = 0;
    CollisionHandle circleHandle = 0;
    CollisionHandle segmentHandle = 0;
    CollisionHandle mapHandle = 0;
    std::map<std::string, size_t> offsets;
};
} // namespace

TEST_F(WorldRecordTest, EmptyLayerAndWorldHaveTheirSizes)
{
    engine.AddLayer();
    CollisionLayer& layer = *engine.GetLayer(0);
    EXPECT_EQ(RecordOf(layer).size(), 2214u);
    EXPECT_EQ(WorldOf(engine).size(), 2218u);
}

TEST_F(WorldRecordTest, WorldRecordFollowsTheFieldList)
{
    BuildSmallWorld();
    EXPECT_EQ(WorldOf(engine), SmallWorldRecord().bytes);
}

// Read back, every slot is where it was: the handles kept from before name
// the same objects, and the emptied slots stay empty and free.
TEST_F(WorldRecordTest, ReadingKeepsSlotsHandlesAndCounters)
{
    BuildSmallWorld();
    const std::vector<uint8_t> dynamicRecord = RecordOf(*dynamic);
    const Stream record = SmallWorldRecord();
    engine.Clear();
    Core::MemoryFile file = record.File();
    ASSERT_TRUE(engine.Read(file));
    EXPECT_EQ(file.GetRemaining(), 0u);
    ASSERT_EQ(engine.GetLayerCount(), 1);

    const CollisionLayer& layer = *engine.GetLayer(0);
    DynamicObject* loaded = layer.GetDynamicObject(2);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(engine.GetCollisionObject(dynamicHandle), loaded);
    EXPECT_EQ(RecordOf(*loaded), dynamicRecord);
    StaticCollisionCircle* circle = layer.GetStaticCircle(1);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(engine.GetCollisionObject(circleHandle), circle);
    EXPECT_EQ(circle->GetUserId(), 9u);
    EXPECT_EQ(engine.GetCollisionObjectByResultHandle(EncodeCollisionHandle(kStaticCircleBase + 1, 0, 4)),
              circle);
    EXPECT_EQ(engine.GetCollisionObject(segmentHandle), layer.GetStaticLineSegment(1));
    TileMap* map = layer.GetTileMap(1);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(engine.GetCollisionObject(mapHandle), map);
    EXPECT_EQ(map->GetPosition(), Point2D(7, 8));
    EXPECT_EQ(engine.GetCollisionObject(EncodeCollisionHandle(kDynamicObjectBase + 1, 0, 0)), nullptr);
    EXPECT_EQ(engine.GetCollisionObject(EncodeCollisionHandle(kStaticCircleBase + 2, 0, 0)), nullptr);
    EXPECT_EQ(layer.GetGrid().GetCell(0, 0).staticCircles.GetCount(), 2);

    // The counters are those of the file; the free dynamic slot is reused.
    EXPECT_EQ(EngineState::GetLayerCounter(), 1);
    EXPECT_EQ(StaticCollisionCircle().GetId(), 3);
    EXPECT_EQ(StaticCollisionLineSegment().GetId(), 2);
    EXPECT_EQ(TileMap().GetId(), 2);
    EXPECT_EQ(engine.AddCollision(new DynamicObject(), 0, Point2D()), EncodeCollisionHandle(9536, 0, 0));
}

// Written without a dynamic object, the world is the record of one whose
// object was removed with its slot to be taken again first: the slot comes
// first in the free list and the object's record is not there. The object
// stays in the engine, and the world read back gives the slot first.
TEST_F(WorldRecordTest, AWorldWrittenWithoutAnObjectListsItsSlotFreeFirst)
{
    BuildSmallWorld();
    const Stream record = SmallWorldRecord();
    std::vector<uint8_t> expected = record.bytes;
    const auto at = [&expected](size_t offset)
    { return expected.begin() + static_cast<std::ptrdiff_t>(offset); };
    expected.erase(at(offsets["dynamic record"]), at(offsets["circle capacity"]));
    const Stream freeSlots = Stream().I(2).I(2).I(1);
    expected.erase(at(offsets["free dynamic"]), at(offsets["free dynamic"] + 8));
    expected.insert(at(offsets["free dynamic"]), freeSlots.bytes.begin(), freeSlots.bytes.end());

    Core::MemoryFile file;
    engine.Write(file, [this](const DynamicObject& object) { return &object == dynamic; });
    EXPECT_EQ(Bytes(file), expected);
    EXPECT_EQ(engine.GetCollisionObject(dynamicHandle), dynamic);
    EXPECT_EQ(WorldOf(engine), record.bytes) << "the written world is the engine's again without it";

    engine.Clear();
    Core::MemoryFile read(file.GetData(), file.GetSize());
    ASSERT_TRUE(engine.Read(read));
    EXPECT_EQ(engine.GetCollisionObject(dynamicHandle), nullptr);
    EXPECT_EQ(engine.AddCollision(new DynamicObject(), 0, Point2D()), EncodeCollisionHandle(9537, 0, 0));
}

// A world with something everywhere (objects that stepped through an
// update with their results, tile maps with cells, two layers) writes back
// the bytes it was read from, and its loaded objects take part in updates
// again once bound.
TEST_F(WorldRecordTest, SteppedWorldRoundTripsToIdenticalBytes)
{
    Scenario scene;
    CollisionActor* box =
        scene.MakeActor(FrameSpec{.hotSpots = {Point2D(0, 0)}, .rectangle = ZemRect(4, -4, 4, -4)});
    scene.AddTileMap("floor", {"##########", "#........#"}, 10, Point2D(0, 0));
    DynamicObject& a = scene.Add("a", box, Point2D(15, 12), ObjectOptions{.collisionType = 1});
    DynamicObject& b = scene.Add("b", box, Point2D(25, 12));
    DynamicObject& c = scene.Add("c", box, Point2D(55, 12));
    scene.AddStaticSegment("wall", Point2D(0, 0), Point2D(0, 100));
    scene.AddStaticCircle("post", Point2D(50, 50), 5);
    c.SetBoundingRectangleCheckingTileMap(false);
    scene.Move(a, Point2D(18, 12));
    scene.Move(c, Point2D(55, 22));
    scene.Step();
    ASSERT_GT(a.GetCollisionResults()->currentTileMapsNumber, 0);
    ASSERT_GT(a.GetCollisionResults()->currentBoundingRectanglesNumber, 0);
    CollisionEngine& world = scene.Engine();
    ASSERT_TRUE(world.RemoveCollision(EncodeCollisionHandle(kDynamicObjectBase + b.GetListIndex(), 0, 0)));
    ASSERT_EQ(world.AddLayer(), 1);
    const std::vector<uint8_t> written = WorldOf(world);

    world.Clear();
    Core::MemoryFile file(written.data(), static_cast<uint32_t>(written.size()));
    ASSERT_TRUE(world.Read(file));
    EXPECT_EQ(WorldOf(world), written);

    // Bound again, the loaded objects meet the map and each other.
    std::vector<DynamicObject*> loaded = scene.Objects();
    ASSERT_EQ(loaded.size(), 2u);
    for (DynamicObject* object : loaded)
    {
        object->AddCollisionData(box, 0, 0);
        object->SetOldPosition(Point2D(object->GetPosition().x, object->GetPosition().y));
    }
    scene.Move(*loaded[0], Point2D(15, 12));
    world.Update(0.0f);
    EXPECT_GT(loaded[0]->GetCollisionResults()->currentTileMapsNumber, 0);
}

// Any damage fails the read and leaves the engine cleared: no layer, the
// counters restarted, and the maximum interpolation value as it was.
TEST_F(WorldRecordTest, DamagedWorldsClearTheEngine)
{
    BuildSmallWorld();
    const Stream record = SmallWorldRecord();
    auto at = [this](const char* field, size_t extra = 0) { return offsets.at(field) + extra; };
    auto patch = [](size_t offset, int32_t value)
    { return [offset, value](std::vector<uint8_t>& b) { std::memcpy(b.data() + offset, &value, 4); }; };
    // Circle slot 2 filled with a copy of slot 1's record under another id.
    auto twoCircles = [&](int32_t secondId)
    {
        return [&, secondId](std::vector<uint8_t>& b)
        {
            std::vector<uint8_t> circle(b.begin() + at("circle capacity", 8),
                                        b.begin() + at("circle capacity", 38));
            std::memcpy(circle.data() + 20, &secondId, 4);
            b.insert(b.begin() + at("circle capacity", 38), circle.begin(), circle.end());
            patch(at("free dynamic", 8), 0)(b); // no free circle slot
            b.erase(b.begin() + at("free dynamic", 12), b.begin() + at("free dynamic", 16));
        };
    };
    struct Case
    {
        std::string name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    std::vector<Case> cases = {
        {"negative layer count", patch(0, -1)},
        {"more layers than an engine holds", patch(0, 257)},
        {"more layers than the stream holds", patch(0, 2)},
        {"negative free-slot count", patch(at("free dynamic"), -1)},
        {"free slot 0", patch(at("free dynamic", 4), 0)},
        {"free slot at the slot count", patch(at("free dynamic", 4), 3)},
        {"free slot that holds a record", patch(at("free dynamic", 4), 2)},
        {"a free slot listed twice",
         [&](std::vector<uint8_t>& b)
         {
             patch(at("free dynamic"), 2)(b);
             const std::vector<uint8_t> slot(b.begin() + at("free dynamic", 4),
                                             b.begin() + at("free dynamic", 8));
             b.insert(b.begin() + at("free dynamic", 8), slot.begin(), slot.end());
         }},
        {"capacity at the slot count", patch(at("dynamic capacity"), 3)},
        {"slot count 0", patch(at("dynamic capacity", 4), 0)},
        {"slot count past the dynamic handles", patch(at("dynamic capacity", 4), 56001)},
        {"capacity past anything a layer makes", patch(at("dynamic capacity"), 60000)},
        {"a dynamic record naming another slot", patch(at("dynamic record", 16), 1)},
        {"a static record of another kind", patch(at("circle capacity", 8), 3)},
        {"two circles with one id", twoCircles(1)},
        {"a tile-map record with id 0", patch(at("tile-map record", 8), 0)},
        {"a cell listing a circle slot past the count", patch(at("cell circles", 12), 3)},
        {"a cell listing slot 0", patch(at("cell circles", 8), 0)},
        {"a grid of no rows", patch(at("grid", 16), 0)},
        {"a cell list holding more than its capacity", patch(at("cell circles"), 1)},
        // What a world reserves is judged by its own bytes, however many follow it.
        {"a cell list reserving more than the world's bytes allow",
         [&](std::vector<uint8_t>& b)
         {
             patch(at("cell circles"), 300000)(b);
             b.resize(b.size() + 100000, 0);
         }},
    };
    for (size_t length = 0; length < record.bytes.size(); ++length)
        cases.push_back({"truncated to " + std::to_string(length), [length](auto& b) { b.resize(length); }});

    EngineState::SetMaximumInterpolationValue(33);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = record.bytes;
        c.damage(bytes);
        engine.Clear();
        engine.AddLayer(); // a layer already present goes as well
        Core::MemoryFile file(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_FALSE(engine.Read(file));
        EXPECT_TRUE(file.HasFailed());
        EXPECT_EQ(engine.GetLayerCount(), 0);
        EXPECT_EQ(EngineState::GetLayerCounter(), 0);
        EXPECT_EQ(EngineState::GetStaticCircleIdCounter(), 1);
        EXPECT_EQ(EngineState::GetTileMapIdCounter(), 1);
        EXPECT_EQ(EngineState::GetMaximumInterpolationValue(), 33);
    }
    EngineState::SetMaximumInterpolationValue(20);

    // Undamaged, the same record reads, after the layers already present;
    // so does the one with two circles of distinct ids.
    engine.Clear();
    engine.AddLayer();
    Core::MemoryFile file = record.File();
    EXPECT_TRUE(engine.Read(file));
    EXPECT_EQ(engine.GetLayerCount(), 2);
    // Its layer names itself 0 where it stands second: handles of its
    // objects find the layer before it.
    EXPECT_FALSE(engine.LayersStandAtTheirNumbers());
    std::vector<uint8_t> distinct = record.bytes;
    twoCircles(2)(distinct);
    engine.Clear();
    Core::MemoryFile distinctFile(distinct.data(), static_cast<uint32_t>(distinct.size()));
    ASSERT_TRUE(engine.Read(distinctFile));
    EXPECT_NE(engine.GetLayer(0)->GetStaticCircle(2), nullptr);
    EXPECT_TRUE(engine.LayersStandAtTheirNumbers());
}
