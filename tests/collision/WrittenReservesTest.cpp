// The reserves the collision records give their lists: what each list
// holds, or, for a save game's world (while an AsNeeded lives), what its
// entries need, they and the next one.
#include <gtest/gtest.h>

#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Results.h"
#include "collision/Collision_WrittenReserves.h"
#include "foundation/core/Core_MemoryFile.h"

using namespace Collision2D;

namespace
{
// Results of a crowded step: every list, and the lists of the first
// dynamic geometry and tile map met, hold more than their first reserves.
CollisionResults CrowdedResults()
{
    CollisionResults results;
    for (int i = 0; i < 7; ++i)
        results.NextBoundingRectangle();
    for (int i = 0; i < 6; ++i)
    {
        DGEO_C& geometry = results.CurrentDynamicGeometry();
        for (int k = 0; i == 0 && k < 6; ++k)
            geometry.NextLineSegment();
        results.NextDynamicGeometry();
    }
    for (int i = 0; i < 3; ++i)
        results.NextLineSegment();
    TMAP_C& tileMap = results.CurrentTileMap();
    for (int i = 0; i < 21; ++i)
        tileMap.AddNewEntry(TMAP_DATA());
    results.NextTileMap();
    return results;
}

// Each reserve the record gives, in the order written: the results' five
// lists, the first dynamic geometry's two and the first tile map's two.
std::vector<int32_t> ReservesWritten(const CollisionResults& results)
{
    Core::MemoryFile file;
    results.Write(file);
    Core::MemoryFile in(file.GetData(), file.GetSize());
    CollisionResults read;
    EXPECT_TRUE(read.Read(in));
    return {read.buffer_BoundingRectangles,
            read.buffer_DynamicGeometries,
            read.buffer_Circles,
            read.buffer_LineSegments,
            read.buffer_TileMaps,
            read.dynamicGeometries[0].buffer_LineSegments,
            read.dynamicGeometries[0].buffer_Circles,
            read.tileMaps[0].buffer_NewIds,
            read.tileMaps[0].buffer_StaticIds};
}
} // namespace

TEST(WrittenReservesTest, ASaveGivesEachListWhatItsEntriesNeed)
{
    const CollisionResults results = CrowdedResults();
    // As held: grown by 5 from 5 (20 for tile maps and their entries).
    const std::vector<int32_t> held{10, 10, 5, 5, 20, 10, 5, 25, 20};
    // Needed: the entries and the next one.
    const std::vector<int32_t> needed{8, 7, 1, 4, 2, 7, 1, 22, 1};
    EXPECT_EQ(ReservesWritten(results), held);
    {
        const WrittenReserves::AsNeeded save;
        EXPECT_EQ(ReservesWritten(results), needed);
        {
            const WrittenReserves::AsNeeded nested;
        }
        EXPECT_EQ(ReservesWritten(results), needed) << "a nested one ended the outer one";
    }
    EXPECT_EQ(ReservesWritten(results), held);

    // A dynamic object's candidates: five, in a reserve grown to ten.
    DynamicObject object;
    for (const int32_t slot : {4, 9, 2, 8, 6})
        object.AddCandidate(slot);
    ASSERT_EQ(object.GetCandidateCapacity(), 10);
    for (const bool asNeeded : {false, true})
    {
        SCOPED_TRACE(asNeeded ? "as needed" : "as held");
        Core::MemoryFile file;
        if (asNeeded)
        {
            const WrittenReserves::AsNeeded save;
            object.Write(file);
        }
        else
        {
            object.Write(file);
        }
        Core::MemoryFile in(file.GetData(), file.GetSize());
        DynamicObject read(0);
        ASSERT_TRUE(read.Read(in));
        EXPECT_EQ(read.GetCandidateCapacity(), asNeeded ? 6 : 10);
        EXPECT_EQ(read.GetCandidate(4), 6);
    }
}
