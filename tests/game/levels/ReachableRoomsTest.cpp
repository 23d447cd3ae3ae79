// Runs of the play level started one after the other, each drawing its own
// grid of rooms from the clock as the level starts: from the centre room
// every corner an act sends the player to can be reached, and a run saved
// loads back with its own rooms.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "game/actors/The_Varnok_RoomClass.h"
#include "game/levels/The_Varnok_Level1.h"
#include "game/levels/The_Varnok_RoomReach.h"
#include "tests/game/support/GameTestSupport.h"

namespace
{
using RoomCell = std::pair<int32_t, int32_t>; // column and row, 0 to 8 from the lower left

// Where the acts send the player: acts 1 to 4 in turn.
const RoomCell kActCornerCells[] = {{0, 8}, {8, 0}, {8, 8}, {0, 0}};
constexpr RoomCell kCentreCell{4, 4};

// The grid rooms of the current level by cell, and their frames.
std::map<RoomCell, uint32_t> GridRoomFrames(const MyGame& game)
{
    std::vector<Zemira::GameObject*> rooms;
    game.GetCurrentLevel()->GetGameObjectsByName("room", rooms);
    std::map<RoomCell, uint32_t> frames;
    for (const Zemira::GameObject* room : rooms)
    {
        const RoomCell cell{
            static_cast<int32_t>(std::lround(room->GetPositionX() / Level1::kCellSpacing)) + 4,
            static_cast<int32_t>(std::lround(room->GetPositionY() / Level1::kCellSpacing)) + 4};
        frames[cell] = static_cast<const RoomClass*>(room)->GetCurrentFrameIndex();
    }
    return frames;
}

// The layout as text, the northmost row first: '+' four-way, '-' east-west,
// '|' north-south.
std::string DrawnLayout(const std::map<RoomCell, uint32_t>& frames)
{
    std::string text;
    for (int32_t row = 8; row >= 0; --row, text += '\n')
        for (int32_t column = 0; column < 9; ++column)
        {
            const uint32_t frame = frames.at({column, row});
            text += RoomReach::OpensEastWest(frame) ? (RoomReach::OpensNorthSouth(frame) ? '+' : '-') : '|';
        }
    return text;
}

// The play level on the harness, started as the game starts it: built by the
// level factory, started (its start hook seeds the random numbers from the
// clock and asks for act 1), and its first update lays out act 1. Each
// Restart() begins a new run on the same level: the last run's grid, cage and
// act-1 marker go, the start hook runs again, and the next update lays out
// act 1 anew. (A level switch would do the same, but builds and loads the
// whole level, its pictures decoded and scaled, for each run.)
struct PlayRuns
{
    PlayRuns() : running(GameTest::kLevel1, 256, 192) { running.harness.RunFrames(3); }

    Level1& Level() const { return *static_cast<Level1*>(running.game->GetCurrentLevel()); }

    void Restart()
    {
        for (const char* name : {"room", "ceiling", "ActEnclosedRoom", "act", "act1"})
        {
            std::vector<Zemira::GameObject*> objects;
            Level().GetGameObjectsByName(name, objects);
            for (Zemira::GameObject* object : objects)
            {
                // The act-1 template waits off the grid.
                if (std::fabs(object->GetPositionX()) <= 1024.0f)
                    object->Destroy();
            }
        }
        Level().roomDraws = 0;
        Level().OnStart();
        running.harness.RunFrames(1);
    }

    // The run's 81 rooms, and whether each act's corner can be reached from
    // the centre.
    ::testing::AssertionResult CornersReached() const
    {
        const std::map<RoomCell, uint32_t> frames = GridRoomFrames(*running.game);
        if (frames.size() != 81u)
            return ::testing::AssertionFailure() << frames.size() << " grid rooms";
        std::vector<uint32_t> inLevelOrder;
        for (const auto& [cell, frame] : frames)
            inLevelOrder.push_back(frame);
        const RoomReach reach(9, inLevelOrder, kCentreCell.first, kCentreCell.second);
        for (size_t act = 0; act < std::size(kActCornerCells); ++act)
        {
            if (!reach.Reaches(kActCornerCells[act].first, kActCornerCells[act].second))
                return ::testing::AssertionFailure() << "act " << act + 1 << "'s corner cannot be reached:\n"
                                                     << DrawnLayout(frames);
        }
        return ::testing::AssertionSuccess();
    }

    GameTest::RunningGame running;
};

// One draw alone leaves a corner out of reach in about one run in 57. The
// virtual clock seeds these runs alike every time, and some of their first
// draws are such (the count of runs drawn again shows it): drawn once each,
// those runs fail here. The first run drawn again is saved, and after the
// runs that follow it the save loads back with its own rooms, laying out none.
TEST(ReachableRoomsTest, EveryRunCanReachEveryActsCornerAndARunDrawnAgainLoadsAsSaved)
{
    constexpr int32_t kRuns = 300;
    PlayRuns runs;
    int32_t redrawn = 0;
    std::map<RoomCell, uint32_t> saved;
    Core::MemoryFile save;
    for (int32_t run = 0; run < kRuns; ++run)
    {
        SCOPED_TRACE("run " + std::to_string(run));
        if (run > 0)
            runs.Restart();
        ASSERT_EQ(runs.running.game->act1BuildPending, 0);
        ASSERT_GE(runs.Level().roomDraws, 1) << "act 1 was laid out";
        ASSERT_TRUE(runs.CornersReached());
        if (runs.Level().roomDraws > 1 && redrawn++ == 0)
        {
            saved = GridRoomFrames(*runs.running.game);
            runs.running.game->Save(save);
            ASSERT_FALSE(save.HasFailed());
        }
    }
    ASSERT_GT(redrawn, 0) << "no run needed a second draw: the runs met no unreachable draw";

    ASSERT_NE(GridRoomFrames(*runs.running.game), saved) << "the last run drew other rooms";
    Core::MemoryFile file(save.GetData(), save.GetSize());
    runs.running.game->Load(file);
    ASSERT_FALSE(file.HasFailed());
    runs.running.harness.RunFrames(2);
    EXPECT_EQ(runs.Level().roomDraws, 0) << "the loaded level laid out no rooms";
    EXPECT_EQ(GridRoomFrames(*runs.running.game), saved);
    std::vector<Zemira::GameObject*> rooms;
    runs.Level().GetGameObjectsByName("room", rooms);
    EXPECT_EQ(rooms.size(), 81u);
}
} // namespace
