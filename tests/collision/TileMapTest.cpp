#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CollisionScenario.h"
#include "collision/Collision_EngineState.h"

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

namespace
{
const FrameSpec kBox{.rectangle = ZemRect(4, -4, 4, -4)};

Tile MakeTile(std::vector<float> durations)
{
    Tile tile;
    std::vector<int32_t> images;
    std::vector<uint8_t> ids;
    for (size_t i = 0; i < durations.size(); ++i)
    {
        images.push_back(static_cast<int32_t>(10 + i));
        ids.push_back(static_cast<uint8_t>(20 + i));
    }
    tile.Init(images, durations, ids);
    return tile;
}
} // namespace

// A tile steps at most one frame per update, once the time in the frame
// reaches its duration; the time beyond is dropped.
TEST(TileMapTest, TileAnimationAdvancesAtMostOneFramePerUpdate)
{
    struct Case
    {
        const char* name;
        std::vector<float> durations;
        std::vector<float> updates;
        std::vector<int32_t> frames; // after each update
    };
    const Case cases[] = {
        {"one frame never changes", {0.1f}, {0.25f, 0.25f}, {0, 0}},
        {"0.25 s updates over 0.1 s frames", {0.1f, 0.1f, 0.1f}, {0.25f, 0.25f, 0.25f, 0.25f}, {1, 2, 0, 1}},
        {"time accumulates until the duration",
         {0.5f, 0.2f},
         {0.25f, 0.25f, 0.1f, 0.1f, 0.25f},
         {0, 1, 1, 0, 0}},
        {"a duration of 0 steps every update", {0.0f, 0.0f}, {0.0f, 0.0f}, {1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tile tile = MakeTile(c.durations);
        EXPECT_TRUE(tile.animated);
        std::vector<int32_t> frames;
        for (float dt : c.updates)
        {
            tile.Update(dt);
            frames.push_back(tile.currentFrame);
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(tile.GetCurrentId(), 20 + tile.currentFrame);
        EXPECT_EQ(tile.GetCurrentImage(), 10 + tile.currentFrame);
    }

    Tile still = MakeTile({0.1f, 0.1f});
    still.animated = false;
    still.Update(1.0f);
    EXPECT_EQ(still.currentFrame, 0);
}

TEST(TileMapTest, CellsWithoutTileOrFramesHaveId255AndImage0)
{
    TileMapContent content = DrawTileMap({"3."}, 10);
    EXPECT_EQ(content.GetCell(0, 0).GetId(), 3);
    EXPECT_EQ(content.GetCell(0, 0).GetImage(), 103);
    EXPECT_EQ(content.GetCell(1, 0).GetId(), 255);
    EXPECT_EQ(content.GetCell(1, 0).GetImage(), 0);
    EXPECT_EQ(content.GetCell(1, 0).myTileIndex, -1);

    content.tiles[3] = Tile(); // a tile without frames
    EXPECT_EQ(content.GetCell(0, 0).GetId(), 255);
    EXPECT_EQ(content.GetCell(0, 0).GetImage(), 0);

    // An index that names no tile links nothing but is kept.
    content.LinkCell(content.GetCell(0, 0), 12);
    EXPECT_EQ(content.GetCell(0, 0).GetTile(), nullptr);
    EXPECT_EQ(content.GetCell(0, 0).myTileIndex, 12);
}

TEST(TileMapTest, IdsComeFromTheEngineWideCounter)
{
    CollisionEngine engine;
    engine.Clear();
    TileMap first;
    TileMap second;
    EXPECT_EQ(first.GetId(), 1);
    EXPECT_EQ(second.GetId(), 2);
    TileMap copy(second);
    EXPECT_EQ(copy.GetId(), 3);
    engine.Clear();
    EXPECT_EQ(TileMap().GetId(), 1);
}

TEST(TileMapTest, PlacementKeepsThePivot)
{
    TileMap map;
    map.SetPosition(Point2D(100, 50));
    map.SetCenter(Point2D(10, 20));
    EXPECT_EQ(map.GetPosition(), Point2D(90, 30)); // the pivot stays at (100, 50)
    map.SetPosition(Point2D(100, 50));
    EXPECT_EQ(map.GetPosition(), Point2D(90, 30));
    map.SetPosition(Point2D(0, 0));
    EXPECT_EQ(map.GetPosition(), Point2D(-10, -20));

    map.SetBoundingRectangle(ZemRect(30, 0, 40, 0));
    map.Update(0.0f);
    EXPECT_EQ(map.GetCurrentRectangle(), ZemRect(10, -10, 30, -20));
}

// A copy owns its tiles: its cells show the copy's tiles, and animating or
// relinking the copy leaves the source as it was.
TEST(TileMapTest, CopyHasItsOwnTilesAndCells)
{
    TileMap source;
    source.SetContent(DrawTileMap({"12", "#."}, 16));
    source.SetZCollision(7);
    source.SetPosition(Point2D(5, 6));
    source.SetOwner(&source);
    *source.GetTile(2) = MakeTile({0.1f, 0.1f});
    source.SetCellTile(1, 1, 2);

    TileMap* copy = source.Clone();
    EXPECT_NE(copy->GetId(), source.GetId());
    EXPECT_EQ(copy->GetOwner(), &source);
    EXPECT_EQ(copy->GetZ_Collision(), 7);
    EXPECT_EQ(copy->GetPosition(), Point2D(5, 6));
    EXPECT_EQ(copy->GetWidth(), 32);
    EXPECT_EQ(copy->GetHeight(), 32);
    EXPECT_EQ(copy->GetCell(1, 1)->GetTile(), copy->GetTile(2));
    EXPECT_TRUE(copy->GetCellUsed(0, 0));
    EXPECT_FALSE(copy->GetCellUsed(1, 0));
    EXPECT_FALSE(copy->GetCellUsed(2, 0)); // no such cell
    EXPECT_EQ(copy->GetCell(2, 0), nullptr);

    copy->Update(0.1f);
    copy->SetCellTile(0, 1, 3);
    EXPECT_EQ(copy->GetCell(1, 1)->GetId(), 21);
    EXPECT_EQ(source.GetCell(1, 1)->GetId(), 20);
    EXPECT_EQ(source.GetCell(0, 1)->myTileIndex, 1);
    delete copy;
}

// The layer animates its maps and tests every object with a frame against
// every map whose z it collides with and whose rectangle its swept
// rectangle overlaps. A map that records nothing leaves the object's
// result to the next map.
TEST(TileMapTest, LayerUpdateChoosesTheMapsAnObjectMeets)
{
    Scenario scene;
    TileMap& empty = scene.AddTileMap("empty", {"...", "..."}, 10, Point2D(0, 0));
    TileMap& other = scene.AddTileMap("other z", {"###", "###"}, 10, Point2D(0, 0), 3);
    TileMap& far = scene.AddTileMap("far", {"###"}, 10, Point2D(500, 0));
    TileMap& near = scene.AddTileMap("near", {"#2#", "###"}, 10, Point2D(0, 0));
    *near.GetTile(2) = MakeTile({0.1f, 0.1f});
    DynamicObject& box = scene.Add("box", scene.MakeActor(kBox), Point2D(15, 5),
                                   ObjectOptions{.collideWithAll = false, .collideWith = {0}});
    scene.Step(0.05f);

    const CollisionResults& results = *box.GetCollisionResults();
    ASSERT_EQ(results.currentTileMapsNumber, 1);
    const TMAP_C& result = results.tileMaps[0];
    EXPECT_EQ(scene.NameOf(result.otherOwner), "near");
    EXPECT_EQ(FormatHandle(result.id), "tmap4/L0/z0");
    // Standing still within one cell: the edges over the box's cell (1, 0).
    ASSERT_EQ(result.currentStaticIdsNumber, 4);
    EXPECT_EQ(result.staticEntries[0].cellX, 1);
    EXPECT_EQ(result.staticEntries[0].cellY, 0);
    EXPECT_EQ(result.currentNewIdsNumber, 0);

    // The update animated the map's tile: the cell above reports the next id.
    scene.Place(box, Point2D(15, 15));
    scene.Step(0.05f);
    EXPECT_EQ(results.tileMaps[0].staticEntries[0].id, 21);
    EXPECT_EQ(empty.GetId(), 1);
    EXPECT_EQ(other.GetId(), 2);
    EXPECT_EQ(far.GetId(), 3);

    // An object without frame sits the update out.
    box.SetCurrentCollisionFrame(5, 0, false, false);
    scene.Step(0.05f);
    EXPECT_EQ(results.tileMaps[0].staticEntries[0].id, 21);
}

TEST(TileMapTest, NeighbourQueries)
{
    Scenario scene;
    TileMap& map = scene.AddTileMap("map", {"7.9", "45#", "123"}, 10, Point2D(100, 0));
    const Point2D centre(115, 15); // in cell (1, 1)
    const uint8_t expected[] = {255, 255, 2, 4, 1, 9, 3, 7, 1, 255};
    for (int32_t direction = 0; direction <= 9; ++direction)
        EXPECT_EQ(map.GetCollidedCellId(centre, direction), expected[direction]) << direction;
    EXPECT_EQ(map.GetCollidedCellId(Point2D(125, 25), 4), 255); // beyond the right side
    EXPECT_EQ(map.GetCollidedCellId(Point2D(95, 5), 1), 4);     // column 0 by truncation

    // The row above a box over cells (0..1, 0..1), then the right column,
    // then their corner once more.
    DynamicObject& box = scene.Add("box",
                                   scene.MakeActor(FrameSpec{.hotSpots = {Point2D(-3, -3), Point2D(3, 3)},
                                                             .rectangle = ZemRect(6, -6, 6, -6)}),
                                   Point2D(110, 10));
    scene.Refresh();
    std::vector<uint8_t> ids;
    map.GetCollidedCellsIDWithBoundingRectangle(box, 5, ids);
    EXPECT_EQ(ids, (std::vector<uint8_t>{4, 5, 2, 5, 5}));
    map.GetCollidedCellsIDWithBoundingRectangle(box, 2, ids);
    EXPECT_EQ(ids, (std::vector<uint8_t>{1, 2}));
    map.GetCollidedCellsIDWithBoundingRectangle(box, 9, ids);
    EXPECT_TRUE(ids.empty());
    // Hot spots at (107, 7) in cell (0, 0) and (113, 13) in cell (1, 1).
    map.GetCollidedCellsIDWithHotSpots(box, 4, ids);
    EXPECT_EQ(ids, (std::vector<uint8_t>{2, 1}));
    map.GetCollidedCellsIDWithHotSpots(box, 1, ids);
    EXPECT_EQ(ids, (std::vector<uint8_t>{4}));

    // A map without cells (and without a cell size) answers without dividing.
    TileMap bare;
    EXPECT_EQ(bare.GetCollidedCellId(centre, 1), 255);
    bare.GetCollidedCellsIDWithBoundingRectangle(box, 5, ids);
    EXPECT_TRUE(ids.empty());
    EXPECT_FALSE(bare.TestRectangle(box));
    EXPECT_FALSE(bare.TestHotSpots(box));
}
