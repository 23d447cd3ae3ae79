#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CollisionScenario.h"

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

namespace
{
// Ten by ten cells of 10 units at the origin, every cell used (tile 1).
const std::vector<std::string> kFullMap(10, std::string(10, '#'));

const FrameSpec kEightUnitBox{.rectangle = ZemRect(4, -4, 4, -4)};
const FrameSpec kHotSpot{.hotSpots = {Point2D(0, 0)}, .rectangle = ZemRect(1, -1, 1, -1)};

std::string CellText(int32_t column, int32_t row)
{
    return "(" + std::to_string(column) + "," + std::to_string(row) + ")";
}

// The tile-map results of an object, compactly: each result names its map,
// then its new entries (side, cell, tile id, position, normal) and its
// static entries (side, cell), with the hot spot for hot-spot entries.
std::string Entries(const Scenario& scene, const DynamicObject& object)
{
    const CollisionResults& results = *object.GetCollisionResults();
    std::string text;
    for (int32_t i = 0; i < results.currentTileMapsNumber; ++i)
    {
        const TMAP_C& result = results.tileMaps[static_cast<size_t>(i)];
        if (!text.empty())
            text += " | ";
        text += scene.NameOf(result.otherOwner) + " " + FormatHandle(result.id) + ":";
        for (int32_t j = 0; j < result.currentNewIdsNumber; ++j)
        {
            const TMAP_DATA& e = result.newEntries[static_cast<size_t>(j)];
            text += " new " + std::to_string(e.collisionSide) + " " + CellText(e.cellX, e.cellY) + " t" +
                    std::to_string(e.id) + " p=(" + FormatNumber(e.position.x) + ", " +
                    FormatNumber(e.position.y) + ") n=(" + FormatNumber(e.normal.x) + ", " +
                    FormatNumber(e.normal.y) + ")" +
                    (e.hotSpotIndex ? " h" + std::to_string(e.hotSpotIndex) : "") + ";";
        }
        for (int32_t j = 0; j < result.currentStaticIdsNumber; ++j)
        {
            const TMAP_DATA_BASE& e = result.staticEntries[static_cast<size_t>(j)];
            text += " static " + std::to_string(e.collisionSide) + " " + CellText(e.cellX, e.cellY) + " t" +
                    std::to_string(e.id) + (e.hotSpotIndex ? " h" + std::to_string(e.hotSpotIndex) : "") +
                    ";";
        }
    }
    return text;
}

struct MovementCase
{
    const char* name;
    Point2D to;
    const char* expected;
};
} // namespace

