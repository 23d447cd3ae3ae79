#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/content/The_Varnok_CollisionActors.h"
#include "game/levels/The_Varnok_Level1.h"
#include "game/levels/The_Varnok_RoomReach.h"

namespace
{
// A grid drawn as text, the northmost row first: '+' a four-way room (frame
// 0), '-' an east-west one (1), '|' a north-south one (2). Returned in the
// level's order: columns outer, rows inner, rows counted from the south.
std::vector<uint32_t> ReachGridFrames(const std::vector<std::string>& rowsNorthFirst)
{
    const size_t size = rowsNorthFirst.size();
    std::vector<uint32_t> frames(size * size);
    for (size_t line = 0; line < size; ++line)
    {
        EXPECT_EQ(rowsNorthFirst[line].size(), size);
        const size_t row = size - 1 - line;
        for (size_t column = 0; column < size; ++column)
        {
            const char room = rowsNorthFirst[line][column];
            frames[column * size + row] = room == '-' ? 1u : room == '|' ? 2u : 0u;
        }
    }
    return frames;
}

// The reached rooms drawn as text like the grid, 'o' for reached, '.' for not.
std::string ReachedRooms(const RoomReach& reach, int32_t size)
{
    std::string text;
    for (int32_t row = size - 1; row >= 0; --row, text += '\n')
        for (int32_t column = 0; column < size; ++column)
            text += reach.Reaches(column, row) ? 'o' : '.';
    return text;
}

struct ReachCase
{
    const char* what;
    std::vector<std::string> grid;
    std::pair<int32_t, int32_t> start;
    std::vector<std::string> reached;
};

TEST(RoomReachTest, OnlyRoomsOpenTowardARoomReachedAreReached)
{
    const std::vector<ReachCase> cases = {
        {"every room four-way", {"+++", "+++", "+++"}, {1, 1}, {"ooo", "ooo", "ooo"}},
        // Each neighbour's passages run past the start room, whichever way
        // the start room's own run.
        {"the start room sealed", {"+-+", "|+|", "+-+"}, {1, 1}, {"...", ".o.", "..."}},
        {"the start room's own passages do not hold the player in",
         {"|-|", "-|-", "|-|"},
         {1, 1},
         {"ooo", "ooo", "ooo"}},
        // The corner's neighbours toward the start are closed toward it:
        // the way runs east, north, then back west along the top.
        {"a corner reached only the long way round", {"--|", "|+-", "|-+"}, {1, 1}, {"ooo", "ooo", "ooo"}},
        {"the long way shut by one room turned", {"---", "|+-", "|-+"}, {1, 1}, {"...", ".oo", ".oo"}},
        // A row of east-west rooms along the north edge: no room opens
        // toward the row below, so both northern corners are cut off.
        {"the northern corners cut off",
         {"-----", "+++++", "+++++", "+++++", "+++++"},
         {2, 2},
         {".....", "ooooo", "ooooo", "ooooo", "ooooo"}},
        // West to the edge, one row up, east to the edge, one row up and
        // west again to the corner: no shorter way opens.
        {"a winding way to a corner",
         {"----|", "+----", "--+|+", "-----", "+++++"},
         {2, 2},
         {"ooooo", "ooooo", "ooooo", ".....", "....."}},
    };
    for (const ReachCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto size = static_cast<int32_t>(c.grid.size());
        const RoomReach reach(size, ReachGridFrames(c.grid), c.start.first, c.start.second);
        std::string expected;
        for (const std::string& line : c.reached)
            expected += line + '\n';
        EXPECT_EQ(ReachedRooms(reach, size), expected);
    }
}
// Whether the segments a-b and c-d cross (end points on the other count).
bool ReachSegmentsCross(const CollisionActors::Point& a, const CollisionActors::Point& b,
                        const CollisionActors::Point& c, const CollisionActors::Point& d)
{
    auto side =
        [](const CollisionActors::Point& p, const CollisionActors::Point& q, const CollisionActors::Point& r)
    {
        const float cross = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        return cross > 0.0f ? 1 : cross < 0.0f ? -1 : 0;
    };
    return side(a, b, c) * side(a, b, d) <= 0 && side(c, d, a) * side(c, d, b) <= 0;
}

// The ways a room opens are the gaps in the walls its collision frame holds:
// from the room's centre, straight out through the middle of each side.
TEST(RoomReachTest, ARoomOpensWhereItsWallsLeaveAWayOut)
{
    constexpr uint32_t kRoomSlot = 10;
    const CollisionActors::Actor& room = CollisionActors::Slots1()[kRoomSlot - 10];
    ASSERT_EQ(room.animations.size(), 1u);
    const std::span<const CollisionActors::Frame> frames = room.animations[0].frames;
    ASSERT_EQ(frames.size(), 9u);
    const CollisionActors::Point centre{0.0f, 0.0f};
    auto wayOut = [&](const CollisionActors::Frame& frame, const CollisionActors::Point& edge)
    {
        for (const CollisionActors::Segment& wall : frame.segments)
        {
            if (ReachSegmentsCross(centre, edge, wall.first, wall.second))
                return false;
        }
        return true;
    };
    for (uint32_t f = 0; f < frames.size(); ++f)
    {
        SCOPED_TRACE("frame " + std::to_string(f));
        const bool east = wayOut(frames[f], {140.0f, 0.0f});
        const bool west = wayOut(frames[f], {-140.0f, 0.0f});
        const bool north = wayOut(frames[f], {0.0f, 140.0f});
        const bool south = wayOut(frames[f], {0.0f, -140.0f});
        EXPECT_EQ(east, west);
        EXPECT_EQ(north, south);
        EXPECT_EQ(RoomReach::OpensEastWest(f), east);
        EXPECT_EQ(RoomReach::OpensNorthSouth(f), north);
    }
    // The draw's three: four-way, east-west, north-south.
    EXPECT_TRUE(RoomReach::OpensEastWest(0) && RoomReach::OpensNorthSouth(0));
    EXPECT_TRUE(RoomReach::OpensEastWest(1) && !RoomReach::OpensNorthSouth(1));
    EXPECT_TRUE(!RoomReach::OpensEastWest(2) && RoomReach::OpensNorthSouth(2));
}

TEST(RoomReachTest, NothingOffTheGridIsReached)
{
    const std::vector<uint32_t> open(9, 0u);
    const RoomReach reach(3, open, 1, 1);
    EXPECT_TRUE(reach.Reaches(0, 0));
    EXPECT_FALSE(reach.Reaches(-1, 0));
    EXPECT_FALSE(reach.Reaches(0, 3));
    const RoomReach outside(3, open, 3, 1);
    EXPECT_FALSE(outside.Reaches(2, 1)) << "a start off the grid reaches nothing";
}
} // namespace

// The level's check looks at the corner each act sends the player to: with
// the rest of the grid four-way, any one of them closed alone (a cage's
// frame) fails it, and another room of the edge closed does not.
TEST(RoomReachTest, TheLevelsCheckLooksAtEachActsCorner)
{
    const struct
    {
        const char* what;
        int32_t column;
        int32_t row;
        bool reached;
    } cases[] = {
        {"act 1's corner, the north-west, closed", 0, 8, false},
        {"act 2's corner, the south-east, closed", 8, 0, false},
        {"act 3's corner, the north-east, closed", 8, 8, false},
        {"act 4's corner, the south-west, closed", 0, 0, false},
        {"the middle of the north edge closed", 4, 8, true},
        {"the room beside the north-west corner closed", 1, 8, true},
    };
    const int32_t size = Level1::kGridSize;
    std::vector<uint32_t> frames(size_t(size * size), 0u);
    EXPECT_TRUE(Level1::ReachesEveryActCorner(frames));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> closed = frames;
        closed[size_t(c.column * size + c.row)] = Level1::kCageFrame;
        EXPECT_EQ(Level1::ReachesEveryActCorner(closed), c.reached);
    }
}
