// Every word of every script table of the engine, called on live objects of
// a running game's level with no arguments and with arguments of every wrong
// kind; frames run after each class, so whatever the words asked for (level
// switches, removals, objects added) is carried out too.
#include <gtest/gtest.h>
#include <lua.hpp>

#include "foundation/pal/PAL_Window.h"
#include "framework/loop/Zemira_Game.h"
#include "script/Script_ClassTable.h"
#include "script/Script_State.h"
#include "tests/script/ScriptSamples.h"
#include "tests/support/FrameworkSamples.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScriptWordCheck.h"

namespace
{
TEST(ScriptWordsOnLevelTest, NoWordOfAnyTableCrashesOnALiveLevel)
{
    ::Test::GameHarness harness;
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("samples", &::Test::FrameworkSamples::FillLevel);
    factory->AddLevel("second", &::Test::FrameworkSamples::FillLevel);
    Zemira::Game& game = harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
    harness.RunFrames(3);

    ScriptSamples lower;
    lua_State* state = Script::CreateSharedState();
    ASSERT_NE(state, nullptr);
    lower.SetGlobals(state);
    for (size_t i = 0; i < Script::GetScriptClassCount(); ++i)
    {
        const Script::ScriptClass& scriptClass = Script::GetScriptClass(i);
        SCOPED_TRACE(scriptClass.name);
        ::Test::FrameworkSamples::SetGlobals(state);
        if (!::Test::FrameworkSamples::Push(state, scriptClass.name) && !lower.Push(state, scriptClass.name))
        {
            ADD_FAILURE() << "no sample object of " << scriptClass.name;
            continue;
        }
        EXPECT_TRUE(::Test::CallEveryWord(state, scriptClass));
        // "Exit" asked the run loop to end; the next class gets a fresh level.
        PAL::DiscardPendingMessages();
        harness.ReleaseAllKeys();
        game.RestartLevel();
        ASSERT_EQ(harness.RunFrames(2), 2);
    }
    Script::CloseSharedState();
}
} // namespace