// A box of 8 by 8 standing in cell (1, 1) of a fully used map moves one step.
// Its movement class (which edges reached a new column or row) decides the
// lines of cells reported as entered and the edges reported as covered, and
// their order; a new entry's position puts the entering edge on the
// boundary of the cell it entered.
TEST(TileMapCollisionTest, RectangleTestFollowsTheMovementClass)
{
    const MovementCase cases[] = {
        {"0: within the cell", Point2D(14, 15),
         "wall tmap1/L0/z0: static 6 (1,1) t1; static 3 (1,1) t1; static 2 (1,1) t1; static 1 (1,1) t1;"},
        {"1: right", Point2D(17, 15),
         "wall tmap1/L0/z0: new 1 (2,1) t1 p=(16, 15) n=(-1, 0); static 3 (1,1) t1; static 3 (2,1) t1;"
         " static 2 (1,1) t1; static 6 (1,1) t1; static 6 (2,1) t1;"},
        {"2: left", Point2D(13, 15),
         "wall tmap1/L0/z0: new 2 (0,1) t1 p=(14, 15) n=(1, 0); static 3 (0,1) t1; static 3 (1,1) t1;"
         " static 1 (1,1) t1; static 6 (0,1) t1; static 6 (1,1) t1;"},
        {"3: up", Point2D(15, 17),
         "wall tmap1/L0/z0: new 3 (1,2) t1 p=(15, 16) n=(0, -1); static 1 (1,1) t1; static 1 (1,2) t1;"
         " static 2 (1,1) t1; static 2 (1,2) t1; static 6 (1,1) t1;"},
        {"6: down", Point2D(15, 13),
         "wall tmap1/L0/z0: new 6 (1,0) t1 p=(15, 14) n=(0, 1); static 3 (1,1) t1; static 2 (1,0) t1;"
         " static 2 (1,1) t1; static 1 (1,0) t1; static 1 (1,1) t1;"},
        {"4: right and up", Point2D(17, 17),
         "wall tmap1/L0/z0: new 1 (2,1) t1 p=(16, 17) n=(-1, 0); new 3 (1,2) t1 p=(17, 16) n=(0, -1);"
         " static 2 (1,1) t1; static 2 (1,2) t1; static 6 (1,1) t1; static 6 (2,1) t1;"},
        {"5: left and up", Point2D(13, 17),
         "wall tmap1/L0/z0: new 2 (0,1) t1 p=(14, 17) n=(1, 0); new 3 (1,2) t1 p=(13, 16) n=(0, -1);"
         " static 1 (1,1) t1; static 1 (1,2) t1; static 6 (0,1) t1; static 6 (1,1) t1;"},
        {"7: right and down", Point2D(17, 13),
         "wall tmap1/L0/z0: new 1 (2,1) t1 p=(16, 13) n=(-1, 0); new 6 (1,0) t1 p=(17, 14) n=(0, 1);"
         " static 3 (1,1) t1; static 3 (2,1) t1; static 2 (1,0) t1; static 2 (1,1) t1;"},
        {"8: left and down", Point2D(13, 13),
         "wall tmap1/L0/z0: new 2 (0,1) t1 p=(14, 13) n=(1, 0); new 6 (1,0) t1 p=(13, 14) n=(0, 1);"
         " static 3 (0,1) t1; static 3 (1,1) t1; static 1 (1,0) t1; static 1 (1,1) t1;"},
    };
    for (const MovementCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Scenario scene;
        scene.AddTileMap("wall", kFullMap, 10, Point2D(0, 0));
        DynamicObject& box = scene.Add("box", scene.MakeActor(kEightUnitBox), Point2D(15, 15));
        scene.Move(box, c.to);
        scene.Step();
        EXPECT_EQ(Entries(scene, box), c.expected);
    }
}

// Only used cells are reported: entering a column of which two of the three
// rows the box spans are used gives two new entries, and the covered edges
// list only those cells.
TEST(TileMapCollisionTest, RectangleTestReportsOnlyUsedCells)
{
    Scenario scene;
    scene.AddTileMap("wall", {"..7", "...", "..2", "..."}, 10, Point2D(0, 0));
    DynamicObject& tall =
        scene.Add("tall", scene.MakeActor(FrameSpec{.rectangle = ZemRect(12, -4, 4, -12)}), Point2D(15, 25));
    scene.Move(tall, Point2D(17, 25));
    scene.Step();
    EXPECT_EQ(Entries(scene, tall),
              "wall tmap1/L0/z0: new 1 (2,1) t2 p=(16, 25) n=(-1, 0);"
              " new 1 (2,3) t7 p=(16, 25) n=(-1, 0); static 3 (2,3) t7; static 6 (2,1) t2;");
}

// Cells come from truncation toward zero, so an edge up to one cell left of
// the map lies in column 0 and one further out in no cell.
TEST(TileMapCollisionTest, EdgesJustLeftOfTheMapCountAsColumnZero)
{
    Scenario scene;
    TileMap& map = scene.AddTileMap("wall", {"#.", "#."}, 10, Point2D(0, 0));
    DynamicObject& box = scene.Add("box", scene.MakeActor(kEightUnitBox), Point2D(-5, 5));
    scene.Refresh();
    EXPECT_TRUE(map.TestRectangle(box));
    EXPECT_EQ(Entries(scene, box), "");
    EXPECT_EQ(box.GetCollisionResults()->tileMaps[0].currentStaticIdsNumber, 4);
    EXPECT_EQ(box.GetCollisionResults()->tileMaps[0].staticEntries[0].cellX, 0);

    scene.Place(box, Point2D(-15, 5));
    scene.Refresh();
    EXPECT_FALSE(map.TestRectangle(box));
}

