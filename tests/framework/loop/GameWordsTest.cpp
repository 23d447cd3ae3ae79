// The words of the game on a running game: level requests, the engines and
// input it hands out, saves, network sessions and the application's
// controls.
#include <cstdio>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/pal/PAL_FileSystem.h"
#include "physics/Physics_PhysicsEngine.h"
#include "script/Script_State.h"
#include "tests/framework/support/LiveLevelScriptTest.h"

namespace
{
using Strings = std::vector<std::string>;

class GameWordsTest : public FrameworkTest::LiveLevelScriptTest
{
protected:
    void ExpectRows(const std::vector<std::pair<std::string, Strings>>& rows)
    {
        for (const auto& [code, expected] : rows)
            EXPECT_EQ(Values(code), expected) << code;
    }
};

TEST_F(GameWordsTest, TheGameHandsOutItsLevelEnginesAndInput)
{
    ExpectRows({
        {"return Game:GetLevelsCount(), Game:GetCurrentLevelIndex(), Game:GetCurrentLevel():GetName()",
         {"2", "0", "samples"}},
        {"return getmetatable(Game:GetPhysicsEngine()), getmetatable(Game:GetCollisionEngine()), "
         "getmetatable(Game:GetNetworkEngine())",
         {"PhysicsEngine", "CollisionEngine", "ZemNet"}},
        {"return getmetatable(Game:GetKeyboard()), getmetatable(Game:GetMouse())",
         {"KeyboardImp", "MouseImp"}},
        {"return select('#', Game:GetSoundEngine()), select('#', Game:GetSceneGraph())", {"0", "0"}},
        {"return Game:GetResolutionWidth() == Game:GetResolutionWidth() + 0, Game:GetResolutionWidth() > 0",
         {"true", "true"}},
        {"Game:SetMasterVolume(25) return Game:GetMasterVolume()", {"10"}},
        {"Game:SetMasterVolume(0.5) return Game:GetMasterVolume()", {"0.5"}},
        {"Game:SetDesiredFrameRate(50) Game:LockFrameRate(false) "
         "return Game:GetDesiredFrameRate(), Game:IsFrameRateLocked()",
         {"50", "false"}},
        {"Game:SetTitle('Night') return Game:GetTitle()", {"Night"}},
    });
    EXPECT_EQ(game->GetMillisecondsPerFrame(), 20.0);
}

// By number a level index (truncated, below the level count), by string a
// level's name; anything else (NaN too) asks for nothing.
TEST_F(GameWordsTest, GoToLevelTakesAnIndexOrAName)
{
    const struct
    {
        const char* code;
        bool pending;
        uint32_t index;
    } cases[] = {
        {"Game:GoToLevel(1.9)", true, 1},      {"Game:GoToLevel(2)", false, 0},
        {"Game:GoToLevel(-0.5)", true, 0},     {"Game:GoToLevel(0/0)", false, 0},
        {"Game:GoToLevel('second')", true, 1}, {"Game:GoToLevel()", false, 0},
        {"Game:GoToLevel({})", false, 0},      {"Game:GoToLevel(1e300)", false, 0},
    };
    for (const auto& c : cases)
    {
        ASSERT_FALSE(game->IsLevelChangePending()) << c.code;
        Run(c.code);
        EXPECT_EQ(game->IsLevelChangePending(), c.pending) << c.code;
        if (c.pending)
        {
            EXPECT_EQ(game->GetRequestedLevelIndex(), c.index) << c.code;
        }
        // Carry the request out (or nothing) and come back to the first level.
        harness.RunFrames(2);
        game->GoToFirstLevel();
        harness.RunFrames(2);
        ::Test::FrameworkSamples::SetGlobals(state);
    }
}

// The network words: a session that is not running hosts nothing, and the
// words that need all their arguments do nothing without them.
TEST_F(GameWordsTest, NetworkWordsNeedTheirArguments)
{
    ExpectRows({
        {"return Game:IsNetworkGame(), Game:IsServer(), Game:GetOnlineSessionsCount()",
         {"false", "false", "0"}},
        {"return Game:HostNetworkGame('start', 'session', 'secret')", {}},
        {"return Game:JoinNetworkGame('player', Sprite, 'secret')", {}},
        {"return Game:JoinNetworkGame('player')", {}},
        {"return Game:GetOnlineSession(0)", {}},
        {"return Game:NetworkStart()", {}},
    });
}

// Save asks for a save of the running game in the saves folder; a name that
// leaves the folder is refused. The listings come back as tables.
TEST_F(GameWordsTest, SaveWritesANamedFileThatTheListingShows)
{
    const std::string name = "gamewords_" + std::to_string(getpid());
    const std::string path = std::string(Zemira::Game::GetDirectory().c_str()) + "/Saves/" + name;
    Run("Game:Save('" + name + "') Game:Save('../" + name + "')");
    harness.RunFrames(1);
    EXPECT_EQ(Values("for _, n in ipairs(Game:GetSavedGames()) do if n == '" + name +
                     "' then return true end end return false"),
              Strings{"true"});
    std::FILE* outside =
        std::fopen((std::string(Zemira::Game::GetDirectory().c_str()) + "/" + name).c_str(), "rb");
    EXPECT_EQ(outside, nullptr);
    if (outside)
        std::fclose(outside);
    std::remove(path.c_str());
}

// A script may keep the physics engine past the game's end: the engine lives
// until the script lets go of it, and calls back into no game.
TEST(GameWordsEndTest, APhysicsEngineKeptByAScriptOutlivesTheGame)
{
    lua_State* state = Script::CreateSharedState();
    ASSERT_NE(state, nullptr);
    {
        ::Test::GameHarness harness;
        auto* factory = new ::Test::TestLevelFactory();
        factory->AddLevel("only");
        Zemira::Game& game = harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
        harness.RunFrames(2);
        game.PushToLua(state);
        lua_setglobal(state, "Game");
        ASSERT_EQ(luaL_dostring(state, "engine = Game:GetPhysicsEngine() Game = nil collectgarbage()"), 0);
    }
    EXPECT_EQ(luaL_dostring(state, "engine:Update(0.1) engine = nil collectgarbage()"), 0)
        << lua_tostring(state, -1);
    Script::CloseSharedState();
}
} // namespace
