// Script objects: threads, globals, the compiled-chunk cache, the script list
// and what a script that fails to load does.
#include <filesystem>
#include <gtest/gtest.h>
#include <lua.hpp>

#include "foundation/pal/PAL_FakeBackend.h"
#include "foundation/pal/PAL_MessageBox.h"
#include "foundation/pal/PAL_Window.h"
#include "script/Lua_ScriptEngine.h"
#include "tests/script/ScriptTestSupport.h"

namespace
{
class LuaScriptTest : public ScriptTest
{
protected:
    // Calls a global function of the script's thread the way hook callers
    // do and returns its one result written out.
    std::string Call(LuaScript* script, const char* function)
    {
        lua_State* thread = script->GetThread();
        lua_getfield(thread, LUA_GLOBALSINDEX, function);
        const bool ok = lua_pcall(thread, 0, 1, 0) == 0;
        const std::string result =
            ok ? Describe(thread, -1) : std::string("error: ") + lua_tostring(thread, -1);
        lua_settop(thread, 0);
        return result;
    }
};

const char* const kCounterScript = "count = 0\n"
                                   "function Bump() count = count + 1 return count end\n"
                                   "function Shared() return sharedValue end\n"
                                   "function Other() return otherCount end\n";

TEST_F(LuaScriptTest, TwoScriptsOfOneFileShareTheChunkButNotTheirGlobals)
{
    Run("sharedValue = 7");
    const std::string path = WriteFile("counter.lua", kCounterScript);
    LuaScript* first = CreateScript();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->LoadFile(path.c_str()), 0);
    ASSERT_FALSE(first->IsNotStarted());
    // The chunk is the library's dump of the compiled file.
    ASSERT_GT(first->GetChunkSize(), 4u);
    EXPECT_EQ(std::string(first->GetChunk().begin(), first->GetChunk().begin() + 4), "\x1bLua");

    // The second script never reads the file: it is gone before the load.
    std::filesystem::remove(path);
    LuaScript* second = CreateScript();
    ASSERT_EQ(FindScript(path.c_str()), first);
    EXPECT_EQ(second->LoadFrom(FindScript(path.c_str())), 0);
    EXPECT_FALSE(second->IsNotStarted());
    EXPECT_EQ(second->GetChunk(), first->GetChunk());

    EXPECT_EQ(Call(first, "Bump"), "1");
    EXPECT_EQ(Call(first, "Bump"), "2");
    EXPECT_EQ(Call(second, "Bump"), "1");
    // A global of one script is not the other's; the shared globals are both's.
    lua_State* firstThread = first->GetThread();
    lua_pushnumber(firstThread, 5);
    lua_setfield(firstThread, LUA_GLOBALSINDEX, "otherCount");
    EXPECT_EQ(Call(first, "Other"), "5");
    EXPECT_EQ(Call(second, "Other"), "nil");
    EXPECT_EQ(Call(second, "Shared"), "7");
    EXPECT_EQ(Values("return count, otherCount"), (std::vector<std::string>{"nil", "nil"}));
    EXPECT_EQ(LuaScript::FromThread(second->GetThread()), second);
    EXPECT_EQ(LuaScript::FromThread(state), nullptr);
}

TEST_F(LuaScriptTest, FindScriptComparesWholePaths)
{
    const std::string path = WriteFile("counter.lua", kCounterScript);
    LuaScript* first = CreateScript();
    first->LoadFile(path.c_str());
    const std::string samePlace = directory + "/./counter.lua";
    EXPECT_EQ(FindScript(samePlace.c_str()), nullptr);
    LuaScript* second = CreateScript();
    EXPECT_EQ(second->LoadFile(samePlace.c_str()), 0);
    EXPECT_EQ(FindScript(samePlace.c_str()), second);
    EXPECT_EQ(FindScript(path.c_str()), first);
}

TEST_F(LuaScriptTest, LoadingWithoutAPathLeavesTheScriptNotStarted)
{
    LuaScript* script = CreateScript();
    EXPECT_EQ(script->LoadFile(nullptr), 0);
    EXPECT_EQ(script->LoadFile(""), 0);
    EXPECT_EQ(script->LoadFrom(nullptr), 0);
    EXPECT_TRUE(script->IsNotStarted());
}

TEST_F(LuaScriptTest, DestroyingAScriptLetsItsThreadGo)
{
    LuaScript* script = CreateScript();
    // Watch the thread through a weak table.
    lua_newtable(state);
    lua_createtable(state, 0, 1);
    lua_pushstring(state, "k");
    lua_setfield(state, -2, "__mode");
    lua_setmetatable(state, -2);
    lua_pushthread(script->GetThread());
    lua_xmove(script->GetThread(), state, 1);
    lua_pushboolean(state, 1);
    lua_rawset(state, -3);
    SetGlobalFromTop("watch");

    LuaScript other;
    DestroyScript(&other); // not in the list: nothing
    EXPECT_EQ(GetScripts().size(), 1u);
    Run("collectgarbage() assert(next(watch) ~= nil)");
    DestroyScript(script);
    EXPECT_TRUE(GetScripts().empty());
    Run("collectgarbage() assert(next(watch) == nil)");
}