// A box standing against a wall of tiles slides up along it. Each step the
// wall cells under its right edge are reported as covered; the wall cell
// of each row its top edge reaches is reported as entered from below (the
// box overlaps the wall's column), with the position that would stop it
// there; past the top of the wall nothing is reported.
TEST(TileMapCollisionTest, BoxSlidingAlongATileWallThroughTheLayerUpdate)
{
    Scenario scene;
    scene.AddTileMap("wall",
                     {"..........", "..........", ".....#....", ".....#....", ".....#....", ".....#...."}, 10,
                     Point2D(0, 0));
    DynamicObject& box = scene.Add("box", scene.MakeActor(kEightUnitBox), Point2D(46, 5));
    const char* expected[] = {
        "wall tmap1/L0/z0: new 3 (5,1) t1 p=(46, 6) n=(0, -1); static 1 (5,0) t1; static 1 (5,1) t1;"
        " static 6 (5,0) t1;",
        "wall tmap1/L0/z0: new 3 (5,2) t1 p=(46, 16) n=(0, -1); static 1 (5,1) t1; static 1 (5,2) t1;"
        " static 6 (5,1) t1;",
        "wall tmap1/L0/z0: static 6 (5,1) t1; static 3 (5,2) t1; static 1 (5,1) t1; static 1 (5,2) t1;",
        "wall tmap1/L0/z0: new 3 (5,3) t1 p=(46, 26) n=(0, -1); static 1 (5,2) t1; static 1 (5,3) t1;"
        " static 6 (5,2) t1;",
        "wall tmap1/L0/z0: static 6 (5,3) t1; static 3 (5,3) t1; static 1 (5,3) t1;",
        "wall tmap1/L0/z0: static 1 (5,3) t1; static 6 (5,3) t1;",
        "",
    };
    float y = 5;
    for (const char* step : expected)
    {
        y += 6;
        SCOPED_TRACE(y);
        scene.Move(box, Point2D(46, y));
        scene.Step();
        EXPECT_EQ(Entries(scene, box), step);
    }
}

struct HotSpotCase
{
    const char* name;
    Point2D from;
    Point2D to;
    const char* expected;
};

// A hot spot at the object's position moves from cell (1, 1) of a fully
// used map. Straight moves enter the new cell through one side; a diagonal
// move enters through the corner when its path runs exactly through it,
// else first the neighbour on the side it passes the corner, then the new
// cell. Positions lie on the path where the hot spot meets each boundary.
TEST(TileMapCollisionTest, HotSpotTestCornersAndDiagonals)
{
    const HotSpotCase cases[] = {
        {"resting", Point2D(15, 15), Point2D(16, 15), "map tmap1/L0/z0: static 0 (1,1) t1;"},
        {"right", Point2D(15, 15), Point2D(22, 15), "map tmap1/L0/z0: new 1 (2,1) t1 p=(20, 15) n=(-1, 0);"},
        {"left", Point2D(15, 15), Point2D(8, 15), "map tmap1/L0/z0: new 2 (0,1) t1 p=(10, 15) n=(1, 0);"},
        {"up", Point2D(15, 15), Point2D(15, 22), "map tmap1/L0/z0: new 3 (1,2) t1 p=(15, 20) n=(0, -1);"},
        {"down", Point2D(15, 15), Point2D(15, 8), "map tmap1/L0/z0: new 6 (1,0) t1 p=(15, 10) n=(0, 1);"},
        {"up and right through the corner", Point2D(15, 15), Point2D(25, 25),
         "map tmap1/L0/z0: new 4 (2,2) t1 p=(20, 20) n=(-1, -1);"},
        {"up and right below the corner", Point2D(15, 15), Point2D(25, 24),
         "map tmap1/L0/z0: new 1 (2,1) t1 p=(20, 19.5) n=(-1, 0); new 3 (2,2) t1 p=(20.5556, 20) n=(0, -1);"},
        {"up and right above the corner", Point2D(15, 15), Point2D(24, 25),
         "map tmap1/L0/z0: new 3 (1,2) t1 p=(19.5, 20) n=(0, -1); new 1 (2,2) t1 p=(20, 20.5556) n=(-1, 0);"},
        {"up and left through the corner", Point2D(15, 15), Point2D(5, 25),
         "map tmap1/L0/z0: new 5 (0,2) t1 p=(10, 20) n=(1, -1);"},
        {"down and right right of the corner", Point2D(15, 15), Point2D(25, 6),
         "map tmap1/L0/z0: new 1 (2,1) t1 p=(20, 10.5) n=(-1, 0); new 6 (2,0) t1 p=(20.5556, 10) n=(0, 1);"},
        {"down and left through the corner", Point2D(15, 15), Point2D(5, 5),
         "map tmap1/L0/z0: new 8 (0,0) t1 p=(10, 10) n=(1, 1);"},
        {"outside the map, left", Point2D(-5, 15), Point2D(-6, 15), "map tmap1/L0/z0: static 0 (0,1) t1;"},
        {"outside the map, far right", Point2D(150, 15), Point2D(151, 15),
         "map tmap1/L0/z0: static 0 (9,1) t1;"},
    };
    for (const HotSpotCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Scenario scene;
        TileMap& map = scene.AddTileMap("map", kFullMap, 10, Point2D(0, 0));
        // Objects outside the map's rectangle are tested too.
        map.SetBoundingRectangle(ZemRect(1000, -1000, 1000, -1000));
        DynamicObject& dot = scene.Add("dot", scene.MakeActor(kHotSpot), c.from);
        dot.SetBoundingRectangleCheckingTileMap(false);
        scene.Move(dot, c.to);
        scene.Step();
        EXPECT_EQ(Entries(scene, dot), c.expected);
    }
}

