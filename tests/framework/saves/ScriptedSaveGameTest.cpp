// Save games of a level whose objects, and the level itself, have scripts
// with every hook. Reading a file runs each script's "Constructor" where its
// holder's record is read, and nothing more: a load the game refuses runs
// no other hook; one it accepts ends the running level, then runs each
// "Load" once, in the order the scripts were read.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/drawn/Zemira_SpriteAnimation.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "tests/framework/support/ScriptedTestSupport.h"
#include "tests/support/GameHarness.h"
#include "tests/support/SavedGameState.h"

namespace
{
using Strings = std::vector<std::string>;

Strings hooksRun;

int NoteHook(lua_State* state)
{
    hooksRun.push_back(luaL_checkstring(state, 1));
    return 0;
}

// Each hook notes its holder's name and its own. "Load" also moves the
// object of its holder's name in the game's current level, which by then is
// the level read from the file.
const char* const kEveryHook = R"lua(
  local function note(hook) NoteHook(self:GetName() .. " " .. hook) end
  function Constructor() note("Constructor") end
  function OnStart() note("OnStart") end
  function Update(dt) note("Update") end
  function OnEnd() note("OnEnd") end
  function Destroy() note("Destroy") end
  function Save() note("Save") end
  function Load()
    note("Load")
    local running = Game:GetCurrentLevel():GetGameObjectsByName(self:GetName())
    if running and running[1] then running[1]:SetPositionX(running[1]:GetPositionX() + 100) end
  end
  function NetworkSave() note("NetworkSave") end
  function NetworkLoad() note("NetworkLoad") end
  function NetworkSyncSend() note("NetworkSyncSend") end
  function NetworkSyncReceive() note("NetworkSyncReceive") end
  function OnClone(source) note("OnClone") end
)lua";

class ScriptedSaveGameTest : public FrameworkTest::ScriptedTest
{
protected:
    void SetUp() override
    {
        ScriptedTest::SetUp();
        lua_register(state, "NoteHook", &NoteHook);
        WriteScript("every_hook.lua", kEveryHook);
        auto* factory = new ::Test::TestLevelFactory();
        factory->AddLevel(
            "scripted",
            [](Zemira::Level& level)
            {
                auto* layer = new Zemira::Layer(0.0f);
                level.AddLayer(layer);
                auto* mover = new Zemira::Sprite(std::vector<Core::Pointer<Zemira::SpriteAnimation>>());
                mover->SetName("mover");
                auto* watcher = new Zemira::GameObject();
                watcher->SetName("watcher");
                for (Zemira::GameObject* object : {static_cast<Zemira::GameObject*>(mover), watcher})
                {
                    object->SetScriptFileName("every_hook.lua");
                    object->SetScriptEnabled(true);
                    layer->AddGameObject(object);
                    object->RunScript(false);
                }
                level.SetScriptFile("every_hook.lua");
                level.RunScript();
            });
        game = &harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
        game->PushToLua(state);
        SetGlobalFromTop("Game");
        harness.RunFrames(3);
        running = game->GetCurrentLevel();
        ASSERT_NE(running, nullptr);
        ASSERT_EQ(running->GetName(), "scripted");
    }

    std::string Saved()
    {
        Core::MemoryFile file;
        game->Save(file);
        return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
    }

    // Loads the bytes; the hooks that ran meanwhile.
    Strings Load(const std::string& bytes, bool& accepted)
    {
        hooksRun.clear();
        Core::MemoryFile file(reinterpret_cast<const uint8_t*>(bytes.data()),
                              static_cast<uint32_t>(bytes.size()));
        game->Load(file);
        accepted = !file.HasFailed();
        return hooksRun;
    }

    Zemira::GameObject* Named(const char* name) const
    {
        std::vector<Zemira::GameObject*> found;
        game->GetCurrentLevel()->GetGameObjectsByName(name, found);
        return found.empty() ? nullptr : found.front();
    }

    ::Test::GameHarness harness;
    Zemira::Game* game = nullptr;
    Zemira::Level* running = nullptr;
};

// Cut anywhere after the scripted objects have been read, up to the last
// byte (the physics world, read last, fails): no hook of any script the load
// read runs but the "Constructor"s of those read before the cut, and the
// running game is byte for byte what it was.
TEST_F(ScriptedSaveGameTest, ARefusedLoadRunsNoHookButTheConstructorsOfTheScriptsItRead)
{
    const std::string whole = Saved();
    const std::string before = ::Test::WholeGameState(*game);
    std::vector<size_t> cuts;
    for (size_t cut = whole.size() / 2; cut < whole.size(); cut += whole.size() / 40)
        cuts.push_back(cut);
    for (size_t cut = whole.size() - 8; cut < whole.size(); ++cut)
        cuts.push_back(cut);
    for (const size_t cut : cuts)
    {
        SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(whole.size()));
        bool accepted = true;
        for (const std::string& hook : Load(whole.substr(0, cut), accepted))
            EXPECT_TRUE(hook.ends_with(" Constructor")) << hook;
        ASSERT_FALSE(accepted);
        ASSERT_EQ(game->GetCurrentLevel(), running);
        const std::string after = ::Test::WholeGameState(*game);
        ASSERT_TRUE(after == before) << ::Test::FirstStateDifference(after, before);
    }
}

// A whole file: each script read runs its "Constructor" as it is read; once
// the file is accepted the running level ends, and each script's "Load"
// runs in the order the file holds them (the objects, then their level),
// its words naming the loaded level. The loaded scripts run on from there.
TEST_F(ScriptedSaveGameTest, AnAcceptedLoadStartsEachScriptItReadOnceInReadOrder)
{
    const std::string whole = Saved();
    const float runningX = Named("mover")->GetPositionX();
    bool accepted = false;
    const Strings hooks = Load(whole, accepted);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(hooks,
              (Strings{"mover Constructor", "watcher Constructor", "scripted Constructor", "mover OnEnd",
                       "watcher OnEnd", "scripted OnEnd", "mover Load", "watcher Load", "scripted Load"}));
    ASSERT_NE(game->GetCurrentLevel(), running);
    Zemira::GameObject* mover = Named("mover");
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->GetPositionX(), runningX + 100) << "the loaded mover's Load did not reach it";
    EXPECT_TRUE(mover->IsScriptRunning());

    hooksRun.clear();
    harness.RunFrames(1);
    EXPECT_EQ(hooksRun, (Strings{"scripted Update", "mover Update", "watcher Update"}));
}
} // namespace
