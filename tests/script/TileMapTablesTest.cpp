// The words and properties of tile maps, their cells and tiles, driven from
// scripts.
#include <gtest/gtest.h>
#include <lua.hpp>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_TileMap.h"
#include "foundation/pal/PAL_FakeBackend.h"
#include "tests/script/ScriptSamples.h"
#include "tests/script/ScriptTestSupport.h"

namespace
{
using namespace Collision2D;
using Math::Point2D;
using Strings = std::vector<std::string>;

// The sample map: three by two cells of 10 at (100, 100); cells (0, 0) and
// (2, 0) show tile 0 (ids 6 and 7, images 4 and 5), cell (1, 1) tile 1 (id
// 9, image 8); the others have no tile and are not used.
class TileMapTablesTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        samples.SetGlobals(state);
    }

    TileMap& Map() const
    {
        return *static_cast<TileMap*>(samples.collision.GetCollisionObject(samples.tileMapHandle));
    }

    PAL::FakeBackendScope backend;
    ScriptSamples samples;
};

TEST_F(TileMapTablesTest, MapWords)
{
    EXPECT_EQ(Values("local m = CollisionTileMap "
                     "return m:Dimension(), m:Width(), m:Height(), m:NumberOfRows(), m:NumberOfColumns()"),
              (Strings{"10", "30", "20", "2", "3"}));
    EXPECT_EQ(Values("local m = CollisionTileMap return m:GetCellUsed(1, 1), m:GetCellUsed(1, 0), "
                     "m:GetCellUsed(3, 0), m:GetCellUsed(-1, 0)"),
              (Strings{"true", "false", "false", "false"}));
    // Too few arguments or no such cell: no result.
    EXPECT_EQ(Values("return CollisionTileMap:GetCell(3, 0)"), Strings{});
    EXPECT_EQ(Values("return CollisionTileMap:GetCell(1)"), Strings{});
    EXPECT_EQ(Values("return CollisionTileMap:GetCellUsed(1)"), Strings{});

    Run("local m = CollisionTileMap m:SetZCollision(257) m:SetBoundingRectangle(1, 2, 3, 4) "
        "m:SetBoundingRectangle(9, 9, 9) m:SetPosition({ X = 5, Y = 6 }) m:SetPosition(7)");
    EXPECT_EQ(Map().GetZ_Collision(), 1);
    EXPECT_EQ(Map().GetBoundingRectangle(), ZemRect(1, 2, 3, 4));
    EXPECT_EQ(Map().GetPosition(), Point2D(5, 6));
    samples.collision.Update(0.0f);
    // Rectangles come back as copies the script owns.
    EXPECT_EQ(Values("local r = CollisionTileMap:GetCurrentBoundingRectangle() "
                     "local b = CollisionTileMap:GetBoundingRectangle() b.top = 100 "
                     "return r.top, r.left, r.right, r.bottom"),
              (Strings{"7", "7", "8", "10"}));
    EXPECT_EQ(Map().GetBoundingRectangle().top, 1.0f);
}

// A cell's tile follows its index: writing "myTileIndex", or "MyTile" with a
// tile of the same map, moves it to another tile; a tile of another map is
// refused.
TEST_F(TileMapTablesTest, CellsAndTiles)
{
    EXPECT_EQ(
        Values(
            "local c = CollisionTileMap:GetCell(0, 0) return c:Id(), c:MyImage(), c.isUsed, c.myTileIndex"),
        (Strings{"6", "4", "true", "0"}));
    EXPECT_EQ(Values("local c = CollisionTileMap:GetCell(2, 1) return c:Id(), c:MyImage(), c.MyTile"),
              (Strings{"255", "0", "nil"}));

    Run("CollisionTileMap:GetCell(0, 0).myTileIndex = 1");
    EXPECT_EQ(Map().GetCell(0, 0)->GetTile(), Map().GetTile(1));
    EXPECT_EQ(Values("return CollisionTileMap:GetCell(0, 0):Id()"), Strings{"9"});

    Run("local c = CollisionTileMap:GetCell(0, 1) c.MyTile = CollisionTileMap:GetCell(2, 0).MyTile c.isUsed "
        "= true");
    EXPECT_EQ(Map().GetCell(0, 1)->myTileIndex, 0);
    EXPECT_TRUE(Map().GetCellUsed(0, 1));

    TileMap other;
    other.SetContent(TileMapContent(Map().GetContent()));
    other.PushToLua(state);
    SetGlobalFromTop("otherMap");
    EXPECT_NE(Error("CollisionTileMap:GetCell(0, 0).MyTile = otherMap:GetCell(0, 0).MyTile"), "");
    EXPECT_NE(Error("CollisionTileMap:GetCell(0, 0).MyTile = 3"), "");
    EXPECT_EQ(Map().GetCell(0, 0)->myTileIndex, 1);

    EXPECT_EQ(Values("local t = CollisionTileMap:GetCell(1, 1).MyTile "
                     "return t:CurrentId(), t:CurrentImage(), t.isActivated"),
              (Strings{"9", "8", "true"}));
    Run("CollisionTileMap:GetCell(2, 0).MyTile.isActivated = false");
    EXPECT_FALSE(Map().GetTile(0)->animated);
}

