// A save game refused after a level's "Constructor" ran again as the file
// was read: the game object that script handed over, and keeps in a global
// of its own as well, has read its record and runs a script of its own,
// which holds it. The refusal ends that object at once, in the engines it
// was read into, whoever still holds it.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/framework/support/ScriptedTestSupport.h"
#include "tests/support/GameHarness.h"

namespace RefusedSaveGameTestLocal
{
// The game objects the script word below made, kept by the test too.
std::vector<Core::Pointer<Zemira::GameObject>> madeObjects;

// A script word: a game object running a script of its own.
int NewScriptedObject(lua_State* state)
{
    auto* object = new (__FILE__, __LINE__) Zemira::GameObject();
    madeObjects.emplace_back(object);
    object->SetScriptEnabled(true);
    object->SetScriptFileName("refused_kept_object.lua");
    object->RunScript(false);
    object->PushToLua(state);
    return 1;
}

const char* const kKeptObjectScript = "function Constructor() started = true end\n";
const char* const kLevelScript = R"lua(
  function Constructor()
    kept = NewScriptedObject()
    self:AddManagedObject(kept, "kept")
  end
)lua";

class RefusedSaveGameTest : public FrameworkTest::ScriptedTest
{
protected:
    void SetUp() override
    {
        ScriptedTest::SetUp();
        madeObjects.clear();
        lua_register(state, "NewScriptedObject", &NewScriptedObject);
        WriteScript("refused_kept_object.lua", kKeptObjectScript);
        WriteScript("refused_level.lua", kLevelScript);
        auto* factory = new ::Test::TestLevelFactory();
        factory->AddLevel("keeper", [](Zemira::Level& level) { FrameworkTest::AddGridLayer(level); });
        game = &harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
        game->PushToLua(state);
        SetGlobalFromTop("Game");
        harness.RunFrames(2);
    }

    void TearDown() override
    {
        madeObjects.clear();
        ScriptedTest::TearDown();
    }

    ::Test::GameHarness harness;
    Zemira::Game* game = nullptr;
};

TEST_F(RefusedSaveGameTest, ARefusedLoadEndsTheHandedOverObjectItsLevelScriptKeeps)
{
    Zemira::Level* level = game->GetCurrentLevel();
    level->SetScriptFile("refused_level.lua");
    level->RunScript();
    harness.RunFrames(1);
    ASSERT_EQ(madeObjects.size(), 1u);
    ASSERT_EQ(level->GetManagedObjects().GetCount(), 1u);
    ASSERT_NE(madeObjects[0]->GetScript(), nullptr);

    Core::MemoryFile saved;
    game->Save(saved);
    Core::MemoryFile cut(saved.GetData(), saved.GetSize() - 1);
    game->Load(cut);
    EXPECT_TRUE(cut.HasFailed());
    EXPECT_EQ(game->GetCurrentLevel(), level);

    // The level's script ran again as its record was read and made another.
    ASSERT_EQ(madeObjects.size(), 2u);
    const Zemira::GameObject* read = madeObjects[1].Get();
    EXPECT_TRUE(read->IsDestroyed());
    EXPECT_EQ(read->GetScript(), nullptr) << "its script still runs, and holds it";
    // The running level keeps its own.
    EXPECT_FALSE(madeObjects[0]->IsDestroyed());
    EXPECT_NE(madeObjects[0]->GetScript(), nullptr);

    madeObjects.clear();
    Run("collectgarbage()");
    harness.RunFrames(2);
}
} // namespace RefusedSaveGameTestLocal
