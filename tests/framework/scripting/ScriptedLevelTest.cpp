// A level played by Lua: a sprite's own script moves it towards a wall each
// frame, notices the collision in its "Update" hook, plays a sound of the
// level and asks the game for the next level.
#include <gtest/gtest.h>
#include <lua.hpp>
#include <string>
#include <vector>

#include "framework/drawn/Zemira_Sprite.h"
#include "framework/drawn/Zemira_SpriteAnimation.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/sound/Zemira_Sound.h"
#include "sound/Sound_Engine.h"
#include "tests/framework/support/ScriptedTestSupport.h"
#include "tests/framework/support/SoundFixture.h"
#include "tests/support/FrameworkSamples.h"
#include "tests/support/GameHarness.h"

namespace
{
std::string ended;

int Ended(lua_State* state)
{
    ended = luaL_checkstring(state, 1);
    return 0;
}

const char* const kRunner = R"lua(
  journal = {}
  local function note(text) journal[#journal + 1] = text end
  function OnStart() note("start at " .. self:GetPositionX()) end
  function Update(dt)
    if hit then return end
    self:SetPositionX(self:GetPositionX() + 60 * dt)
    -- The results read now are those of the last collision update.
    if self:IsCollidedWithLineSegment(7) and self:IsMyCircleCollided(3, 7) then
      hit = self:GetPositionX()
      note("hit at " .. hit)
      Game:GetCurrentLevel():GetGameObjectsByName("beep")[1]:Play()
      Game:GoToNextLevel()
    end
  end
  function OnEnd() Ended(self:GetName()) end
)lua";

class ScriptedLevelTest : public FrameworkTest::ScriptedTest
{
protected:
    // The arena: a wall at x = 50 (user id 7), the runner (a circle of
    // radius 8, user id 3) at the origin with its script, and a sound.
    void FillArena(Zemira::Level& level)
    {
        auto* layer = new Zemira::Layer(0.0f);
        level.AddLayer(layer);
        layer->SetCollisionProperties(Math::Vector2D(-512, -384), 1024, 768, 100);
        layer->AddStaticLineSegment(Math::Point2D(50, -100), Math::Point2D(50, 100), 0, 7);
        Core::Pointer<Zemira::SpriteAnimation> still(
            new Zemira::SpriteAnimation("\\Resources\\Animations\\NONE.png", 1, 1, {1.0f}));
        runner = new Zemira::Sprite({still});
        runner->SetName("runner");
        layer->AddGameObject(runner);
        ::Test::FrameworkSamples::GiveCircleBody(*runner, *layer, 8.0f, 3);
        runner->SetScriptFileName("runner.lua");
        runner->SetScriptEnabled(true);
        runner->RunScript(false);
        beep = new Zemira::Sound(beepFile, Zemira::Sound::kRelative, 10.0f, false, 0.0f, true);
        beep->SetName("beep");
        layer->AddGameObject(beep);
    }

    // The runner's journal, read before its script goes with the level.
    std::vector<std::string> Journal() const
    {
        std::vector<std::string> lines;
        lua_State* thread = runner->GetScript()->GetThread();
        lua_getfield(thread, LUA_GLOBALSINDEX, "journal");
        for (int i = 1;; ++i)
        {
            lua_rawgeti(thread, -1, i);
            if (lua_isnil(thread, -1))
            {
                lua_pop(thread, 2);
                return lines;
            }
            lines.push_back(lua_tostring(thread, -1));
            lua_pop(thread, 1);
        }
    }

    std::string beepFile = FrameworkTest::ToneFile("scripted_level_beep.wav", 1.0);
    Zemira::Sprite* runner = nullptr;
    Zemira::Sound* beep = nullptr;
};

TEST_F(ScriptedLevelTest, ASpritesScriptMovesItHitsAWallPlaysASoundAndSwitchesTheLevel)
{
    WriteScript("runner.lua", kRunner);
    ::Test::GameHarness harness;
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("arena", [this](Zemira::Level& level) { FillArena(level); });
    factory->AddLevel("next");
    Zemira::Game& game = harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
    game.PushToLua(state);
    SetGlobalFromTop("Game");
    lua_register(state, "Ended", &Ended);
    ASSERT_TRUE(game.GetSoundEngine() && game.GetSoundEngine()->IsInitialized());

    // Frames 1 and 2 run no update; from frame 3 on the runner moves one
    // unit a frame.
    harness.RunFrames(3);
    EXPECT_EQ(runner->GetPositionX(), 1.0f);
    harness.RunFrames(10);
    EXPECT_EQ(runner->GetPositionX(), 11.0f);
    EXPECT_FALSE(beep->IsPlaying());

    // The circle touches the wall once its centre is 8 from it; the script
    // sees it one frame later, plays the sound and asks for the next level.
    int frames = 0;
    while (Journal().size() < 2 && frames < 100)
        frames += harness.RunFrames(1);
    const std::vector<std::string> journal = Journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0], "start at 0");
    const float hitAt = std::stof(journal[1].substr(7));
    EXPECT_GE(hitAt, 42.0f);
    EXPECT_LE(hitAt, 44.0f);
    EXPECT_EQ(runner->GetPositionX(), hitAt);
    EXPECT_TRUE(beep->IsPlaying());
    EXPECT_TRUE(game.IsLevelChangePending());
    EXPECT_EQ(game.GetCurrentLevel()->GetName(), "arena");

    // The switch comes at the head of the next frame: the runner hears
    // "OnEnd" as its level ends.
    ended.clear();
    harness.RunFrames(1);
    EXPECT_EQ(game.GetCurrentLevel()->GetName(), "next");
    EXPECT_EQ(game.GetCurrentLevelIndex(), 1u);
    EXPECT_EQ(ended, "runner");
}
} // namespace