// A diagonal past the corner whose first neighbour is not used reports only
// the new cell.
TEST(TileMapCollisionTest, HotSpotDiagonalSkipsAnUnusedNeighbour)
{
    Scenario scene;
    scene.AddTileMap("map", {"...", "..#", "..."}, 10, Point2D(0, 0));
    DynamicObject& dot = scene.Add("dot", scene.MakeActor(kHotSpot), Point2D(15, 5));
    dot.SetBoundingRectangleCheckingTileMap(false);
    scene.Move(dot, Point2D(25, 14));
    scene.Step();
    EXPECT_EQ(Entries(scene, dot), "map tmap1/L0/z0: new 3 (2,1) t1 p=(20.5556, 10) n=(0, -1);");
}

// A hot spot can change column and row while the object moves along one
// axis only, by turning. The path then gives no coordinate on the other
// axis: the present one is kept instead of dividing by zero.
TEST(TileMapCollisionTest, HotSpotDiagonalWithoutMotionAlongOneAxisStaysFinite)
{
    struct TurnCase
    {
        const char* name;
        Point2D hotSpot;
        Point2D to;
        float orientation;
        const char* expected;
    };
    const TurnCase cases[] = {
        // (23, 15) in cell (2, 1) turns to (15, 24) in cell (1, 2) while
        // the object rises by 1: left and up, passing right of the corner.
        {"no horizontal motion", Point2D(8, 0), Point2D(15, 16), 90.0f,
         "map tmap1/L0/z0: new 2 (1,1) t1 p=(20, 16) n=(1, 0); new 3 (1,2) t1 p=(15, 12) n=(0, -1);"},
        // (15, 23) in cell (1, 2) turns to (24, 15) in cell (2, 1) while
        // the object moves right by 1: right and down, passing above.
        {"no vertical motion", Point2D(0, 8), Point2D(16, 15), -90.0f,
         "map tmap1/L0/z0: new 6 (1,1) t1 p=(16, 20) n=(0, 1); new 1 (2,1) t1 p=(12, 15) n=(-1, 0);"},
    };
    for (const TurnCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Scenario scene;
        scene.AddTileMap("map", kFullMap, 10, Point2D(0, 0));
        DynamicObject& arm = scene.Add(
            "arm", scene.MakeActor(FrameSpec{.hotSpots = {c.hotSpot}, .rectangle = ZemRect(9, -9, 9, -9)}),
            Point2D(15, 15));
        arm.SetBoundingRectangleCheckingTileMap(false);
        scene.Move(arm, c.to, c.orientation);
        scene.Step();
        EXPECT_EQ(Entries(scene, arm), c.expected);
        const TMAP_C& result = arm.GetCollisionResults()->tileMaps[0];
        for (int32_t i = 0; i < result.currentNewIdsNumber; ++i)
        {
            EXPECT_TRUE(std::isfinite(result.newEntries[static_cast<size_t>(i)].position.x));
            EXPECT_TRUE(std::isfinite(result.newEntries[static_cast<size_t>(i)].position.y));
            EXPECT_EQ(result.newEntries[static_cast<size_t>(i)].zAngle, 0.0f); // the previous orientation
        }
    }
}
