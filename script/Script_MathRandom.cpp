/*
 * Replaces random and randomseed in Lua's math table with functions on the engine's generator, so
 * script draws and seeds act on the sequence the engine uses.
 */
#include "script/Script_MathRandom.h"

#include <cmath>
#include <lua.hpp>

#include "foundation/core/Core_Random.h"

namespace Script
{
namespace MathRandomLocal
{
namespace
{
// A uniform number in [0, 1) from two 15-bit draws, the first one high.
lua_Number DrawFraction()
{
    constexpr lua_Number kSpan = 1073741824.0; // 2^30
    const uint32_t high = static_cast<uint32_t>(Core::RandomNext());
    const uint32_t low = static_cast<uint32_t>(Core::RandomNext());
    // With draws of at most 32767 the joined value is at most 2^30 - 1, so the quotient stays
    // below 1.
    return static_cast<lua_Number>((high << 15) | low) / kSpan;
}

int Random(lua_State* state)
{
    // Drawn before the arguments are checked, so even a call that raises an error uses up two
    // draws.
    const lua_Number r = DrawFraction();
    switch (lua_gettop(state))
    {
    case 0:
        lua_pushnumber(state, r);
        return 1;
    case 1:
    {
        const int upper = luaL_checkint(state, 1);
        luaL_argcheck(state, 1 <= upper, 1, "interval is empty");
        // For upper 6, r = 0.5 gives floor(3.0) + 1 = 4.
        lua_pushnumber(state, std::floor(r * upper) + 1);
        return 1;
    }
    case 2:
    {
        const int lower = luaL_checkint(state, 1);
        const int upper = luaL_checkint(state, 2);
        luaL_argcheck(state, lower <= upper, 2, "interval is empty");
        // The width in floating point: upper - lower + 1 overflows an int
        // for the widest intervals.
        const lua_Number width = static_cast<lua_Number>(upper) - lower + 1;
        // For -2 to 2 the width is 5, and r = 0.99 gives floor(4.95) - 2 = 2.
        lua_pushnumber(state, std::floor(r * width) + lower);
        return 1;
    }
    default:
        return luaL_error(state, "wrong number of arguments");
    }
}

int RandomSeed(lua_State* state)
{
    Core::RandomSeed(static_cast<uint32_t>(luaL_checkint(state, 1)));
    return 0;
}
} // namespace
} // namespace MathRandomLocal

void UseEngineRandomInMath(lua_State* state)
{
    using namespace MathRandomLocal;
    lua_getfield(state, LUA_GLOBALSINDEX, LUA_MATHLIBNAME);
    if (lua_istable(state, -1))
    {
        lua_pushcfunction(state, &Random);
        lua_setfield(state, -2, "random");
        lua_pushcfunction(state, &RandomSeed);
        lua_setfield(state, -2, "randomseed");
    }
    // Pops the library table, or whatever else was found there.
    lua_pop(state, 1);
}
} // namespace Script
