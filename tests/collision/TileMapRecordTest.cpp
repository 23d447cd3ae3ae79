#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "CollisionScenario.h"
#include "RecordBytes.h"
#include "collision/Collision_EngineState.h"
#include "collision/Collision_TileMap.h"

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

namespace
{
// Two by two cells of 8: (0, 0) shows tile 0 and is used, (0, 1) has no
// tile, (1, 0) names a tile that does not exist and is used, (1, 1) shows
// tile 0 and is not used. Tile 0 has two frames and stands in the second.
TileMapContent SampleContent()
{
    TileMapContent content;
    content.Make(8, 2, 2, 1);
    content.tiles[0].Init({5, 6}, {0.5f, 0.25f}, {9, 44});
    content.tiles[0].currentFrame = 1;
    content.tiles[0].elapsed = 0.125f;
    content.LinkCell(content.GetCell(0, 0), 0);
    content.GetCell(0, 0).isUsed = true;
    content.LinkCell(content.GetCell(1, 0), 7);
    content.GetCell(1, 0).isUsed = true;
    content.LinkCell(content.GetCell(1, 1), 0);
    return content;
}

// The record of that map with id 3, written while the counter stood at 4.
Stream SampleRecord()
{
    Stream s;
    s.I(6).I(4).I(3);                  // kind, the id counter, id
    s.F(1).F(2).F(3).F(4);             // rectangle: top, left, right, bottom
    s.F(5).F(6);                       // position
    s.B(7);                            // z
    s.I(8).I(16).I(16).I(2).I(2).I(1); // dimension, width, height, rows, columns, tiles
    s.I(2);                            // tile 0: two frames
    s.I(5).F(0.5f).B(9);               //   image, duration, id
    s.I(6).F(0.25f).B(44);             //
    s.I(1).F(0.125f).B(1);             //   current frame, time in it, animated
    s.I(0).B(1).I(-1).B(0);            // column 0: rows 0 and 1
    s.I(7).B(1).I(0).B(0);             // column 1
    return s;
}

std::vector<uint8_t> RecordOf(const TileMap& map)
{
    Core::MemoryFile file;
    map.Write(file);
    return Bytes(file);
}

class TileMapRecordTest : public ::testing::Test
{
protected:
    void SetUp() override { EngineState::ResetCounters(); }
    void TearDown() override { EngineState::ResetCounters(); }
};
} // namespace

TEST_F(TileMapRecordTest, RecordFollowsTheFieldList)
{
    ASSERT_TRUE(EngineState::SetTileMapIdCounter(3));
    TileMap map;
    EXPECT_EQ(map.GetId(), 3);
    map.SetContent(SampleContent());
    map.SetBoundingRectangle(ZemRect(1, 2, 3, 4));
    map.SetCenter(Point2D(1, 1)); // not saved
    map.SetPosition(Point2D(6, 7));
    map.SetZCollision(7);
    EXPECT_EQ(RecordOf(map), SampleRecord().bytes);
}

