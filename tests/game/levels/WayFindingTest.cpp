#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Input_Mouse.h"
#include "game/actors/The_Varnok_PlayerClass.h"
#include "game/actors/The_Varnok_RoomClass.h"
#include "tests/game/support/ScenarioSupport.h"

// A story run played as the orientation pages teach it: the player walks
// from room to room only through passages that the next room opens toward,
// turns the room they stand in with a shot at its centre when its passages
// run the wrong way, and reaches the first corner that way. The rooms are
// the run's own, drawn from the clock as level 1 starts (the same on every
// run of the harness's virtual clock).
namespace
{
using GameTest::Scenario;
using Cell = std::pair<int, int>; // column and row of the grid, 0 to 8 from the lower left

enum Direction
{
    kWest,
    kNorth,
    kEast,
    kSouth
};
constexpr int kSteps[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
constexpr Cell kStartRoom{4, 4};
constexpr Cell kFirstCorner{0, 8};

Direction Opposite(Direction d)
{
    return static_cast<Direction>((d + 2) % 4);
}

bool EastWest(Direction d)
{
    return d == kWest || d == kEast;
}

float CentreX(const Cell& cell)
{
    return (cell.first - 4) * 256.0f;
}

float CentreY(const Cell& cell)
{
    return (cell.second - 4) * 256.0f;
}

// The player, keys and mouse only. It sees every room's passages at once,
// as a player learns them by the lamp's light over a little more walking.
class Walker
{
public:
    explicit Walker(Scenario& play) : play(play), player(*FindObject<PlayerClass>("player"))
    {
        std::vector<Zemira::GameObject*> rooms;
        play.State().GetCurrentLevel()->GetGameObjectsByName("room", rooms);
        for (Zemira::GameObject* room : rooms)
            grid[{static_cast<int>(std::lround(room->GetPositionX() / 256.0f)) + 4,
                  static_cast<int>(std::lround(room->GetPositionY() / 256.0f)) + 4}] =
                static_cast<RoomClass*>(room);
    }

    size_t Rooms() const { return grid.size(); }

    // Which ways a room's passages run (frames 0 and 5 every way, 1 and 6
    // east and west, 2 and 7 north and south).
    bool Opens(const Cell& cell, Direction d) const
    {
        const uint32_t frame = grid.at(cell)->GetCurrentFrameIndex() % 5;
        return frame == 0 || (frame == 1 && EastWest(d)) || (frame == 2 && !EastWest(d));
    }

    // The fewest rooms from here to there, each entered through a passage
    // it opens toward the room before; empty when none leads there.
    std::vector<Direction> Route(const Cell& from, const Cell& to) const
    {
        std::map<Cell, std::pair<Cell, Direction>> cameFrom;
        std::deque<Cell> queue{from};
        cameFrom[from] = {from, kWest};
        while (!queue.empty())
        {
            const Cell at = queue.front();
            queue.pop_front();
            for (Direction d : {kWest, kNorth, kEast, kSouth})
            {
                const Cell next{at.first + kSteps[d][0], at.second + kSteps[d][1]};
                if (!grid.count(next) || cameFrom.count(next) || !Opens(next, Opposite(d)))
                    continue;
                cameFrom[next] = {at, d};
                queue.push_back(next);
            }
        }
        std::vector<Direction> route;
        if (cameFrom.count(to))
            for (Cell at = to; at != from; at = cameFrom[at].first)
                route.insert(route.begin(), cameFrom[at].second);
        return route;
    }

    // Fires at the room's centre from where the player stands until its
    // passages open that way; each shot turns them.
    void TurnToward(const Cell& cell, Direction d)
    {
        RoomClass& room = *grid.at(cell);
        for (int32_t shot = 0; shot < 2 && !Opens(cell, d); ++shot)
        {
            const bool eastWestBefore = Opens(cell, kWest);
            const bool northSouthBefore = Opens(cell, kNorth);
            Aim(room.GetPositionX() - player.GetPositionX(), room.GetPositionY() - player.GetPositionY());
            // The gun fires once a second.
            play.Frames(std::max(0, lastShotFrame + 61 - play.Harness().GetFrameCount()));
            ASSERT_EQ(play.State().mayShoot, 1) << "the player stands in the room";
            play.Harness().PressButton(Input::Mouse::kLeft);
            play.Frames();
            play.Harness().ReleaseButton(Input::Mouse::kLeft);
            lastShotFrame = play.Harness().GetFrameCount();
            // The shot reaches the centre, and the room spins away and grows
            // back.
            int32_t frames = 0;
            for (; frames < 40 && !room.shrinking; ++frames)
                play.Frames();
            ASSERT_TRUE(room.shrinking)
                << "the shot did not reach the centre of " << cell.first << "," << cell.second;
            for (; frames < 80 && (room.shrinking || room.shrunk); ++frames)
                play.Frames();
            ASSERT_FALSE(room.shrinking || room.shrunk) << "the room did not come back";
            EXPECT_TRUE(Opens(cell, kWest) != Opens(cell, kNorth)) << "it grows back open two ways";
            if (eastWestBefore != northSouthBefore)
            {
                EXPECT_EQ(Opens(cell, kWest), northSouthBefore) << "its passages turned a quarter";
            }
        }
        ASSERT_TRUE(Opens(cell, d));
    }

    // From the room's chamber through the passage into the next room's:
    // inside the wall between them the player and the lamp are gone and
    // the gun is cold; inside the next room all is back.
    void Cross(const Cell& cell, Direction d)
    {
        const Cell next{cell.first + kSteps[d][0], cell.second + kSteps[d][1]};
        // The passages' middle lines: east-west ones run a little above
        // the centre line, north-south ones on it.
        const float line = EastWest(d) ? 2.0f : 0.0f;
        WalkTo(CentreX(cell), CentreY(cell) + line);
        WalkTo((CentreX(cell) + CentreX(next)) / 2.0f, (CentreY(cell) + CentreY(next)) / 2.0f + line);
        EXPECT_EQ(player.GetOpacity(), 0.0f) << "in the wall";
        EXPECT_EQ(FindObject<Zemira::Sprite>("spotlight")->GetCurrentAnimationIndex(), 1u) << "in the wall";
        EXPECT_EQ(play.State().mayShoot, 0) << "in the wall";
        // Stops short of the centre, to shoot at it.
        WalkTo(CentreX(next) - kSteps[d][0] * 30.0f, CentreY(next) + line - kSteps[d][1] * 30.0f);
        EXPECT_EQ(player.GetOpacity(), 1.0f) << "in the room";
        EXPECT_EQ(FindObject<Zemira::Sprite>("spotlight")->GetCurrentAnimationIndex(), 0u) << "in the room";
        EXPECT_EQ(play.State().mayShoot, 1) << "in the room";
    }

    // Straight there, holding the keys toward it, then a rest.
    void WalkTo(float x, float y)
    {
        int32_t frames = 0;
        for (;; ++frames)
        {
            const float ex = x - player.GetPositionX(), ey = y - player.GetPositionY();
            if (std::fabs(ex) <= 1.0f && std::fabs(ey) <= 1.0f)
                break;
            ASSERT_LT(frames, 600) << "stopped at " << player.GetPositionX() << ", " << player.GetPositionY()
                                   << " on the way to " << x << ", " << y;
            Hold(Input::kKeyD, ex > 1.0f);
            Hold(Input::kKeyA, ex < -1.0f);
            Hold(Input::kKeyW, ey > 1.0f);
            Hold(Input::kKeyS, ey < -1.0f);
            play.Frames();
        }
        play.Harness().ReleaseAllKeys();
        play.Frames(3);
    }

private:
    void Hold(int32_t key, bool down)
    {
        if (down)
            play.Harness().PressKey(key);
        else
            play.Harness().ReleaseKey(key);
    }

    // The mouse 80 pixels from the middle of the window, the way given.
    void Aim(float dx, float dy)
    {
        const float length = std::hypot(dx, dy);
        play.Harness().MoveMouse(
            play.State().GetWidth() / 2 + static_cast<int32_t>(std::lround(dx / length * 80.0f)),
            play.State().GetHeight() / 2 + static_cast<int32_t>(std::lround(dy / length * 80.0f)));
    }

    Scenario& play;
    PlayerClass& player;
    std::map<Cell, RoomClass*> grid;
    int32_t lastShotFrame = -1000;
};

std::string Layout(const Walker& walker)
{
    std::string text;
    for (int row = 8; row >= 0; --row, text += '\n')
        for (int column = 0; column < 9; ++column)
            text +=
                walker.Opens({column, row}, kWest) ? (walker.Opens({column, row}, kNorth) ? '+' : '-') : '|';
    return text;
}

TEST(WayFindingTest, AStoryRunReachesTheFirstCornerByTurningRoomsWithShotsAtTheirCentres)
{
    Scenario play(true);
    play.IntroToPlay(false, false);
    play.FinishConversation();
    play.Frames(2);
    Walker walker(play);
    ASSERT_EQ(walker.Rooms(), 81u);
    const std::vector<Direction> route = walker.Route(kStartRoom, kFirstCorner);
    ASSERT_FALSE(route.empty()) << "no way to the corner in this layout:\n" << Layout(walker);

    Cell at = kStartRoom;
    for (Direction d : route)
    {
        ASSERT_NO_FATAL_FAILURE(walker.TurnToward(at, d));
        ASSERT_NO_FATAL_FAILURE(walker.Cross(at, d));
        at = {at.first + kSteps[d][0], at.second + kSteps[d][1]};
    }
    // The sparkle at the corner room's centre.
    ASSERT_NO_FATAL_FAILURE(walker.WalkTo(CentreX(kFirstCorner), CentreY(kFirstCorner)));
    EXPECT_EQ(play.LevelName(), "level1");
    EXPECT_EQ(play.State().actIndex, 2) << "the first corner's trigger was touched";
}
} // namespace