TEST_F(LuaScriptTest, ManyScriptsMadeAndDestroyedLeaveNothingBehind)
{
    const std::string path = WriteFile("counter.lua", kCounterScript);
    auto cycle = [&]
    {
        for (int i = 0; i < 500; ++i)
        {
            LuaScript* script = CreateScript();
            ASSERT_EQ(script->LoadFile(path.c_str()), 0);
            DestroyScript(script);
        }
        lua_gc(state, LUA_GCCOLLECT, 0);
    };
    cycle();
    const int kilobytes = lua_gc(state, LUA_GCCOUNT, 0);
    cycle();
    EXPECT_LE(lua_gc(state, LUA_GCCOUNT, 0), kilobytes + 8);
    EXPECT_EQ(lua_gettop(state), 0);
}

// Each way a script can fail to load: exactly one "Script Error" box, exactly
// one quit request, and the script is never called.
TEST_F(LuaScriptTest, AScriptThatCannotBeLoadedIsReportedOnceAndQuits)
{
    struct Case
    {
        const char* name;
        std::string text; // empty: no file at all
        const char* message;
    };
    const Case cases[] = {
        {"syntax", "function Broken(\n", "expected near '<eof>'"},
        {"precompiled", std::string("\x1bLua\x51\x00", 6) + "rest", "precompiled chunks are refused"},
        {"precompiled after #", std::string("#!lua\n\x1bLua", 10), "precompiled chunks are refused"},
        {"missing", "", "cannot open"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PAL::FakeBackendScope backend;
        PAL::SetMessageBoxMode(PAL::MessageBoxMode::Box);
        const std::string path =
            c.text.empty() ? directory + "/missing.lua" : WriteFile(std::string(c.name) + ".lua", c.text);
        LuaScript* script = CreateScript();
        EXPECT_NE(script->LoadFile(path.c_str()), 0);
        EXPECT_TRUE(script->IsNotStarted());
        PAL::SetMessageBoxMode(PAL::MessageBoxMode::Stderr);
        ASSERT_EQ(backend->boxes.size(), 1u);
        EXPECT_EQ(backend->boxes[0].caption, "Script Error");
        EXPECT_NE(backend->boxes[0].text.find(c.message), std::string::npos) << backend->boxes[0].text;
        EXPECT_EQ(backend->boxes[0].icon, 3);
        EXPECT_EQ(backend->boxes[0].buttonSet, 32);
        ASSERT_EQ(backend->events.size(), 1u);
        EXPECT_EQ(backend->events[0].type, PAL::EventType::Quit);
        EXPECT_FALSE(PAL::PumpMessages());
        DestroyScript(script);
    }
}

// A chunk that raises an error while it runs is written to the error stream
// with its status returned; there is no box and no quit, and the script is
// never called.
TEST_F(LuaScriptTest, AChunkThatFailsWhileRunningIsReportedOnTheErrorStreamAndTheGameGoesOn)
{
    PAL::FakeBackendScope backend;
    PAL::SetMessageBoxMode(PAL::MessageBoxMode::Box);
    const std::string path =
        WriteFile("runtime.lua", "function Hook() return 1 end\nlocal t = nil\nlocal x = t.field\n");
    LuaScript* script = CreateScript();
    testing::internal::CaptureStderr();
    const int32_t status = script->LoadFile(path.c_str());
    const std::string written = testing::internal::GetCapturedStderr();
    PAL::SetMessageBoxMode(PAL::MessageBoxMode::Stderr);
    EXPECT_EQ(status, LUA_ERRRUN);
    EXPECT_NE(written.find("runtime.lua:3: attempt to index"), std::string::npos) << written;
    EXPECT_TRUE(script->IsNotStarted());
    EXPECT_TRUE(backend->boxes.empty());
    EXPECT_TRUE(backend->events.empty());
    EXPECT_TRUE(PAL::PumpMessages());
    // A second script started from the same chunk fails the same way.
    LuaScript* second = CreateScript();
    testing::internal::CaptureStderr();
    EXPECT_EQ(second->LoadFrom(script), LUA_ERRRUN);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("attempt to index"), std::string::npos);
    EXPECT_TRUE(second->IsNotStarted());
    EXPECT_TRUE(backend->boxes.empty());
    EXPECT_TRUE(backend->events.empty());
}

// A chunk that yields leaves a thread that cannot take calls: its hooks are
// refused, and nothing is reported.
TEST_F(LuaScriptTest, AChunkThatYieldsIsRefused)
{
    PAL::FakeBackendScope backend;
    const std::string path = WriteFile("yield.lua", "function Hook() return 1 end\ncoroutine.yield()\n");
    LuaScript* script = CreateScript();
    EXPECT_EQ(script->LoadFile(path.c_str()), LUA_YIELD);
    EXPECT_TRUE(script->IsNotStarted());
    EXPECT_TRUE(backend->boxes.empty());
    EXPECT_TRUE(backend->events.empty());
    // Loading again into the suspended thread is refused too.
    EXPECT_NE(script->LoadFile(path.c_str()), 0);
    EXPECT_TRUE(script->IsNotStarted());
}
} // namespace