TEST_F(TileMapRecordTest, ReadingGivesBackTheMapWithCentreZeroAndNoOwner)
{
    TileMap map;
    map.SetOwner(&map);
    map.SetCenter(Point2D(3, 3));
    Core::MemoryFile file = SampleRecord().File();
    ASSERT_TRUE(map.Read(file));
    EXPECT_EQ(file.GetRemaining(), 0u);

    EXPECT_EQ(map.GetId(), 3);
    EXPECT_EQ(EngineState::GetTileMapIdCounter(), 4);
    EXPECT_EQ(TileMap().GetId(), 4);
    EXPECT_EQ(map.GetOwner(), nullptr);
    EXPECT_EQ(map.GetCenter(), Point2D(0, 0));
    EXPECT_EQ(map.GetPosition(), Point2D(5, 6));
    EXPECT_EQ(map.GetBoundingRectangle(), ZemRect(1, 2, 3, 4));
    EXPECT_EQ(map.GetZ_Collision(), 7);
    EXPECT_EQ(map.GetWidth(), 16);
    EXPECT_EQ(map.GetTileCount(), 1);
    EXPECT_EQ(map.GetCell(0, 0)->GetId(), 44);
    EXPECT_EQ(map.GetCell(0, 0)->GetImage(), 6);
    EXPECT_EQ(map.GetCell(1, 1)->GetTile(), map.GetTile(0));
    EXPECT_FALSE(map.GetCellUsed(1, 1));
    // An index that names no tile leaves the cell without one, and is kept.
    EXPECT_EQ(map.GetCell(1, 0)->GetTile(), nullptr);
    EXPECT_EQ(map.GetCell(1, 0)->myTileIndex, 7);
    EXPECT_TRUE(map.GetCellUsed(1, 0));
    EXPECT_EQ(map.GetTile(0)->elapsed, 0.125f);

    EngineState::SetTileMapIdCounter(4);
    EXPECT_EQ(RecordOf(map), SampleRecord().bytes);

    // A map without cells needs no cell size.
    TileMap bare;
    bare.SetPosition(Point2D(2, 2));
    const std::vector<uint8_t> bareRecord = RecordOf(bare);
    EXPECT_EQ(bareRecord.size(), TileMap::kMinRecordSize);
    Core::MemoryFile bareFile(bareRecord.data(), static_cast<uint32_t>(bareRecord.size()));
    TileMap back;
    ASSERT_TRUE(back.Read(bareFile));
    EXPECT_EQ(RecordOf(back), bareRecord);
}

// Width and height follow from the cell size and the counts, whatever the
// record says.
TEST_F(TileMapRecordTest, WidthAndHeightAreRecomputed)
{
    Stream s = SampleRecord();
    const int32_t wrong = 999;
    std::memcpy(s.bytes.data() + 41, &wrong, 4);
    std::memcpy(s.bytes.data() + 45, &wrong, 4);
    Core::MemoryFile file = s.File();
    TileMap map;
    ASSERT_TRUE(map.Read(file));
    EXPECT_EQ(map.GetWidth(), 16);
    EXPECT_EQ(map.GetHeight(), 16);
}

// A damaged record fails the stream and changes neither the map nor the
// engine's counter.
TEST_F(TileMapRecordTest, DamagedRecordsAreRefusedAndChangeNothing)
{
    auto patch = [](size_t offset, int32_t value)
    { return [offset, value](std::vector<uint8_t>& b) { std::memcpy(b.data() + offset, &value, 4); }; };
    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"another kind", patch(0, 2)},
        {"counter 0", patch(4, 0)},
        {"counter past the tile-map handles", patch(4, 1001)},
        {"id 0", patch(8, 0)},
        {"id past the tile-map handles", patch(8, 1000)},
        {"cell size 0", patch(37, 0)},
        {"negative cell size", patch(37, -8)},
        {"cells wider than an int", patch(37, 1 << 30)},
        {"negative rows", patch(49, -2)},
        {"negative columns", patch(53, -2)},
        {"more cells than the cap",
         [](auto& b)
         {
             const int32_t side = 1025;
             std::memcpy(b.data() + 49, &side, 4);
             std::memcpy(b.data() + 53, &side, 4);
         }},
        {"negative tile count", patch(57, -1)},
        {"more tiles than the stream holds", patch(57, 2)},
        {"more tiles than the cap", patch(57, 65536)},
        {"negative frame count", patch(61, -1)},
        {"more frames than the cap", patch(61, 4097)},
        {"current frame past the frames", patch(83, 2)},
        {"negative current frame", patch(83, -1)},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    const size_t full = SampleRecord().bytes.size();
    for (size_t length = 0; length < full; ++length)
        all.push_back({"truncated", [length](auto& b) { b.resize(length); }});

    for (const Case& c : all)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = SampleRecord().bytes;
        c.damage(bytes);
        SCOPED_TRACE(bytes.size());
        EngineState::ResetCounters();
        TileMap map;
        map.SetContent(DrawTileMap({"#."}, 4));
        map.SetPosition(Point2D(1, 1));
        const std::vector<uint8_t> before = RecordOf(map);
        Core::MemoryFile file(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_FALSE(map.Read(file));
        EXPECT_TRUE(file.HasFailed());
        EXPECT_EQ(RecordOf(map), before);
        EXPECT_EQ(EngineState::GetTileMapIdCounter(), 2);
    }
}
