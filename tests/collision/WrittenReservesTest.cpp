// The reserves the collision records give their lists: what each list
// holds, or, for a save game's world (while an AsNeeded lives), what its
// entries need, they and the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_RecordLimits.h"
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

namespace
{
// The record's bytes with one field changed: the first run of int32 fields
// equal to `fields` is found, and its field `at` becomes `value`.
std::vector<uint8_t> WithAFieldChanged(const Core::MemoryFile& file, const std::vector<int32_t>& fields,
                                       size_t at, int32_t value)
{
    std::vector<uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
    const auto* pattern = reinterpret_cast<const uint8_t*>(fields.data());
    const auto found =
        std::search(bytes.begin(), bytes.end(), pattern, pattern + fields.size() * sizeof(int32_t));
    EXPECT_NE(found, bytes.end());
    if (found != bytes.end())
        std::memcpy(&*found + at * sizeof(int32_t), &value, sizeof(value));
    return bytes;
}

template <class Record> bool ReadsBack(const std::vector<uint8_t>& bytes, Record& read)
{
    Core::MemoryFile in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return read.Read(in);
}
} // namespace

// A crowd can fill a list past the cap a read puts on reserves (they are not
// backed by bytes): a save gives it the reserve its entries need, which a
// read takes, entries and all; a reserve beyond the cap that its entries do
// not need is still refused.
TEST(WrittenReservesTest, AListACrowdFilledPastTheCapReadsAgainFromASave)
{
    constexpr int32_t kEntries = kMaxResultReserve + 10;
    CollisionResults results;
    for (int32_t i = 0; i < kEntries; ++i)
        results.NextBoundingRectangle();
    TMAP_C& tileMap = results.CurrentTileMap();
    for (int32_t i = 0; i < kEntries; ++i)
        tileMap.AddNewEntry(TMAP_DATA());
    results.NextTileMap();
    Core::MemoryFile file;
    {
        const WrittenReserves::AsNeeded save;
        results.Write(file);
    }
    {
        CollisionResults read;
        ASSERT_TRUE(ReadsBack(std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize()), read));
        EXPECT_EQ(read.currentBoundingRectanglesNumber, kEntries);
        EXPECT_EQ(read.buffer_BoundingRectangles, kEntries + 1);
        ASSERT_EQ(read.currentTileMapsNumber, 1);
        EXPECT_EQ(read.tileMaps[0].currentNewIdsNumber, kEntries);
        EXPECT_EQ(read.tileMaps[0].buffer_NewIds, kEntries + 1);
    }
    {
        // The bounding rectangles' reserve and count.
        CollisionResults read;
        EXPECT_FALSE(ReadsBack(WithAFieldChanged(file, {kEntries + 1, kEntries}, 0, kEntries + 2), read));
    }
    {
        // The tile map's counts (new, static) and reserves (new, static).
        CollisionResults read;
        EXPECT_FALSE(
            ReadsBack(WithAFieldChanged(file, {kEntries, 0, kEntries + 1, 1}, 2, kEntries + 2), read));
    }

    // A dynamic object's candidates past their cap.
    constexpr int32_t kCandidates = kMaxCandidateCapacity + 10;
    DynamicObject object;
    for (int32_t i = 0; i < kCandidates; ++i)
        object.AddCandidate(i);
    Core::MemoryFile objectFile;
    {
        const WrittenReserves::AsNeeded save;
        object.Write(objectFile);
    }
    {
        DynamicObject read(0);
        ASSERT_TRUE(ReadsBack(
            std::vector<uint8_t>(objectFile.GetData(), objectFile.GetData() + objectFile.GetSize()), read));
        EXPECT_EQ(read.GetCandidateCapacity(), kCandidates + 1);
        EXPECT_EQ(read.GetCandidate(kCandidates - 1), kCandidates - 1);
    }
    DynamicObject read(0);
    EXPECT_FALSE(
        ReadsBack(WithAFieldChanged(objectFile, {kCandidates + 1, kCandidates}, 0, kCandidates + 2), read));
}

// The reserves a read takes: up to the cap, and past it only the one the
// entries need, they and the next one.
TEST(WrittenReservesTest, AReserveFitsUpToTheCapOrAsTheEntriesNeed)
{
    struct Case
    {
        int32_t reserve;
        int32_t count;
        bool fits;
    };
    constexpr int32_t kCap = kMaxResultReserve;
    for (const Case& c : {Case{kCap, 10, true}, Case{kCap + 1, 10, false}, Case{kCap + 1, kCap, true},
                          Case{kCap + 2, kCap, false}, Case{kCap, kCap, false}, Case{1, 0, true},
                          Case{0, 0, false}, Case{5, -1, false}, Case{INT32_MAX, INT32_MAX - 1, true}})
    {
        SCOPED_TRACE(testing::Message() << c.reserve << " for " << c.count);
        EXPECT_EQ(ReserveFits(c.reserve, c.count, kCap), c.fits);
    }
}
