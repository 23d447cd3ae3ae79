/*
 * Puts script files into the game's scripts folder, then reads or calls a script's globals through
 * its own Lua thread, leaving that thread's stack as deep as it was.
 */
#include "tests/framework/support/ScriptedTestSupport.h"

#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <string>
#include <unistd.h>

#include "foundation/core/Core_ScriptObject.h"
#include "foundation/pal/PAL_FileSystem.h"

namespace FrameworkTest
{
std::string WriteGameScript(const std::string& name, const std::string& text)
{
    const std::filesystem::path folder =
        std::filesystem::path(PAL::GetExecutableDirectory()) / "Resources" / "Scripts";
    std::filesystem::create_directories(folder);
    // Test processes run side by side and share this folder: a script is
    // written aside and renamed into place, so another process reading the
    // same script never sees it truncated.
    const std::filesystem::path aside = folder / (name + "." + std::to_string(getpid()) + ".tmp");
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the rename.
    std::ofstream(aside, std::ios::binary) << text;
    std::filesystem::rename(aside, folder / name);
    return name;
}

std::string ScriptedTest::Global(const LuaScript* script, const char* name)
{
    lua_State* thread = script ? script->GetThread() : nullptr;
    if (!thread)
        return "no script";
    // LUA_GLOBALSINDEX means this thread's own globals table, which may differ from another
    // script's.
    lua_getfield(thread, LUA_GLOBALSINDEX, name);
    const std::string value = Describe(thread, -1);
    lua_pop(thread, 1);
    return value;
}

Core::Object* ScriptedTest::GlobalObject(const LuaScript* script, const char* name)
{
    lua_State* thread = script ? script->GetThread() : nullptr;
    if (!thread)
        return nullptr;
    lua_getfield(thread, LUA_GLOBALSINDEX, name);
    const Core::ScriptUserdata* block = Core::ToScriptUserdata(thread, -1);
    // No reference is taken here: the pointer is good only while the global or another holder
    // keeps the object alive.
    Core::Object* object = block ? block->counted : nullptr;
    lua_pop(thread, 1);
    return object;
}

void ScriptedTest::Call(const LuaScript* script, const char* function)
{
    lua_State* thread = script ? script->GetThread() : nullptr;
    ASSERT_NE(thread, nullptr);
    lua_getfield(thread, LUA_GLOBALSINDEX, function);
    // An unset or uncallable global fails here too; a failed call leaves one message on the stack,
    // hence the pop.
    if (lua_pcall(thread, 0, 0, 0) != 0)
    {
        ADD_FAILURE() << function << ": " << lua_tostring(thread, -1);
        lua_pop(thread, 1);
    }
}
} // namespace FrameworkTest
