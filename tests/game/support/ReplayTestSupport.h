#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/content/The_Varnok_MyLevelFactory.h"
#include "game/levels/The_Varnok_MyGame.h"
#include "tests/game/support/PlayTestSupport.h"
#include "tests/support/GameHarness.h"

namespace GameTest
{
// The game's own class noting every update it runs (frames after a switch or
// a load run none).
class NotedGame : public MyGame
{
public:
    using MyGame::MyGame;
    void PreUpdate(float dt) override
    {
        MyGame::PreUpdate(dt);
        ++updates;
    }
    int64_t updates = 0;
};

// The state of the running game after one update: a line a person can read
// (the level, the story counters, the player and its shadow, the camera,
// the counts of rooms, enemies and trails, the random generator) and a digest
// of every object of the level (class, name, place, turn, scale, opacity,
// colour, visibility, animation and frame, velocity).
struct UpdateState
{
    std::string summary;
    // Where the player and its shadow stand ("none" without a player).
    std::string player;
    uint64_t digest = 0;
    bool operator==(const UpdateState&) const = default;
};
UpdateState DescribeUpdate(const MyGame& game);

// The whole game from the intro on short story texts, played by a script of
// keys and mouse moves, with the state of every update kept while a trace is
// asked for. The saves folder's files it writes are named after the test and
// removed at the end.
class ScriptedGame
{
public:
    // A small window: what is drawn costs most of a frame's time.
    static constexpr int32_t kWidth = 96;
    static constexpr int32_t kHeight = 72;

    ScriptedGame();
    ~ScriptedGame();

    NotedGame& Game() const { return *game; }
    ::Test::GameHarness& Harness() { return harness; }
    std::string LevelName() const;

    // One frame; when it ran an update and `trace` is given, the update's
    // state is appended to it.
    void Frame(std::vector<UpdateState>* trace = nullptr);
    // Frames until the trace (or the count of updates) has grown by n.
    void Updates(int32_t n, std::vector<UpdateState>* trace = nullptr);
    // A key held for one update and let go for one.
    void Tap(int32_t key, std::vector<UpdateState>* trace = nullptr);

    // From the intro (Enter) to the menu, the pointer aside at the menu's
    // left edge and "start" highlighted, the frames after the switch run
    // and the keys rested long enough for Enter to act.
    void IntroToMenu();
    // On from the menu: "start", the tutorial's pages, the play level and
    // its first conversation to its end; the cage has opened.
    void MenuToPlay();

    // A name in the saves folder for this test (removed at the end).
    std::string SaveName(const std::string& name);

    // Something that happens to the world before the update of that number
    // (counted from the recording's first), in the recording and in the
    // replay alike: what input alone cannot bring about in a short run.
    using Event = std::function<void(size_t update)>;

    // Records the script from the next update on, then plays the replay
    // back; both traces hold one state per played update. The game the
    // replay interrupted is back when this returns.
    void RecordAndReplay(const std::function<void(std::vector<UpdateState>&)>& script,
                         std::vector<UpdateState>& recorded, std::vector<UpdateState>& played,
                         Event events = nullptr);

private:
    ScriptFolder scripts;
    std::vector<std::string> written;
    ::Test::GameHarness harness;
    NotedGame* game = nullptr;
    Event events;
    size_t nextEvent = 0;
};

// Compares the traces update by update; the first difference fails with
// both summaries.
void ExpectSameUpdates(const std::vector<UpdateState>& recorded, const std::vector<UpdateState>& played);
} // namespace GameTest
