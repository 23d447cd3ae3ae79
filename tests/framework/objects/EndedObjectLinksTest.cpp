// Links between a live object and one that has ended, made by scripts that
// keep the ended one: a destroyed object, or one of a level that was switched
// away. An ended object lets go of its mounts once, when it detaches, so it
// is refused as a rider and as a support; once the script drops it and it is
// freed, moving, asking and shutting the game down read nothing of it. An
// object still waiting to be filed when its level ends leaves with its layer
// instead of naming the freed layer.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <optional>
#include <string>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "foundation/core/Core_ScriptObject.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Level.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"
#include "tests/framework/support/ScriptedTestSupport.h"
#include "tests/support/FrameworkSamples.h"
#include "tests/support/GameHarness.h"

namespace
{
using Strings = std::vector<std::string>;

const char* const kEndedMountRefused = "Mount: a destroyed object can neither carry nor ride";

enum class ObjectEnding
{
    Destroyed,
    SwitchedAway
};

// A running game on two copies of the framework's sample level, its samples
// as script globals (see FrameworkSamples.h).
class EndedObjectLinksTest : public FrameworkTest::ScriptedTest
{
protected:
    void TearDown() override
    {
        EndGame();
        ScriptedTest::TearDown();
    }

    void StartGame()
    {
        auto* factory = new ::Test::TestLevelFactory();
        factory->AddLevel("samples", &::Test::FrameworkSamples::FillLevel);
        factory->AddLevel("second", &::Test::FrameworkSamples::FillLevel);
        harness.emplace();
        game = &harness->Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
        harness->RunFrames(3);
        ::Test::FrameworkSamples::SetGlobals(state);
    }

    // The game ends before the script lets go of what it kept.
    void EndGame()
    {
        harness.reset();
        game = nullptr;
        for (const std::string& name : ::Test::FrameworkSamples::ClassNames())
        {
            lua_pushnil(state);
            lua_setglobal(state, name.c_str());
        }
        Run("g = nil collectgarbage()");
    }

    // The next level, with its samples as the globals; what the script kept
    // of the old one is all that is left of it.
    void SwitchLevel()
    {
        Run("Game:GoToLevel(1 - Game:GetCurrentLevelIndex())");
        harness->RunFrames(3);
        ::Test::FrameworkSamples::SetGlobals(state);
        Run("collectgarbage()");
    }

    // The global "g" becomes a text that has ended.
    void EndText(ObjectEnding ending)
    {
        if (ending == ObjectEnding::Destroyed)
        {
            Run("g = Text:Clone() Layer:AddGameObject(g)");
            harness->RunFrames(2);
            Run("g:Destroy()");
            harness->RunFrames(2);
        }
        else
        {
            Run("g = Text");
            SwitchLevel();
        }
        EXPECT_EQ(Values("return g:IsDestroyed()"), Strings{"true"});
    }