TEST_F(TileMapTablesTest, QueriesAndTheTextFile)
{
    EXPECT_EQ(Values("local m = CollisionTileMap "
                     "return m:GetCollidedCellId({ X = 115, Y = 105 }, 4), m:GetCollidedCellId({ X = 115, Y "
                     "= 105 }, 9)"),
              (Strings{"6", "255"}));
    EXPECT_EQ(Values("return CollisionTileMap:GetCollidedCellId({ X = 115, Y = 105 })"), Strings{});

    // Under the dynamic object, whose current rectangle (5 either way of the
    // origin) covers cells (0..1, 0..1) and whose hot spot (1, 2) is in cell
    // (1, 1).
    Run("CollisionTileMap:SetPosition({ X = -10, Y = -10 })");
    EXPECT_EQ(
        Values("local m = CollisionTileMap "
               "local down = m:GetCollidedCellsIDWithBoundingRectangle(DynamicObject, 2) "
               "local upRight = m:GetCollidedCellsIDWithBoundingRectangle(DynamicObject, 5) "
               "local downLeft = m:GetCollidedCellsIDWithHotSpots(DynamicObject, 8) "
               "local right = m:GetCollidedCellsIDWithHotSpots(DynamicObject, 4) "
               "return #down, down[1], #upRight, upRight[1], upRight[2], upRight[3], #downLeft, downLeft[1], "
               "#right"),
        (Strings{"1", "6", "3", "9", "9", "9", "1", "6", "0"}));
    EXPECT_NE(Error("CollisionTileMap:GetCollidedCellsIDWithHotSpots(CollisionTileMap, 1)"), "");

    const std::string path =
        WriteFile("map.txt", "C: 4\nR: 1\nDim: 16\nTile count: 1\n\nTile\nNum: 1\n"
                             "Durations: 1\nImageNumber: 2\nID: 3\n\nCell count: 1\n(3,0,0)\n");
    lua_pushstring(state, path.c_str());
    SetGlobalFromTop("path");
    Run("CollisionTileMap:ReadInformation() CollisionTileMap:ReadInformation('no such file')");
    EXPECT_EQ(Map().GetDimension(), 10);
    Run("CollisionTileMap:ReadInformation(path)");
    EXPECT_EQ(Values("local m = CollisionTileMap return m:Width(), m:GetCell(3, 0):Id()"),
              (Strings{"64", "3"}));
}

// A map that reads a file replaces its cells and tiles: what a script still
// holds of the old ones answers nothing and is never the freed memory.
TEST_F(TileMapTablesTest, CellsAndTilesOfReplacedContentAnswerNothing)
{
    Run("cell = CollisionTileMap:GetCell(2, 1) tile = CollisionTileMap:GetCell(1, 1).MyTile");
    Map().SetContent(TileMapContent());
    EXPECT_EQ(
        Values("return select('#', cell:Id()), select('#', tile:CurrentId()), cell.isUsed, cell.MyTile, "
               "tile.isActivated"),
        (Strings{"0", "0", "nil", "nil", "nil"}));
    EXPECT_NE(Error("cell.isUsed = true"), "");
    EXPECT_NE(Error("tile.isActivated = true"), "");
}
} // namespace
