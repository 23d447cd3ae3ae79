/*
 * Exercises the collision result records: recording, growth, Reset, the byte layout and the
 * refusal of malformed streams. Each list has a reserve and a current count; the entry at the
 * count is the one being filled, and the Next and Add calls count it and enlarge the list when the
 * reserve is reached. Write stores the reserves, the counts and the counted entries, and Read must
 * rebuild lists that recording can continue on. The shared rule is that the count stays below the
 * reserve and the reserve within the list size, which ExpectSound checks after recording and after
 * both successful and refused reads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "RecordBytes.h"
#include "collision/Collision_RecordLimits.h"
#include "collision/Collision_Results.h"
#include "foundation/core/Core_MemoryFile.h"

using namespace Collision2D;
using CollisionTest::Bytes;
using CollisionTest::Stream;

namespace
{
// Gives nearly every slot its own value, so that a mixed up index or field shows in a comparison.
// Three of the four points are counted: slot 3 holds data but lies outside the count, which the
// finiteness test relies on.
CIR_C SampleCircleContact()
{
    CIR_C contact;
    contact.id = EncodeCollisionHandle(9537, 1, 3);
    contact.contactPosition = Math::Point2D(1.5f, -2.0f);
    contact.contactOrientation = 45.0f;
    contact.penetrationDistance = 0.25f;
    contact.otherOwner = &contact;
    for (int i = 0; i < 4; ++i)
    {
        contact.contactPoint[i] = Math::Point2D(float(i), float(-i));
        contact.normal[i] = Math::Vector2D(0.5f * float(i), 1.0f);
        contact.myCircleUserId[i] = 10 + i;
        contact.myLineSegmentUserId[i] = -20 - i;
    }
    contact.numberOfIntersectedPoints = 3;
    contact.userId = 4294967295u;
    return contact;
}

// Compares all four slots, also those past the point count, because a record stores them
// regardless. otherOwner is left out, since a stream does not carry it.
void ExpectSameContact(const ShapeContact_C& a, const ShapeContact_C& b)
{
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.contactPosition, b.contactPosition);
    EXPECT_EQ(a.contactOrientation, b.contactOrientation);
    EXPECT_EQ(a.penetrationDistance, b.penetrationDistance);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(a.contactPoint[i], b.contactPoint[i]);
        EXPECT_EQ(a.normal[i], b.normal[i]);
        EXPECT_EQ(a.myCircleUserId[i], b.myCircleUserId[i]);
        EXPECT_EQ(a.myLineSegmentUserId[i], b.myLineSegmentUserId[i]);
    }
    EXPECT_EQ(a.numberOfIntersectedPoints, b.numberOfIntersectedPoints);
    EXPECT_EQ(a.userId, b.userId);
}

// Every list holds its reserve, and the entry at the current count exists.
void ExpectSound(const CollisionResults& r)
{
    // The size may exceed the reserve, but the count may not even equal it: with a reserve of 5, a
    // count of 4 still has entry 4 to fill, while a count of 5 points past the reserve.
    auto check = [](size_t size, int32_t buffer, int32_t current)
    {
        EXPECT_GE(buffer, 1);
        EXPECT_GE(size, static_cast<size_t>(buffer));
        EXPECT_GE(current, 0);
        EXPECT_LT(current, buffer);
    };
    check(r.boundingRectangles.size(), r.buffer_BoundingRectangles, r.currentBoundingRectanglesNumber);
    check(r.dynamicGeometries.size(), r.buffer_DynamicGeometries, r.currentDynamicGeometriesNumber);
    check(r.circles.size(), r.buffer_Circles, r.currentCirclesNumber);
    check(r.lineSegments.size(), r.buffer_LineSegments, r.currentLineSegmentsNumber);
    check(r.tileMaps.size(), r.buffer_TileMaps, r.currentTileMapsNumber);
    // Walks the whole list and not just the counted entries, because reserved entries are filled
    // later and need usable lists of their own by then.
    for (const DGEO_C& g : r.dynamicGeometries)
    {
        check(g.lineSegments.size(), g.buffer_LineSegments, g.currentLineSegmentsNumber);
        check(g.circles.size(), g.buffer_Circles, g.currentCirclesNumber);
        // A step of 0 would leave the reserve equal to the count after growing, and the next entry
        // would have no place.
        EXPECT_GE(g.deltaBuffer, 1);
    }
    for (const TMAP_C& t : r.tileMaps)
    {
        check(t.newEntries.size(), t.buffer_NewIds, t.currentNewIdsNumber);
        check(t.staticEntries.size(), t.buffer_StaticIds, t.currentStaticIdsNumber);
        EXPECT_GE(t.deltaBuffer, 1);
    }
    EXPECT_GE(r.deltaBuffer, 1);
}
} // namespace

TEST(ResultRecordsTest, FreshContainerHasReservesAndNoResults)
{
    CollisionResults results;
    // HasResults cannot go by the list sizes: the reserved entries exist from the start, and here
    // nothing has been counted.
    EXPECT_FALSE(results.HasResults());
    EXPECT_EQ(results.boundingRectangles.size(), 5u);
    EXPECT_EQ(results.dynamicGeometries.size(), 5u);
    EXPECT_EQ(results.circles.size(), 5u);
    EXPECT_EQ(results.lineSegments.size(), 5u);
    EXPECT_EQ(results.tileMaps.size(), 20u);
    EXPECT_EQ(results.dynamicGeometries[0].lineSegments.size(), 5u);
    EXPECT_EQ(results.tileMaps[0].staticEntries.size(), 20u);
    EXPECT_EQ(results.circles[0].myCircleUserId[3], kUnsetUserId);
    ExpectSound(results);
}

TEST(ResultRecordsTest, NextGrowsTheReserveWhenTheFifthEntryIsRecorded)
{
    CollisionResults results;
    // Four calls bring the count to 4. Entry 4 is still inside the reserve of 5, so no growth is
    // due yet.
    for (int i = 0; i < 4; ++i)
        results.NextBoundingRectangle();
    EXPECT_EQ(results.buffer_BoundingRectangles, 5);
    // Written into the last reserved entry before the growth, to show that enlarging the list
    // keeps what the entry under construction already holds.
    results.boundingRectangles[4].contactOrientation = 7.0f;
    results.NextBoundingRectangle();
    EXPECT_EQ(results.currentBoundingRectanglesNumber, 5);
    // The fifth call makes the count equal to the reserve, so the step of 5 is added at once and
    // entry 5 exists before anyone fills it.
    EXPECT_EQ(results.buffer_BoundingRectangles, 10);
    EXPECT_EQ(results.boundingRectangles.size(), 10u);
    EXPECT_EQ(results.boundingRectangles[4].contactOrientation, 7.0f);

    // Tile-map entries go through the record's own counters and growth.
    TMAP_C& tileMap = results.tileMaps[0];
    // A step unlike the default shows that the record uses its own: the twentieth entry fills the
    // reserve of 20, which then becomes 23.
    tileMap.deltaBuffer = 3;
    for (int i = 0; i < 20; ++i)
    {
        TMAP_DATA_BASE entry;
        entry.cellX = i;
        tileMap.AddStaticEntry(entry);
    }
    EXPECT_EQ(tileMap.currentStaticIdsNumber, 20);
    EXPECT_EQ(tileMap.buffer_StaticIds, 23);
    EXPECT_EQ(tileMap.staticEntries[19].cellX, 19);
    ExpectSound(results);
}

TEST(ResultRecordsTest, ResetClearsCountersAndMarkersButKeepsEntries)
{
    CollisionResults results;
    results.boundingRectangles[0].contactOrientation = 3.0f;
    results.NextBoundingRectangle();
    DGEO_C& geometry = results.dynamicGeometries[0];
    // Only one circle of this geometry gets counted below, so entry 2 lies beyond the count. Reset
    // has to clean such entries too, or an old marker would reappear once recording gets there.
    geometry.circles[2].myCircleUserId[0] = 1;
    geometry.circles[2].myCircleUserId[1] = 2;
    geometry.circles[2].numberOfIntersectedPoints = 2;
    geometry.NextCircle();
    results.NextDynamicGeometry();
    results.circles[1] = SampleCircleContact();
    results.NextCircle();
    // Entry 7 is never counted in the container, as NextTileMap is called once. Its own counter
    // must still return to 0.
    results.tileMaps[7].AddNewEntry(TMAP_DATA());
    results.NextTileMap();
    ASSERT_TRUE(results.HasResults());

    results.Reset();
    EXPECT_FALSE(results.HasResults());
    // Reset leaves payload values in place, so whoever fills an entry again must write each field
    // it wants to be valid.
    EXPECT_EQ(results.boundingRectangles[0].contactOrientation, 3.0f);
    EXPECT_EQ(geometry.currentCirclesNumber, 0);
    // Inside dynamic geometries only element 0 of the markers is reset.
    EXPECT_EQ(geometry.circles[2].myCircleUserId[0], kUnsetUserId);
    EXPECT_EQ(geometry.circles[2].myCircleUserId[1], 2);
    EXPECT_EQ(geometry.circles[2].numberOfIntersectedPoints, 2);
    // Static contacts: all markers and the point count.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(results.circles[1].myCircleUserId[i], kUnsetUserId);
        EXPECT_EQ(results.circles[1].myLineSegmentUserId[i], kUnsetUserId);
    }
    // A static contact loses its markers and point count but keeps its userId, as the next check
    // shows.
    EXPECT_EQ(results.circles[1].numberOfIntersectedPoints, 0);
    EXPECT_EQ(results.circles[1].userId, 4294967295u);
    EXPECT_EQ(results.tileMaps[7].currentNewIdsNumber, 0);
}

TEST(ResultRecordsTest, RecordsWriteTheirByteLayout)
{
    Core::MemoryFile contactFile;
    SampleCircleContact().Write(contactFile);
    // 20 bytes come first for id, position, orientation and depth. Four slots of 24 follow, each
    // with a point, a normal and two ids, which makes 116. The point count and userId bring it to
    // 124, with no room for otherOwner.
    ASSERT_EQ(contactFile.GetSize(), 124u);
    std::vector<uint8_t> bytes = Bytes(contactFile);
    // Copied out with memcpy because the byte buffer promises no alignment for a wider type.
    uint32_t id;
    std::memcpy(&id, bytes.data(), 4);
    EXPECT_EQ(id, EncodeCollisionHandle(9537, 1, 3));
    int32_t firstCircleId;
    std::memcpy(&firstCircleId, bytes.data() + 20 + 16, 4); // after point 0 and normal 0
    EXPECT_EQ(firstCircleId, 10);
    uint32_t userId;
    std::memcpy(&userId, bytes.data() + 120, 4);
    EXPECT_EQ(userId, 4294967295u);

    BRECT_C rectangle;
    // Four different bytes make the order visible: the low byte 04 has to come first. The
    // rectangle follows the id directly, so its top of 1.0 fills bytes 4 to 7.
    rectangle.id = 0x01020304;
    rectangle.rectangleIntersection = ZemRect(1.0f, 0, 0, 0);
    Core::MemoryFile rectangleFile;
    rectangle.Write(rectangleFile);
    ASSERT_EQ(rectangleFile.GetSize(), 32u);
    const std::vector<uint8_t> head = {0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F};
    EXPECT_EQ(std::vector<uint8_t>(rectangleFile.GetData(), rectangleFile.GetData() + 8), head);

    TMAP_C tileMap;
    tileMap.AddNewEntry(TMAP_DATA());
    tileMap.AddStaticEntry(TMAP_DATA_BASE());
    tileMap.AddStaticEntry(TMAP_DATA_BASE());
    Core::MemoryFile tileFile;
    tileMap.Write(tileFile);
    // 20 bytes of leading fields, 20 for the growth step, two counts and two reserves, then 37 for
    // the new entry and 17 for each of the two static ones. Reserved but uncounted entries take no
    // bytes.
    EXPECT_EQ(tileFile.GetSize(), 20u + 20u + 37u + 2u * 17u);

    Core::MemoryFile emptyResults;
    CollisionResults().Write(emptyResults);
    // Each of the five lists writes its reserve and count, 8 bytes, even when empty. The last 8
    // bytes are the container's growth step and reservedCount.
    EXPECT_EQ(emptyResults.GetSize(), 5u * 8u + 8u);
}

TEST(ResultRecordsTest, ContainerRoundTripKeepsCurrentEntriesAndReserves)
{
    CollisionResults results;
    for (int i = 0; i < 3; ++i)
    {
        results.circles[static_cast<size_t>(i)] = SampleCircleContact();
        results.circles[static_cast<size_t>(i)].penetrationDistance = float(i);
        results.NextCircle();
    }
    // Six segments push the reserve from 5 to 10, and the Reset after them drops the count but not
    // the reserve. The stream must therefore carry a reserve that the count of 0 does not explain.
    for (int i = 0; i < 6; ++i)
        results.NextLineSegment();
    results.Reset();
    // Recorded again because Reset cleared the markers, point counts and counters of the first
    // round. The depth differs per contact, so swapped entries would be noticed.
    for (int i = 0; i < 3; ++i)
    {
        results.circles[static_cast<size_t>(i)] = SampleCircleContact();
        results.circles[static_cast<size_t>(i)].penetrationDistance = float(i);
        results.NextCircle();
    }
    DGEO_C& geometry = results.dynamicGeometries[0];
    geometry.lineSegments[0].userId = 77;
    geometry.NextLineSegment();
    geometry.deltaBuffer = 2;
    // Set to something other than null so that the null expected after reading proves the pointer
    // was not restored.
    geometry.otherOwner = &results;
    results.NextDynamicGeometry();
    TMAP_DATA entry;
    entry.id = 200;
    entry.zAngle = 1.5f;
    results.tileMaps[0].AddNewEntry(entry);
    results.NextTileMap();
    // A negative value is fine here: unlike the reserves, counts and growth steps, this number is
    // carried through without a range check.
    results.reservedCount = -4;

    Core::MemoryFile file;
    results.Write(file);
    const std::vector<uint8_t> written = Bytes(file);

    CollisionResults back;
    ASSERT_TRUE(back.Read(file));
    // Nothing may be left over, otherwise Read and Write disagree about the length of some part.
    EXPECT_EQ(file.GetRemaining(), 0u);
    ExpectSound(back);
    EXPECT_EQ(back.currentCirclesNumber, 3);
    EXPECT_EQ(back.buffer_Circles, 5);
    EXPECT_EQ(back.buffer_LineSegments, 10);
    // The list has to be as long as the stored reserve even though none of its entries was stored.
    EXPECT_EQ(back.lineSegments.size(), 10u);
    for (size_t i = 0; i < 3; ++i)
    {
        ExpectSameContact(back.circles[i], results.circles[i]);
        EXPECT_EQ(back.circles[i].otherOwner, nullptr);
    }
    EXPECT_EQ(back.dynamicGeometries[0].lineSegments[0].userId, 77u);
    EXPECT_EQ(back.dynamicGeometries[0].deltaBuffer, 2);
    EXPECT_EQ(back.dynamicGeometries[0].otherOwner, nullptr);
    EXPECT_EQ(back.tileMaps[0].newEntries[0].id, 200);
    EXPECT_EQ(back.tileMaps[0].newEntries[0].zAngle, 1.5f);
    EXPECT_EQ(back.reservedCount, -4);

    // Writing the copy again and comparing bytes also covers stored fields that have no check of
    // their own above.
    Core::MemoryFile again;
    back.Write(again);
    EXPECT_EQ(Bytes(again), written);
}

TEST(ResultRecordsTest, TileMapRecordReadWithLargeReserveHoldsIt)
{
    TMAP_C tileMap;
    for (int i = 0; i < 22; ++i)
        tileMap.AddStaticEntry(TMAP_DATA_BASE());
    // The twentieth entry raises the reserve from 20 to 25, and the last two fit without another
    // step.
    ASSERT_EQ(tileMap.buffer_StaticIds, 25);
    Core::MemoryFile file;
    tileMap.Write(file);
    TMAP_C back;
    ASSERT_TRUE(back.Read(file));
    // A new record starts with 20 static entries, so Read has to enlarge the list to match the
    // stored 25. Taking over the number alone would let later entries land past the end.
    EXPECT_GE(back.staticEntries.size(), 25u);
    EXPECT_EQ(back.currentStaticIdsNumber, 22);
    // Recording up to the reserve never writes past the list.
    for (int i = 0; i < 10; ++i)
        back.AddStaticEntry(TMAP_DATA_BASE());
    // Ten more entries take the count to 32, crossing the reserves of 25 and 30, so growth must
    // also work on a record that came from a stream.
    EXPECT_LT(back.currentStaticIdsNumber, back.buffer_StaticIds);
}

// A tile map entry's reserves are capped as a result list's, not by the
// growth step (a cap of its own): a reserve between the two reads back as
// written, in either list.
TEST(ResultRecordsTest, TileMapReservesReadUpToTheResultsCapNotTheGrowthStep)
{
    for (const bool newEntries : {true, false})
    {
        // The two ends of the range in question: the first value a cap at the growth limit would
        // refuse, and the last one the results cap accepts.
        for (const int32_t reserve : {kMaxResultGrowth + 1, kMaxResultReserve})
        {
            SCOPED_TRACE(testing::Message() << (newEntries ? "new" : "static") << " entries, " << reserve);
            TMAP_C tileMap;
            TMAP_DATA entry;
            entry.id = 7;
            tileMap.AddNewEntry(entry);
            tileMap.AddStaticEntry(entry);
            if (newEntries)
            {
                // List and reserve are set together by hand, which keeps the size in step with the
                // reserve without recording that many entries. Just one entry is counted, so the
                // stream stays small.
                tileMap.newEntries.resize(static_cast<size_t>(reserve));
                tileMap.buffer_NewIds = reserve;
            }
            else
            {
                tileMap.staticEntries.resize(static_cast<size_t>(reserve));
                tileMap.buffer_StaticIds = reserve;
            }
            Core::MemoryFile file;
            tileMap.Write(file);
            TMAP_C back;
            ASSERT_TRUE(back.Read(file));
            // Both reserves are compared in each round, so a mix-up between the enlarged list and
            // the untouched one would fail here.
            EXPECT_EQ(back.buffer_NewIds, tileMap.buffer_NewIds);
            EXPECT_EQ(back.buffer_StaticIds, tileMap.buffer_StaticIds);
            EXPECT_EQ(back.newEntries[0].id, 7);
            EXPECT_EQ(back.staticEntries[0].id, 7);
        }
    }
}

// A stream that is sound in every other way but holds a list whose current
// count equals its reserve is refused: the next entry would land past the
// list. One below the reserve reads.
TEST(ResultRecordsTest, ACurrentCountEqualToTheReserveIsRefused)
{
    struct Case
    {
        const char* name;
        // Puts one list of the container at the given count and leaves the others at their
        // defaults, so a refusal can only come from that list.
        std::function<void(CollisionResults&, int32_t current)> fill;
    };
    // With a reserve of 3, a count of 2 is the highest that may be read. The list really has three
    // entries, so writing with a count of 3 still stays inside it.
    auto set = [](auto& list, int32_t& buffer, int32_t& count, int32_t current)
    {
        list.resize(3);
        buffer = 3;
        count = current;
    };
    const Case cases[] = {
        {"rectangles", [&](CollisionResults& r, int32_t c)
         { set(r.boundingRectangles, r.buffer_BoundingRectangles, r.currentBoundingRectanglesNumber, c); }},
        {"geometries", [&](CollisionResults& r, int32_t c)
         { set(r.dynamicGeometries, r.buffer_DynamicGeometries, r.currentDynamicGeometriesNumber, c); }},
        {"circles", [&](CollisionResults& r, int32_t c)
         { set(r.circles, r.buffer_Circles, r.currentCirclesNumber, c); }},
        {"segments", [&](CollisionResults& r, int32_t c)
         { set(r.lineSegments, r.buffer_LineSegments, r.currentLineSegmentsNumber, c); }},
        {"tile maps", [&](CollisionResults& r, int32_t c)
         { set(r.tileMaps, r.buffer_TileMaps, r.currentTileMapsNumber, c); }},
        {"segments of a geometry entry",
         [&](CollisionResults& r, int32_t c)
         {
             // The geometry must be counted, because uncounted entries are not written and its
             // inner list would never reach the stream.
             r.currentDynamicGeometriesNumber = 1;
             DGEO_C& g = r.dynamicGeometries[0];
             set(g.lineSegments, g.buffer_LineSegments, g.currentLineSegmentsNumber, c);
         }},
        {"circles of a geometry entry",
         [&](CollisionResults& r, int32_t c)
         {
             r.currentDynamicGeometriesNumber = 1;
             DGEO_C& g = r.dynamicGeometries[0];
             set(g.circles, g.buffer_Circles, g.currentCirclesNumber, c);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int32_t current : {2, 3})
        {
            CollisionResults results;
            c.fill(results, current);
            Core::MemoryFile out;
            // Write stores the counts as they stand, even the unusable one, so the check under
            // test is the one in Read.
            results.Write(out);
            Core::MemoryFile in(out.GetData(), out.GetSize());
            CollisionResults back;
            EXPECT_EQ(back.Read(in), current < 3) << "current " << current;
            // The return value and the stream's failure flag have to agree, since a caller may
            // look at either of them.
            EXPECT_EQ(in.HasFailed(), current == 3);
        }
    }
}

// Hostile streams: each fails the load, leaves the target as it was and
// never reads or writes past what was made.
TEST(ResultRecordsTest, HostileContainerStreamsFailCleanly)
{
    // Appends the lists from the given index on, each with its default reserve and no entries, in
    // the order rectangles, geometries, circles, segments, tile maps. It completes a stream around
    // one bad value, so that the value and not a missing end causes the failure.
    auto emptyLists = [](Stream& s, int from)
    {
        const int32_t reserves[5] = {5, 5, 5, 5, 20};
        for (int i = from; i < 5; ++i)
            s.I(reserves[i]).I(0);
    };
    struct Case
    {
        const char* name;
        std::function<Stream()> build;
    };
    const std::vector<Case> cases = {
        {"current above reserve",
         [&]
         {
             Stream s;
             s.I(5).I(9);
             return s;
         }},
        {"current equal to reserve",
         [&]
         {
             // 64 zero bytes are exactly two rectangles of 32, so the counted entries are all
             // present.
             Stream s;
             s.I(2).I(2).Zeros(64);
             return s;
         }},
        {"negative current",
         [&]
         {
             Stream s;
             s.I(5).I(-1);
             emptyLists(s, 1);
             return s.I(5).I(20);
         }},
        {"negative reserve",
         [&]
         {
             Stream s;
             s.I(-5).I(0);
             emptyLists(s, 1);
             return s.I(5).I(20);
         }},
        {"zero reserve",
         [&]
         {
             Stream s;
             s.I(0).I(0);
             emptyLists(s, 1);
             return s.I(5).I(20);
         }},
        {"reserve above cap",
         [&]
         {
             // The count is 0, so no entry bytes are missing. The reserve of 1073741824 has to be
             // refused by its size, before memory is requested for it.
             Stream s;
             s.I(1 << 30).I(0);
             emptyLists(s, 1);
             return s.I(5).I(20);
         }},
        {"count beyond bytes",
         [&]
         {
             // 3999 rectangles would need 127968 bytes, and 100 follow.
             Stream s;
             s.I(4000).I(3999).Zeros(100);
             return s;
         }},
        {"zero growth step",
         [&]
         {
             Stream s;
             emptyLists(s, 0);
             return s.I(0).I(20);
         }},
        {"negative growth step",
         [&]
         {
             Stream s;
             emptyLists(s, 0);
             return s.I(-5).I(20);
         }},
        {"huge growth step",
         [&]
         {
             Stream s;
             emptyLists(s, 0);
             return s.I(1 << 30).I(20);
         }},
        {"nested geometry reserves beyond the budget",
         [&]
         {
             // Each geometry takes 40 bytes and asks for two lists of 4096 contacts. 200 of them,
             // 8000 bytes in all, would reserve 1638400 contacts, so the reserves have to be
             // limited as a sum and not just one by one.
             Stream s;
             s.I(5).I(0).I(4096).I(200);
             for (int i = 0; i < 200; ++i)
                 s.Zeros(20).I(4096).I(0).I(4096).I(0).I(5);
             return s;
         }},
        {"nested zero growth in a geometry",
         [&]
         {
             // The single geometry has 20 leading bytes, two empty lists and a growth step of 0.
             // Everything around it is well formed, so the step inside the entry has to be checked
             // as well.
             Stream s;
             s.I(5).I(0).I(5).I(1).Zeros(20).I(5).I(0).I(5).I(0).I(0);
             emptyLists(s, 2);
             return s.I(5).I(20);
         }},
        {"point count above four",
         [&]
         {
             // The point count sits after 116 bytes of the contact. A value of 5 would send later
             // loops past the four slots.
             Stream s;
             s.I(5).I(0).I(5).I(0).I(5).I(1).Zeros(116).I(5).I(0);
             emptyLists(s, 3);
             return s.I(5).I(20);
         }},
        {"tile map entries beyond reserve",
         [&]
         {
             // The tile map claims 21 static entries with a reserve of 20. All 21 are present at
             // 17 bytes each, so the bytes do not run short.
             Stream s;
             s.I(5).I(0).I(5).I(0).I(5).I(0).I(5).I(0).I(20).I(1);
             s.Zeros(20).I(5).I(0).I(21).I(20).I(20).Zeros(21 * 17);
             return s.I(5).I(20);
         }},
    };
    for (const Case& c : cases)
    {
        Core::MemoryFile file = c.build().File();
        CollisionResults target;
        // A count no default container has: if it is still 2 after the refusal, Read did not
        // replace or clear the target on its way to the failure.
        target.currentCirclesNumber = 2;
        EXPECT_FALSE(target.Read(file)) << c.name;
        EXPECT_TRUE(file.HasFailed()) << c.name;
        EXPECT_EQ(target.currentCirclesNumber, 2) << c.name;
        ExpectSound(target);
    }
}

TEST(ResultRecordsTest, EveryTruncationOfASoundRecordFails)
{
    CollisionResults results;
    results.circles[0] = SampleCircleContact();
    results.NextCircle();
    // Nested entries are included so that the cuts also fall inside the inner lists of a geometry
    // and a tile map.
    results.dynamicGeometries[0].NextCircle();
    results.NextDynamicGeometry();
    results.tileMaps[0].AddStaticEntry(TMAP_DATA_BASE());
    results.NextTileMap();
    Core::MemoryFile file;
    results.Write(file);
    // Starts with an empty stream and stops one byte short of the full record, which alone would
    // be readable.
    for (uint32_t length = 0; length < file.GetSize(); ++length)
    {
        Core::MemoryFile truncated(file.GetData(), length);
        CollisionResults back;
        EXPECT_FALSE(back.Read(truncated)) << length;
        ExpectSound(back);
    }
}

// The sweeps record only finite points, normals and depths: a record that
// holds another one in what a contact uses is refused, as a container that
// holds it; a value outside the point count is kept as it stands.
TEST(ResultRecordsTest, AContactThatIsNotFiniteIsRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        // Changes the sample contact, whose point count is 3: slots 0 to 2 are in use and must be
        // finite, slot 3 is not looked at.
        std::function<void(ShapeContact_C&)> damage;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"first point x NaN", [&](ShapeContact_C& c) { c.contactPoint[0].x = nan; }, true},
        {"last counted point y infinite", [&](ShapeContact_C& c) { c.contactPoint[2].y = -inf; }, true},
        {"normal x NaN", [&](ShapeContact_C& c) { c.normal[1].x = nan; }, true},
        {"normal y infinite", [&](ShapeContact_C& c) { c.normal[0].y = inf; }, true},
        {"depth NaN", [&](ShapeContact_C& c) { c.penetrationDistance = nan; }, true},
        {"depth infinite", [&](ShapeContact_C& c) { c.penetrationDistance = inf; }, true},
        {"point past the count NaN", [&](ShapeContact_C& c) { c.contactPoint[3].x = nan; }, false},
        {"normal past the count infinite", [&](ShapeContact_C& c) { c.normal[3].y = inf; }, false},
        {"pose not finite", [&](ShapeContact_C& c) { c.contactPosition.x = nan; }, false},
        {"largest finite values",
         [&](ShapeContact_C& c)
         {
             // The largest finite floats must pass, so the check may test only for finiteness and
             // not for a plausible range.
             c.contactPoint[0].x = std::numeric_limits<float>::max();
             c.normal[2].y = -std::numeric_limits<float>::max();
             c.penetrationDistance = std::numeric_limits<float>::max();
         },
         false},
    };
    for (const Case& c : cases)
    {
        CIR_C contact = SampleCircleContact();
        c.damage(contact);
        Core::MemoryFile file;
        contact.Write(file);
        CIR_C back = SampleCircleContact();
        // Marks the target: after a refusal the 5 must still be there, while a successful read
        // replaces it with the sample's 4294967295.
        back.userId = 5;
        EXPECT_EQ(back.Read(file), !c.refused) << c.name;
        EXPECT_EQ(file.HasFailed(), c.refused) << c.name;
        EXPECT_EQ(back.userId, c.refused ? 5u : contact.userId) << c.name;

        CollisionResults results;
        // Places the same contact two levels down, in a segment of a geometry. Only the
        // ShapeContact_C part is assigned, because the source is a circle contact and the entry a
        // segment contact.
        static_cast<ShapeContact_C&>(results.dynamicGeometries[0].lineSegments[0]) = contact;
        results.dynamicGeometries[0].NextLineSegment();
        results.NextDynamicGeometry();
        Core::MemoryFile containerFile;
        results.Write(containerFile);
        CollisionResults container;
        // One bad contact deep inside has to fail the whole container, and the values accepted on
        // their own must be accepted here too.
        EXPECT_EQ(container.Read(containerFile), !c.refused) << c.name;
        ExpectSound(container);
    }
}
