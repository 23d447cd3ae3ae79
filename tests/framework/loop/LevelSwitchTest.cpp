/*
 * Runs small games on a test harness and checks what a level switch does and when. A request such
 * as GoToNextLevel stores a target index; the switch itself comes at the head of the next update,
 * where the old level ends and the new one is built before the normal update goes on. Probe
 * objects and the probe game write to a Journal or fill vectors through hooks, and the tests
 * compare these records in order. Tests that need a running level first run three frames, because
 * the level gets its first update in the third.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "collision/Collision_Actor.h"
#include "collision/Collision_Engine.h"
#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Input_Keyboard.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "physics/Physics_PhysicsEngine.h"
#include "tests/framework/support/FrameworkTestSupport.h"

using FrameworkTest::Journal;
using FrameworkTest::Only;
using FrameworkTest::ProbeGame;
using FrameworkTest::ProbeObject;

namespace
{
// The request table on a game of three levels, started at a given level; the
// requests only record the target.
TEST(LevelSwitchTest, RequestsFollowTheTable)
{
    enum Request
    {
        Next,
        Previous,
        Last,
        First,
        Starting,
        Restart,
        NamedThird,
        NamedUnknown,
        Number1,
        Number3,
        NumberMinus1,
        NumberNaN
    };
    // One row of the table: a fresh game starts at level start, gets a single request and must end
    // up with the expected target.
    struct Case
    {
        uint32_t start;
        Request request;
        int32_t expected; // -1: ignored
    };
    // Valid indices are 0 to 2. Next from 2 and Previous from 0 are ignored rather than wrapped
    // round, while Starting and Restart from level 1 stay pending although they name the level
    // already running.
    const Case cases[] = {
        {0, Next, 1},    {2, Next, -1},    {0, Previous, -1},     {2, Previous, 1},   {1, Last, 2},
        {1, First, 0},   {1, Starting, 1}, {1, Restart, 1},       {0, NamedThird, 2}, {0, NamedUnknown, -1},
        {0, Number1, 1}, {0, Number3, -1}, {0, NumberMinus1, -1}, {0, NumberNaN, -1},
    };
    for (const Case& c : cases)
    {
        // Declared before the harness so that it is destroyed after it; the game and its probes
        // hold a pointer to it.
        Journal journal;
        ::Test::GameHarness harness;
        Zemira::Game& game =
            harness.Start(new ProbeGame(FrameworkTest::MakeThreeLevels(&journal), &journal, c.start));
        switch (c.request)
        {
        case Next:
            game.GoToNextLevel();
            break;
        case Previous:
            game.GoToPreviousLevel();
            break;
        case Last:
            game.GoToLastLevel();
            break;
        case First:
            game.GoToFirstLevel();
            break;
        case Starting:
            game.GoToStartingLevel();
            break;
        case Restart:
            game.RestartLevel();
            break;
        case NamedThird:
            // The Core::String picks the overload that looks a level up by name, not the one
            // taking a number.
            game.GoToLevel(Core::String("third"));
            break;
        case NamedUnknown:
            game.GoToLevel(Core::String("fourth"));
            break;
        case Number1:
            // The fraction is cut off, not rounded: 1.9 asks for level 1, where rounding would
            // give 2.
            game.GoToLevel(1.9);
            break;
        case Number3:
            // One past the last index, 2, so it is ignored and not clamped to the last level.
            game.GoToLevel(3.0);
            break;
        case NumberMinus1:
            game.GoToLevel(-1.0);
            break;
        case NumberNaN:
            // NaN has to be turned away before any conversion, since converting it to an integer
            // is undefined behaviour in C++.
            game.GoToLevel(std::numeric_limits<double>::quiet_NaN());
            break;
        }
        // No frame has run since the request, so an accepted one must still be pending.
        EXPECT_EQ(game.IsLevelChangePending(), c.expected >= 0)
            << "start " << c.start << " request " << c.request;
        // An ignored request has no target to compare, and -1 cast to uint32_t would become
        // 4294967295.
        if (c.expected >= 0)
        {
            EXPECT_EQ(game.GetRequestedLevelIndex(), uint32_t(c.expected))
                << "start " << c.start << " request " << c.request;
        }
    }
}

TEST(LevelSwitchTest, AnObjectsRequestTakesEffectAtTheHeadOfTheNextUpdateAndTheLastRequestWins)
{
    Journal journal;
    ::Test::GameHarness harness;
    auto* factory = FrameworkTest::MakeThreeLevels(&journal);
    ProbeGame& game = harness.Start(new ProbeGame(factory, &journal));
    harness.RunFrames(3);
    std::vector<Zemira::GameObject*> objects;
    game.GetCurrentLevel()->GetGameObjects(objects);
    ASSERT_EQ(objects.size(), 1u);
    // The cast is unchecked and relies on MakeThreeLevels filling its levels with ProbeObjects.
    auto* first = static_cast<ProbeObject*>(objects[0]);
    // Both requests come within one update: the first targets level 1, the second replaces it with
    // 2.
    first->onUpdate = [&game](ProbeObject&)
    {
        game.GoToNextLevel();
        game.GoToLastLevel();
    };
    // Drops the start-up entries, so the comparison covers a single frame.
    journal.clear();
    harness.RunFrames(1);
    // The object that asked finishes its frame; nothing is switched yet.
    EXPECT_EQ(journal, (Journal{"game:PreUpdate", "level first:Update", "first:Update", "first:Appearance",
                                "first:PostUpdate", "first:PrePhysics", "game:PostCollision"}));
    EXPECT_EQ(game.GetCurrentLevelIndex(), 0u);

    journal.clear();
    harness.RunFrames(1);
    // The old object ends before its level does and is detached before the new level starts. All
    // of that precedes PreUpdate, whereas the new object's OnStart comes only inside the level's
    // update. The level "second" never appears.
    EXPECT_EQ(journal,
              (Journal{"first:OnEnd", "level first:OnEnd", "first:Detach", "level third:OnStart",
                       "game:PreUpdate", "level third:Update", "third:OnStart", "third:Update",
                       "third:Appearance", "third:PostUpdate", "third:PrePhysics", "game:PostCollision"}));
    EXPECT_EQ(game.GetCurrentLevelIndex(), 2u);
    EXPECT_EQ(game.GetCurrentLevel()->GetName(), "third");
    EXPECT_FALSE(game.IsLevelChangePending());
    // Level 1 was asked for but overwritten, so the factory never built it.
    EXPECT_EQ(factory->created, (std::vector<uint32_t>{0, 2}));
    // One call for two levels built: the clearing belongs to the switch, not to the first start.
    EXPECT_EQ(factory->clearObjectsCalls, 1);
}

// A restart builds the level anew: new objects, ids from 0, and the engines
// emptied of the old level's bodies, collision layers and assets before the
// factory runs.
TEST(LevelSwitchTest, RestartBuildsAFreshLevelOnEmptiedEngines)
{
    Journal journal;
    ::Test::GameHarness harness;
    std::vector<std::string> seenByTheFactory;
    // The level function below captures this by reference and dereferences it, so no level may be
    // built before Start has returned and the assignment is done.
    Zemira::Game* game = nullptr;
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel(
        "only",
        [&](Zemira::Level& level)
        {
            // Taken before this function adds anything, so it shows what the previous level left
            // in the engines.
            std::string state = "layers " + std::to_string(game->GetCollisionEngine()->GetLayerCount());
            state += " bodies " + std::to_string(game->GetPhysicsEngine()->GetRigidBodyList().size());
            state += " assets " + std::to_string(game->GetCollisionAssets().size());
            seenByTheFactory.push_back(state);
            auto* layer = new Zemira::Layer(0.0f);
            level.AddLayer(layer);
            for (const char* name : {"a", "b"})
            {
                auto* object = new ProbeObject(&journal, name);
                object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, {}), 0);
                layer->AddGameObject(object);
            }
            game->AddCollisionAssets(new Collision2D::CollisionActor());
        });
    game = &harness.Start(new ProbeGame(factory, &journal));
    harness.RunFrames(3);
    std::vector<Zemira::GameObject*> before;
    game->GetCurrentLevel()->GetGameObjects(before);
    ASSERT_EQ(before.size(), 2u);
    Zemira::GameObject* oldB = before[1];
    EXPECT_EQ(oldB->GetName(), "b");
    // Holds the old object past the restart so it can still be questioned. It also keeps its
    // address in use, which makes the comparison with the new "b" meaningful.
    Core::Pointer<Zemira::GameObject> keep = oldB;

    game->RestartLevel();
    harness.RunFrames(1);
    // The first entry is from the start, the second from the restart. The first build added a
    // layer, two bodies and an asset, so the zeros in the second show that they were removed in
    // time.
    EXPECT_EQ(seenByTheFactory,
              (std::vector<std::string>{"layers 0 bodies 0 assets 0", "layers 0 bodies 0 assets 0"}));
    // Ids restart at 0 at every switch.
    Zemira::Layer* layer = game->GetCurrentLevel()->GetLayer(0u);
    ASSERT_EQ(layer->GetGameObjectCount(), 2u);
    ASSERT_NE(layer->GetGameObject(0), nullptr);
    ASSERT_NE(layer->GetGameObject(1), nullptr);
    EXPECT_EQ(layer->GetGameObject(0)->GetName(), "a");
    EXPECT_EQ(layer->GetGameObject(1)->GetName(), "b");
    EXPECT_NE(layer->GetGameObject(1), oldB);
    EXPECT_TRUE(keep->IsDestroyed());
    EXPECT_EQ(keep->GetPhysicsId(), 0u);
    // Two bodies and one asset, as after a single build; leftovers would make it four and two.
    EXPECT_EQ(game->GetPhysicsEngine()->GetRigidBodyList().size(), 2u);
    EXPECT_EQ(game->GetCollisionAssets().size(), 1u);
}

// The HUD is emptied before anything of the old level ends.
TEST(LevelSwitchTest, TheHUDIsClearedFirst)
{
    Journal journal;
    ::Test::GameHarness harness;
    std::vector<size_t> formsAtEnd;
    ProbeGame& game = harness.Start(new ProbeGame(FrameworkTest::MakeThreeLevels(&journal), &journal));
    harness.RunFrames(3);
    std::vector<Zemira::GameObject*> objects;
    game.GetCurrentLevel()->GetGameObjects(objects);
    ASSERT_EQ(objects.size(), 1u);
    // Counts the forms at the moment the old object ends; reading them after the frame would not
    // show which came first.
    static_cast<ProbeObject*>(objects[0])->onEnd = [&formsAtEnd](ProbeObject&)
    { formsAtEnd.push_back(GUI::HUD::GetInstance()->GetForms().size()); };
    GUI::HUD::GetInstance()->AddForm(new GUI::Form());
    // Without a form in place beforehand, the 0 expected below would prove nothing.
    ASSERT_EQ(GUI::HUD::GetInstance()->GetForms().size(), 1u);
    game.GoToNextLevel();
    harness.RunFrames(1);
    // Exactly one entry, so the old object's OnEnd ran once.
    EXPECT_EQ(formsAtEnd, std::vector<size_t>{0});
}

// Keys held across a switch are ignored until every key has been let go.
TEST(LevelSwitchTest, TheKeyboardIsClearedAtASwitch)
{
    Journal journal;
    ::Test::GameHarness harness;
    // Shared by the watchers of all levels, so the record runs on across the switch.
    std::vector<bool> spaceDown;
    ProbeGame& game = harness.Start(new ProbeGame(
        FrameworkTest::MakeThreeLevels(&journal,
                                       [&spaceDown](Zemira::Level& level)
                                       {
                                           // Every level built gets its own watcher, so the new
                                           // level is watched from its first update on.
                                           auto* watcher = new ProbeObject(nullptr, "watcher");
                                           watcher->onUpdate = [&spaceDown](ProbeObject& self) {
                                               spaceDown.push_back(
                                                   self.GetNetworkKeyboard()->IsPressed(Input::kKeySpace));
                                           };
                                           level.GetLayer(0u)->AddGameObject(watcher);
                                       }),
        &journal));
    harness.RunFrames(3);
    harness.PressKey(Input::kKeySpace);
    harness.RunFrames(1);
    game.GoToNextLevel();
    harness.RunFrames(3); // the switch frame, one with dt 0, one more
    harness.ReleaseKey(Input::kKeySpace);
    harness.RunFrames(1);
    harness.PressKey(Input::kKeySpace);
    harness.RunFrames(1);
    // In order: frame 3, Space pressed, the switch frame, the later frame with Space still held,
    // Space released, Space pressed again. The frame with dt 0 adds no entry because nothing is
    // updated in it.
    EXPECT_EQ(spaceDown, (std::vector<bool>{false, true, false, false, false, true}));
}

// The update after a slow switch counts only the time after the switch.
TEST(LevelSwitchTest, ASlowSwitchDoesNotMakeALongFrame)
{
    Journal journal;
    ::Test::GameHarness harness;
    std::vector<float> dts;
    auto* factory = new ::Test::TestLevelFactory();
    for (const char* name : {"fast", "slow"})
    {
        // The name is captured by value because the loop variable changes; it points to a string
        // literal, so it stays valid when the level is built later.
        factory->AddLevel(name,
                          [&dts, name](Zemira::Level& level)
                          {
                              // Moves the virtual clock on while the level is being built, which
                              // imitates slow loading without a real wait.
                              if (std::string(name) == "slow")
                                  ::Test::VirtualClock::Advance(2000.0);
                              auto* layer = new Zemira::Layer(0.0f);
                              level.AddLayer(layer);
                              auto* probe = new ProbeObject(nullptr, name);
                              probe->onUpdate = [&dts](ProbeObject& self) { dts.push_back(self.lastDt); };
                              layer->AddGameObject(probe);
                          });
    }
    Zemira::Game& game = harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
    harness.RunFrames(3);
    game.GoToNextLevel();
    harness.RunFrames(3);
    // Divided as double and then narrowed, because the comparison below is exact and needs the
    // very same float.
    const float frame = static_cast<float>(1.0 / 60.0);
    // Frame 3, the switch frame (its dt was measured before the switch), one
    // frame without update (no time passed after the switch in its frame),
    // then a normal one.
    EXPECT_EQ(dts, (std::vector<float>{frame, frame, frame}));
}
} // namespace
