#pragma once

// Reading a word's arguments and pushing its results. Every check that fails
// raises a Lua error (see the error rule in Script_ClassTable.h): call these
// before any C++ object with a destructor is alive.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <lua.hpp>

#include "foundation/core/Core_NumberConversion.h"
#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_ScriptObject.h"

namespace Script
{
inline int ArgumentCount(lua_State* state)
{
    return lua_gettop(state);
}

inline float CheckFloat(lua_State* state, int index)
{
    return static_cast<float>(luaL_checknumber(state, index));
}

// Numbers standing for integers: truncated toward zero; NaN gives 0 and
// values out of range wrap (never undefined behaviour).
inline int32_t CheckInt32(lua_State* state, int index)
{
    return Core::ToInt32(luaL_checknumber(state, index));
}

inline uint32_t CheckUInt32(lua_State* state, int index)
{
    return Core::ToUInt32(luaL_checknumber(state, index));
}

// A missing argument reads as 0.
inline float OptionalFloat(lua_State* state, int index)
{
    return lua_isnoneornil(state, index) ? 0.0f : CheckFloat(state, index);
}

inline bool ToBool(lua_State* state, int index)
{
    return lua_toboolean(state, index) != 0;
}

// The counted object of class T (or derived) at index; raises a Lua error
// naming the expected class otherwise.
template <class T> T* CheckCounted(lua_State* state, int index, const char* expected)
{
    Core::ScriptUserdata* block = Core::ToScriptUserdata(state, index);
    T* object = block && block->counted ? dynamic_cast<T*>(block->counted) : nullptr;
    if (!object)
        luaL_typerror(state, index, expected);
    return object;
}

// Raises "the collision object no longer exists" for a life that ended.
inline void RaiseIfGone(lua_State* state, const Core::ScriptLife* life)
{
    if (life && !life->IsAlive())
        luaL_error(state, "the %s no longer exists", life->What());
}

// The life the value at index carries (see Core_ScriptLifetime.h), or null.
// A word uses it for what it pushes from inside the record the value names
// (a shape's geometry, a map's cell), which lives exactly as long.
inline Core::ScriptLife* LifeAt(lua_State* state, int index)
{
    Core::ScriptUserdata* block = Core::ToScriptUserdata(state, index);
    return block ? block->life : nullptr;
}

// The record or value pushed under className at index; raises otherwise, and
// for a record that no longer exists.
template <class T> T* CheckRecord(lua_State* state, int index, const char* className)
{
    Core::ScriptUserdata* block = Core::ToScriptUserdata(state, index);
    if (!block || !block->address || std::strcmp(block->className, className) != 0)
        luaL_typerror(state, index, className);
    if (Core::HoldsGoneRecord(*block))
        luaL_argerror(state, index, lua_pushfstring(state, "the %s no longer exists", block->life->What()));
    return static_cast<T*>(block->address);
}

// The record at index when it is one of className, else null (no error). A
// record of that class that no longer exists raises, as in CheckRecord.
template <class T> T* ToRecord(lua_State* state, int index, const char* className)
{
    Core::ScriptUserdata* block = Core::ToScriptUserdata(state, index);
    if (!block || !block->address || std::strcmp(block->className, className) != 0)
        return nullptr;
    if (Core::HoldsGoneRecord(*block))
        luaL_argerror(state, index, lua_pushfstring(state, "the %s no longer exists", block->life->What()));
    return static_cast<T*>(block->address);
}

// The number at index, truncated toward zero, as a place in a list of count
// entries; false for anything outside it (NaN and numbers past any integer too).
inline bool ToListIndex(lua_State* state, int index, size_t count, size_t& place)
{
    const double truncated = std::trunc(lua_tonumber(state, index));
    if (!(truncated >= 0.0 && truncated < static_cast<double>(count)))
        return false;
    place = static_cast<size_t>(truncated);
    return true;
}

inline void PushUnsigned(lua_State* state, uint32_t value)
{
    lua_pushnumber(state, static_cast<lua_Number>(value));
}

inline void PushSigned(lua_State* state, int32_t value)
{
    lua_pushnumber(state, static_cast<lua_Number>(value));
}

// The object through its own push, or nil for none.
inline void PushObjectOrNil(lua_State* state, Core::Object* object)
{
    if (object)
        object->PushToLua(state);
    else
        lua_pushnil(state);
}
} // namespace Script