    std::optional<::Test::GameHarness> harness;
    Zemira::Game* game = nullptr;
};

struct EndedMountRow
{
    ObjectEnding ending;
    // The mount the script tries with the ended object "g".
    const char* mount;
    // After "g" is freed: moves and asks, and the values that returns.
    const char* after;
    Strings expected;
};

TEST_F(EndedObjectLinksTest, AnEndedObjectIsRefusedOnEitherSideAndLeavesNoLink)
{
    const char* const moveAndAskRider = "Sprite:SetPosition(5, 5) Sprite:SetRotationAngle(30) "
                                        "return Sprite:GetMountsCount(), Sprite:GetMount(0)";
    const char* const moveAndAskSupport =
        "Text:SetPosition(5, 5) return Text:IsMounted(), Text:GetMountSupport()";
    const EndedMountRow rows[] = {
        {ObjectEnding::Destroyed, "Sprite:Mount(g)", moveAndAskRider, {"0"}},
        {ObjectEnding::Destroyed, "g:Mount(Text)", moveAndAskSupport, {"false", "nil"}},
        {ObjectEnding::SwitchedAway, "Sprite:Mount(g)", moveAndAskRider, {"0"}},
        {ObjectEnding::SwitchedAway, "g:Mount(Text)", moveAndAskSupport, {"false", "nil"}},
    };
    for (const EndedMountRow& row : rows)
    {
        // Moved and asked, then shut down; or shut down at once.
        for (const bool ask : {true, false})
        {
            SCOPED_TRACE(std::string(row.mount) +
                         (row.ending == ObjectEnding::Destroyed ? ", destroyed" : ", switched") +
                         (ask ? ", moved and asked" : ", shut down"));
            StartGame();
            EndText(row.ending);
            const std::string error = Error(row.mount);
            EXPECT_NE(error.find(kEndedMountRefused), std::string::npos) << error;
            Run("g = nil collectgarbage()");
            if (ask)
            {
                EXPECT_EQ(Values(row.after), row.expected);
            }
            EndGame();
        }
    }
}

// Live objects still mount each other, and a mount refused for an ended
// object changes nothing of the live side's links.
TEST_F(EndedObjectLinksTest, LiveObjectsStillMountAfterARefusal)
{
    StartGame();
    Run("Sprite:Mount(Text) g = Text:Clone() Layer:AddGameObject(g)");
    harness->RunFrames(2);
    Run("g:Destroy()");
    harness->RunFrames(2);
    EXPECT_NE(Error("g:Mount(Sprite)").find(kEndedMountRefused), std::string::npos);
    EXPECT_EQ(Values("local before = Text:GetPositionX() "
                     "Sprite:SetPosition(Sprite:GetPositionX() + 10, Sprite:GetPositionY()) "
                     "return Sprite:GetMountsCount(), Text:GetPositionX() - before, "
                     "getmetatable(Text:GetMountSupport())"),
              (Strings{"1", "10", "Sprite"}));
}

// Through the script words: a rider mounted twice is listed once and moves
// once per move of its support; unmounted once, it leaves the support's list,
// so once it is destroyed and collected, moving the support reads nothing of
// it.
TEST_F(EndedObjectLinksTest, ARiderMountedTwiceIsListedOnceAndLetGoByOneUnmount)
{
    StartGame();
    Run("g = Text:Clone() Layer:AddGameObject(g)");
    harness->RunFrames(2);
    EXPECT_EQ(
        Values(
            "Sprite:Mount(g) Sprite:Mount(g) local before = g:GetPositionX() "
            "Sprite:SetPosition(Sprite:GetPositionX() + 10, Sprite:GetPositionY()) "
            "return Sprite:GetMountsCount(), g:GetPositionX() - before, getmetatable(g:GetMountSupport())"),
        (Strings{"1", "10", "Sprite"}));
    Run("Sprite:UnMount(g)");
    EXPECT_EQ(Values("return Sprite:GetMountsCount(), g:IsMounted()"), (Strings{"0", "false"}));
    Run("Sprite:Mount(g) Sprite:Mount(g) Sprite:UnMount(g) g:Destroy()");
    harness->RunFrames(2);
    Run("g = nil collectgarbage()");
    EXPECT_EQ(Values("Sprite:SetPosition(5, 5) Sprite:SetRotationAngle(30) return Sprite:GetMountsCount()"),
              Strings{"0"});
}

// The engines name a collision object's owner and a body's object without
// counting them, and an ended object never takes them out again: it gets
// neither, so nothing the collision update or the physics step reaches
// names it once it is freed.
TEST_F(EndedObjectLinksTest, AnEndedObjectTakesNoCollisionObjectOrBody)
{
    for (const ObjectEnding ending : {ObjectEnding::Destroyed, ObjectEnding::SwitchedAway})
    {
        SCOPED_TRACE(ending == ObjectEnding::Destroyed ? "destroyed" : "switched");
        StartGame();
        EndText(ending);
        // Placed where a collision object of its would cross the sprite's.
        Run("g:SetPosition(Sprite:GetPositionX() + 6, Sprite:GetPositionY())");
        EXPECT_NE(Error("g:AddCollision(Sprite:GetCollisionObject(), Layer:GetCollisionId())")
                      .find("AddCollision: a destroyed object takes no collision object"),
                  std::string::npos);
        EXPECT_EQ(Values("return g:AddPhysicalProperties(Sprite:GetMassProperties(), 0), g:GetCollisionId(), "
                         "g:GetPhysicsId()"),
                  (Strings{"false", "0", "0"}));
        Run("g = nil collectgarbage()");
        harness->RunFrames(3);
        EXPECT_EQ(Values("local names = {} for i = 0, Sprite:GetNumberOfCollidedSprites(true) - 1 do "
                         "names[#names + 1] = Sprite:GetCollidedSprite(i, true):GetName() end "
                         "return #names, Sprite:IsCollidedWithSprite('text', true)"),
                  (Strings{"0", "false"}));
        EndGame();
    }
}

// An object queued for a layer whose level ends before the layer files it,
// and one given to the layer of a level that has ended: neither names the
// layer once it is freed.
TEST_F(EndedObjectLinksTest, ObjectsWaitingForAnEndedLayerLeaveWithIt)
{
    StartGame();
    Run("waiting = Text:Clone() Layer:AddGameObject(waiting) oldLayer = Layer");
    SwitchLevel();
    Run("late = Text:Clone() oldLayer:AddGameObject(late) oldLayer = nil collectgarbage()");
    EXPECT_EQ(Values("return waiting:IsDestroyed(), late:IsDestroyed()"), (Strings{"true", "false"}));
    Run("waiting:SetName('renamed') waiting:Destroy() late:SetName('late')");
    EXPECT_NE(Error("return waiting:GetLayer():GetName()"), "") << "no layer";
    EXPECT_NE(Error("return late:GetLayer():GetName()"), "") << "no layer";
    EXPECT_NE(Error("Sprite:Mount(waiting)").find(kEndedMountRefused), std::string::npos);
    // The late one can still join a live layer.
    Run("Layer:AddGameObject(late)");
    harness->RunFrames(1);
    EXPECT_EQ(Values("return late:GetLayer():GetName(), late:GetName(), waiting:GetName()"),
              (Strings{"samples", "late", "renamed"}));
    Run("waiting = nil late = nil");
}

// A game that a script still holds when the next one starts, and a copy of
// its sprite that a script keeps (in no layer): the copy reaches none of the
// next game's parts, though they bear its numbers, and the old game, let go
// of at last, leaves the next game's objects theirs.
TEST_F(EndedObjectLinksTest, AGameLetGoOfAfterTheNextStartedLeavesItsObjectsTheirParts)
{
    StartGame();
    Run("oldGame = Game g = Sprite:Clone()");
    lua_getglobal(state, "g");
    const Core::ScriptUserdata* block = Core::ToScriptUserdata(state, -1);
    lua_pop(state, 1);
    ASSERT_NE(block, nullptr);
    const Collision2D::CollisionHandle oldHandle =
        static_cast<Zemira::GameObject*>(block->counted)->GetCollisionId();
    ASSERT_NE(oldHandle, 0u);
    harness.reset();
    harness.emplace();
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("samples", &::Test::FrameworkSamples::FillLevel);
    game = &harness->Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
    harness->RunFrames(3);
    ::Test::FrameworkSamples::SetGlobals(state);
    Run("b = Sprite:Clone()");
    lua_getglobal(state, "b");
    auto* copy = static_cast<Zemira::GameObject*>(Core::ToScriptUserdata(state, -1)->counted);
    lua_pop(state, 1);
    ASSERT_EQ(copy->GetCollisionId(), oldHandle);
    ASSERT_NE(copy->GetCollisionObject(), nullptr);
    const Math::Point2D at = copy->GetCollisionObject()->GetPosition();
    Run("g:SetPosition(200, 150) g = nil");
    EXPECT_EQ(copy->GetCollisionObject()->GetPosition().x, at.x) << "the old game's copy moved this one's";
    Run("oldGame = nil collectgarbage()");
    const Collision2D::DynamicObject* shape = copy->GetCollisionObject();
    ASSERT_NE(shape, nullptr) << "the copy lost its collision object";
    EXPECT_EQ(shape->GetOwner(), copy);
    Math::Vector2D velocity;
    EXPECT_TRUE(copy->SetVelocity(Math::Vector2D(6.0f, 0.0f)));
    EXPECT_TRUE(copy->GetVelocity(velocity)) << "the copy lost its body";
    EXPECT_EQ(velocity.x, 6.0f);
    Run("b = nil");
}
} // namespace
