// The layer's update against a plain reference kept here: the update as
// first written, with its phases one after another (the scenario's test
// driver) and every result reserve reset in full before an object's step. Two identical scenes run 1,000
// random updates, one through each, with outside writes into the results'
// reserves between updates, and must agree bit for bit after every update.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "CollisionScenario.h"
#include "foundation/core/Core_MemoryFile.h"

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

namespace
{
void ReferenceStaticTests(CollisionLayer& layer, DynamicObject& object)
{
    const bool moved = object.HasMoved();
    if ((!moved && !object.GetUpdateOnIdle()) || !layer.GetGrid().HasCells())
        return;
    const bool geometric = object.GetCollisionType() != 0;
    std::set<const void*> met;
    for (int32_t column = object.GetGridMinX(); column <= object.GetGridMaxX(); ++column)
    {
        for (int32_t row = object.GetGridMinY(); row <= object.GetGridMaxY(); ++row)
        {
            const CollisionGridCell& cell = layer.GetGrid().GetCell(column, row);
            for (int32_t slot : cell.staticCircles)
            {
                StaticCollisionCircle* circle = layer.GetStaticCircle(slot);
                if (!circle || met.count(circle) || !object.GetCanCollid(circle->GetZ_Collision()))
                    continue;
                if (geometric && moved)
                    object.TestStaticCircleSwept(*circle, layer.GetLayerIndex());
                else if (geometric)
                    object.TestStaticCircle(*circle, layer.GetLayerIndex());
                met.insert(circle);
            }
            for (int32_t slot : cell.staticLineSegments)
            {
                StaticCollisionLineSegment* segment = layer.GetStaticLineSegment(slot);
                if (!segment || met.count(segment) || !object.GetCanCollid(segment->GetZ_Collision()))
                    continue;
                if (geometric && moved)
                    object.TestStaticLineSegmentSwept(*segment, layer.GetLayerIndex());
                else if (geometric)
                    object.TestStaticLineSegment(*segment, layer.GetLayerIndex());
                met.insert(segment);
            }
        }
    }
}

// The scenario's own driver runs the phases one after another; the hooks
// add the full resets, the tile maps and the static tests. Every object of
// these scenes has a frame, so every one is reset.
void ReferenceUpdate(Scenario& scene, float frameTime)
{
    CollisionLayer& layer = scene.Layer();
    for (DynamicObject* object : scene.Objects())
        object->GetCollisionResults()->Reset();
    for (int32_t slot = 1; slot < layer.GetTileMapSlots().count; ++slot)
        if (TileMap* tileMap = layer.GetTileMap(slot))
            tileMap->Update(frameTime);
    scene.geometryTest = [](DynamicObject& tested, DynamicObject& candidate, uint8_t layerIndex)
    { tested.TestDynamicGeometry(candidate, layerIndex); };
    scene.staticTests = [](DynamicObject& object, CollisionLayer& objectLayer)
    {
        ReferenceStaticTests(objectLayer, object);
        for (int32_t t = 1; t < objectLayer.GetTileMapSlots().count; ++t)
        {
            TileMap* tileMap = objectLayer.GetTileMap(t);
            if (tileMap && object.GetCanCollid(tileMap->GetZ_Collision()) &&
                RectanglesOverlap(tileMap->GetCurrentRectangle(), object.GetSweptBoundingRectangle()))
                tileMap->TestObject(object, objectLayer.GetLayerIndex());
        }
    };
    scene.Step(frameTime);
}

struct Random
{
    uint32_t state;
    uint32_t Next()
    {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    }
    float Between(float low, float high)
    {
        return low + (high - low) * static_cast<float>(Next()) / 32767.0f;
    }
};

// A scene of mixed objects (circles, segments, both, hot spots, bare
// rectangles; both collision types; several z values), static shapes and a
// tile map, the same from the same seed.
void Build(Scenario& scene, uint32_t seed)
{
    Random random{seed};
    std::vector<CollisionActor*> actors = {
        scene.MakeActor(FrameSpec{.circles = {{Point2D(0, 0), 6, 1}}}),
        scene.MakeActor(FrameSpec{.segments = {{Point2D(-8, 0), Point2D(8, 0), 2}}}),
        scene.MakeActor(
            FrameSpec{.segments = {{Point2D(-6, -6), Point2D(6, -6), 3}, {Point2D(6, -6), Point2D(0, 6), 4}},
                      .circles = {{Point2D(0, 0), 3, 5}, {Point2D(4, 4), 2, 6}},
                      .hotSpots = {Point2D(-6, -6), Point2D(6, 6)}}),
        scene.MakeActor(
            FrameSpec{.hotSpots = {Point2D(-5, 0), Point2D(5, 0)}, .rectangle = ZemRect(5, -5, 5, -5)}),
        scene.MakeActor(FrameSpec{.rectangle = ZemRect(7, -4, 4, -7)}),
    };
    for (int32_t i = 0; i < 40; ++i)
    {
        ObjectOptions options;
        options.collisionType = static_cast<uint8_t>(random.Next() % 3 == 0 ? 0 : 1);
        options.z = static_cast<int8_t>(random.Next() % 3);
        options.collideWithAll = random.Next() % 4 != 0;
        options.collideWith = {static_cast<int32_t>(random.Next() % 3)};
        options.updateOnIdle = random.Next() % 3 == 0;
        options.thickness = random.Next() % 2 == 0 ? 0.0f : 1.5f;
        options.orientation = random.Between(-180, 180);
        DynamicObject& object =
            scene.Add("d" + std::to_string(i), actors[random.Next() % actors.size()],
                      Point2D(random.Between(-120, 120), random.Between(-120, 120)), options);
        object.SetBoundingRectangleCheckingTileMap(random.Next() % 2 == 0);
    }
    for (int32_t i = 0; i < 12; ++i)
    {
        const Point2D a(random.Between(-120, 120), random.Between(-120, 120));
        const Point2D b = i == 0 ? a : Point2D(a.x + random.Between(-40, 40), a.y + random.Between(-40, 40));
        scene.AddStaticSegment("s" + std::to_string(i), a, b, 100 + static_cast<uint32_t>(i),
                               static_cast<uint8_t>(random.Next() % 3));
    }
    for (int32_t i = 0; i < 6; ++i)
        scene.AddStaticCircle("c" + std::to_string(i),
                              Point2D(random.Between(-120, 120), random.Between(-120, 120)),
                              i == 0 ? 0.0f : random.Between(2, 12), 200 + static_cast<uint32_t>(i),
                              static_cast<uint8_t>(random.Next() % 3));
    scene.AddTileMap("map", {"..##....", ".1..2...", "....##..", "3......#", "..4..#..", "........"}, 12,
                     Point2D(-40, -40));
}

// Moves every object the same way in both scenes: some stand, most step a
// little, a few jump far or turn.
void MoveAll(Scenario& scene, Random& random)
{
    for (DynamicObject* object : scene.Objects())
    {
        const uint32_t kind = random.Next() % 10;
        if (kind < 3)
            continue;
        const float reach = kind == 9 ? 60.0f : 8.0f;
        Point2D p = object->GetPosition() + object->GetCenter();
        p = Point2D(p.x + random.Between(-reach, reach), p.y + random.Between(-reach, reach));
        if (p.x < -150 || p.x > 150 || p.y < -150 || p.y > 150)
            p = Point2D(random.Between(-100, 100), random.Between(-100, 100));
        const float turn = kind >= 7 ? random.Between(-45, 45) : 0.0f;
        scene.Move(*object, p, object->GetOrientation() + turn);
    }
}

// Writes into the reserves of a few objects' results, as code outside the
// engine may between updates: user-id markers, point counts and tile-map
// counts in entries at and past the counts.
void Poke(Scenario& scene, Random& random)
{
    std::vector<DynamicObject*> objects = scene.Objects();
    for (int i = 0; i < 3; ++i)
    {
        CollisionResults& results = *objects[random.Next() % objects.size()]->GetCollisionResults();
        const int32_t value = static_cast<int32_t>(random.Next());
        switch (random.Next() % 4)
        {
        case 0:
        {
            ShapeContact_C& c = results.circles[random.Next() % results.circles.size()];
            c.myCircleUserId[random.Next() % 4] = value;
            c.numberOfIntersectedPoints = 3;
            break;
        }
        case 1:
        {
            ShapeContact_C& c = results.lineSegments[random.Next() % results.lineSegments.size()];
            c.myLineSegmentUserId[random.Next() % 4] = value;
            c.numberOfIntersectedPoints = 2;
            break;
        }
        case 2:
        {
            DGEO_C& g = results.dynamicGeometries[random.Next() % results.dynamicGeometries.size()];
            g.circles[random.Next() % g.circles.size()].myCircleUserId[0] = value;
            g.lineSegments[random.Next() % g.lineSegments.size()].myLineSegmentUserId[0] = value;
            g.currentCirclesNumber = 1;
            break;
        }
        default:
        {
            TMAP_C& t = results.tileMaps[random.Next() % results.tileMaps.size()];
            t.currentNewIdsNumber = 2;
            t.currentStaticIdsNumber = 1;
            break;
        }
        }
    }
}

void WriteFloats(Core::File& file, std::initializer_list<float> values)
{
    for (float value : values)
        file.WriteFloat(value);
}

// The object's saved record and its world shapes, as bytes.
std::vector<uint8_t> Record(const DynamicObject& object)
{
    Core::MemoryFile file;
    object.Write(file);
    // The world shapes are not part of the record; the narrowphase reads them.
    for (const Math::Circle2D& circle : object.GetOldCircles())
        WriteFloats(file, {circle.center.x, circle.center.y, circle.radius});
    for (const Math::Circle2D& circle : object.GetCurrentCircles())
        WriteFloats(file, {circle.center.x, circle.center.y, circle.radius});
    for (const Math::Circle2D& circle : object.GetStepCircles())
        WriteFloats(file, {circle.center.x, circle.center.y, circle.radius});
    for (const auto* list :
         {&object.GetOldLineSegments(), &object.GetCurrentLineSegments(), &object.GetStepLineSegments()})
        for (const Math::LineSegment2D& segment : *list)
            WriteFloats(file, {segment.a.x, segment.a.y, segment.b.x, segment.b.y});
    for (const auto* list : {&object.GetOldHotSpots(), &object.GetCurrentHotSpots()})
        for (const Point2D& p : *list)
            WriteFloats(file, {p.x, p.y});
    std::vector<uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
    return bytes;
}

size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

TEST(LayerUpdateReferenceTest, ThousandRandomUpdatesMatchTheReferenceBitForBit)
{
    // Each scene restarts the engine's id counters when made, so the second
    // is made once the first is built: their shapes get the same ids.
    Scenario scene(Point2D(-160, -160), 320, 40);
    Build(scene, 5);
    Scenario reference(Point2D(-160, -160), 320, 40);
    Build(reference, 5);
    Random motion{11};
    Random pokes{12};
    int contacts = 0;
    for (int update = 0; update < 1000; ++update)
    {
        Random motionCopy = motion;
        MoveAll(scene, motion);
        MoveAll(reference, motionCopy);
        if (update % 7 == 3)
        {
            Random pokesCopy = pokes;
            Poke(scene, pokes);
            Poke(reference, pokesCopy);
        }
        scene.Layer().Update(1.0f / 60.0f);
        ReferenceUpdate(reference, 1.0f / 60.0f);

        const std::vector<DynamicObject*> objects = scene.Objects();
        const std::vector<DynamicObject*> expected = reference.Objects();
        ASSERT_EQ(objects.size(), expected.size());
        for (size_t i = 0; i < objects.size(); ++i)
        {
            const std::vector<uint8_t> got = Record(*objects[i]);
            const std::vector<uint8_t> want = Record(*expected[i]);
            ASSERT_TRUE(got == want) << "update " << update << ", object " << i << ": " << got.size()
                                     << " against " << want.size() << " bytes, first difference at byte "
                                     << FirstDifference(got, want) << "\n"
                                     << scene.Dump(*objects[i]) << "reference:\n"
                                     << reference.Dump(*expected[i]);
            contacts += objects[i]->GetCollisionResults()->HasResults() ? 1 : 0;
        }
    }
    // The scene is busy enough to exercise the narrowphase.
    EXPECT_GT(contacts, 2000);
}
} // namespace
