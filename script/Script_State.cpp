/*
 * Builds, shares and closes the one Lua state that scripts run in. CreateSharedState makes a state
 * and hands it to PrepareSharedState, which does its work inside one protected call and shares the
 * state only once that has succeeded. CloseSharedState ends the scripts first, then forgets the
 * state and closes it.
 */
#include "script/Script_State.h"

#include <lua.hpp>

#include "script/Lua_ScriptEngine.h"
#include "script/Script_MathRandom.h"
#include "script/Script_Metatables.h"
#include "script/Script_Prelude.h"

namespace Script
{
namespace StateLocal
{
namespace
{
void OpenLibrary(lua_State* state, lua_CFunction open, const char* name)
{
    lua_pushcfunction(state, open);
    lua_pushstring(state, name);
    lua_call(state, 1, 0);
}

// loadstring(text [, name]) for source text only.
int LoadSourceString(lua_State* state)
{
    size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    const char* name = luaL_optstring(state, 2, text);
    // The first byte of LUA_SIGNATURE marks a precompiled chunk, so such text is turned down
    // before the loader sees it.
    if (length > 0 && text[0] == LUA_SIGNATURE[0])
    {
        lua_pushnil(state);
        lua_pushstring(state, "precompiled chunks are refused");
        return 2;
    }
    if (luaL_loadbuffer(state, text, length, name) == 0)
        return 1;
    // The error message is on top; nil goes beneath it, so the script receives nil, message.
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
}

// Runs under lua_cpcall, so a Lua error raised by a step here reaches PrepareSharedState as a
// status instead of a panic.
int PrepareInProtection(lua_State* state)
{
    const unsigned libraries = *static_cast<unsigned*>(lua_touserdata(state, 1));
    if (libraries & kBaseLibrary)
    {
        OpenLibrary(state, luaopen_base, "");
        for (const char* name : {"dofile", "loadfile", "load"})
        {
            lua_pushnil(state);
            lua_setfield(state, LUA_GLOBALSINDEX, name);
        }
        lua_pushcfunction(state, &LoadSourceString);
        lua_setfield(state, LUA_GLOBALSINDEX, "loadstring");
    }
    if (libraries & kTableLibrary)
        OpenLibrary(state, luaopen_table, LUA_TABLIBNAME);
    if (libraries & kStringLibrary)
        OpenLibrary(state, luaopen_string, LUA_STRLIBNAME);
    if (libraries & kMathLibrary)
    {
        OpenLibrary(state, luaopen_math, LUA_MATHLIBNAME);
        UseEngineRandomInMath(state);
    }
    lua_settop(state, 0);
    RegisterMetatables(state);
    if (RunScriptPrelude(state) != 0)
        lua_error(state);
    return 0;
}
} // namespace
} // namespace StateLocal

bool PrepareSharedState(lua_State* state, unsigned libraries)
{
    using namespace StateLocal;
    if (!state)
        return false;
    if (lua_cpcall(state, &PrepareInProtection, &libraries) != 0)
    {
        // Drops the error value; the state stays open, since closing it is left to the caller.
        lua_pop(state, 1);
        return false;
    }
    SetSharedScriptState(state);
    return true;
}

lua_State* CreateSharedState(unsigned libraries)
{
    lua_State* state = luaL_newstate();
    if (state && !PrepareSharedState(state, libraries))
    {
        lua_close(state);
        return nullptr;
    }
    return state;
}

void CloseSharedState()
{
    lua_State* state = GetSharedScriptState();
    if (!state)
        return;
    // Scripts go while the state is still open. The loop ends only if DestroyScript takes the
    // script out of the list.
    while (!GetScripts().empty())
        DestroyScript(GetScripts().back());
    SetSharedScriptState(nullptr);
    lua_close(state);
}
} // namespace Script
