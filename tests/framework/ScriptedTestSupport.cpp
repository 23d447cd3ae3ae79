/*
 * Helpers for tests that run Lua scripts: they write a script file below the executable's
 * directory, read a global as text and call a global function without arguments. The last two
 * leave the script's Lua stack as they found it.
 */
#include "tests/framework/ScriptedTestSupport.h"

#include <filesystem>
#include <fstream>
#include <lua.hpp>

#include "foundation/pal/PAL_FileSystem.h"

namespace FrameworkTest
{
std::string ScriptedTest::WriteScript(const std::string& name, const std::string& text)
{
    const std::filesystem::path folder =
        std::filesystem::path(PAL::GetExecutableDirectory()) / "Resources" / "Scripts";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << text;
    return name;
}

std::string ScriptedTest::Global(const LuaScript* script, const char* name)
{
    lua_State* thread = script ? script->GetThread() : nullptr;
    if (!thread)
        return "no script";
    lua_getfield(thread, LUA_GLOBALSINDEX, name);
    const std::string value = Describe(thread, -1);
    lua_pop(thread, 1);
    return value;
}

void ScriptedTest::Call(const LuaScript* script, const char* function)
{
    lua_State* thread = script ? script->GetThread() : nullptr;
    ASSERT_NE(thread, nullptr);
    lua_getfield(thread, LUA_GLOBALSINDEX, function);
    // On success nothing is left on the stack; on failure lua_pcall leaves one error value, which
    // is reported and then popped.
    if (lua_pcall(thread, 0, 0, 0) != 0)
    {
        ADD_FAILURE() << function << ": " << lua_tostring(thread, -1);
        lua_pop(thread, 1);
    }
}
} // namespace FrameworkTest
