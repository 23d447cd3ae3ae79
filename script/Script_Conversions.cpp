/*
 * Carries values between C++ and the Lua stack. The getters read named fields of a table into math
 * types, while the pushers have a global script constructor make the table and then overwrite its
 * fields. Both can leave by a Lua error, so code after such a call may not run. LuaCopyValues
 * moves values between two threads of one state, rebuilding marked tables inside a protected call
 * on the receiver. The accessors at the end read or write one engine field through its address.
 */
#include "script/Script_Conversions.h"

#include <cstdint>
#include <cstring>
#include <lua.hpp>

#include "foundation/core/Core_NumberConversion.h"
#include "foundation/core/Core_ScriptObject.h"

namespace Script
{
namespace ConversionsLocal
{
namespace
{
// With five values on the stack, -1 becomes 5 - 1 + 1 = 5. Positive indices and pseudo-indices do
// not depend on the top and pass through unchanged.
int Absolute(lua_State* state, int index)
{
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(state) + index + 1 : index;
}

// Field key of the table at (absolute) index as a number; raises a Lua error
// when it is not one.
float CheckField(lua_State* state, int index, const char* key)
{
    // Not a raw read: a field supplied by an __index metamethod is found too, and script code may
    // run here.
    lua_getfield(state, index, key);
    // lua_isnumber also accepts a string that converts, such as "12". luaL_error does not return,
    // so the pop below is reached only with a good value.
    if (!lua_isnumber(state, -1))
        luaL_error(state, "field %s is not a number (%s)", key, luaL_typename(state, -1));
    const float value = static_cast<float>(lua_tonumber(state, -1));
    lua_pop(state, 1);
    return value;
}

// The table index must not be relative to the top: the number is pushed first, so -1 would then
// name the number instead of the table. lua_setfield pops it again, leaving the stack as it was.
void SetField(lua_State* state, int table, const char* key, float value)
{
    lua_pushnumber(state, value);
    lua_setfield(state, table, key);
}

// A table marked for LuaCopyValues: which constructor rebuilds it and its values.
struct MarkedTable
{
    // Still null after the name checks when the table carries no known mark.
    const char* constructor = nullptr;
    const char* const* keys = nullptr;
    int keyCount = 0;
    // Sized for the longest key list, the four of kColorKeys; a longer list needs a larger array.
    lua_Number values[4] = {};
};

const char* const kPointKeys[] = {"X", "Y"};
const char* const kColorKeys[] = {"R", "G", "B", "A"};

// Reads the mark and the values of the table at index of from without running
// any of from's code (raw reads); false for a table that is not copied.
bool ReadMarkedTable(lua_State* from, int index, MarkedTable& table)
{
    lua_pushstring(from, "className");
    // The key is already pushed here, so index has to be a positive one, as LuaCopyValues passes.
    lua_rawget(from, index);
    const char* name = lua_type(from, -1) == LUA_TSTRING ? lua_tostring(from, -1) : "";
    if (std::strcmp(name, "Point2D") == 0)
        table = {"CreatePoint", kPointKeys, 2, {}};
    else if (std::strcmp(name, "Vector2D") == 0)
        table = {"CreateVector", kPointKeys, 2, {}};
    else if (std::strcmp(name, "Color") == 0)
        table = {"CreateColor", kColorKeys, 4, {}};
    // name points into the string on the stack, so the pop waits until the last comparison is
    // done.
    lua_pop(from, 1);
    if (!table.constructor)
        return false;
    for (int k = 0; k < table.keyCount; ++k)
    {
        lua_pushstring(from, table.keys[k]);
        lua_rawget(from, index);
        // Stricter than CheckField: a numeric string does not count, and one such field rejects
        // the whole table.
        const bool number = lua_type(from, -1) == LUA_TNUMBER;
        table.values[k] = lua_tonumber(from, -1);
        lua_pop(from, 1);
        if (!number)
            return false;
    }
    return true;
}

// Runs protected on the receiving thread: (marked table) -> the new table.
int BuildMarkedTable(lua_State* state)
{
    // Points at the local of CopyValue, which outlives this call because lua_pcall returns before
    // that local's scope ends.
    const auto* table = static_cast<const MarkedTable*>(lua_touserdata(state, 1));
    const int index = LuaPushConstructed(state, table->constructor);
    for (int k = 0; k < table->keyCount; ++k)
    {
        lua_pushnumber(state, table->values[k]);
        lua_setfield(state, index, table->keys[k]);
    }
    return 1;
}

// Pushes exactly one value onto to when it returns true and leaves to as it was when it returns
// false; the count LuaCopyValues returns rests on this.
bool CopyValue(lua_State* from, int index, lua_State* to)
{
    switch (lua_type(from, index))
    {
    case LUA_TNIL:
        lua_pushnil(to);
        return true;
    case LUA_TBOOLEAN:
        lua_pushboolean(to, lua_toboolean(from, index));
        return true;
    case LUA_TLIGHTUSERDATA:
        lua_pushlightuserdata(to, lua_touserdata(from, index));
        return true;
    case LUA_TNUMBER:
        lua_pushnumber(to, lua_tonumber(from, index));
        return true;
    case LUA_TSTRING:
        lua_pushstring(to, lua_tostring(from, index));
        return true;
    case LUA_TTABLE:
    {
        MarkedTable table;
        if (!ReadMarkedTable(from, index, table))
            return false;
        lua_pushcfunction(to, &BuildMarkedTable);
        lua_pushlightuserdata(to, &table);
        if (lua_pcall(to, 1, 1, 0) == 0)
            return true;
        // A failed call leaves one error message in place of the function and its argument; it
        // must go, or the receiver would hold a value nobody counted.
        lua_pop(to, 1);
        return false;
    }
    case LUA_TUSERDATA:
    {
        // Both threads belong to one state: the userdata itself is handed on.
        Core::ScriptUserdata* block = Core::ToScriptUserdata(from, index);
        if (!block || !block->address)
            return false;
        // lua_xmove pops what it moves, so a duplicate is pushed first and the original keeps its
        // place in from.
        lua_pushvalue(from, index);
        lua_xmove(from, to, 1);
        return true;
    }
    default:
        return false;
    }
}
} // namespace
} // namespace ConversionsLocal

Math::Vector2D LuaGetVector(lua_State* state, int index)
{
    Math::Point2D p = LuaGetPoint(state, index);
    return Math::Vector2D(p.x, p.y);
}

Math::Point2D LuaGetPoint(lua_State* state, int index)
{
    using namespace ConversionsLocal;
    index = Absolute(state, index);
    if (!lua_istable(state, index))
        return Math::Point2D(0.0f, 0.0f);
    const float x = CheckField(state, index, "X");
    const float y = CheckField(state, index, "Y");
    return Math::Point2D(x, y);
}

Math::Point2D LuaGetSize(lua_State* state, int index)
{
    using namespace ConversionsLocal;
    index = Absolute(state, index);
    if (!lua_istable(state, index))
        return Math::Point2D(0.0f, 0.0f);
    const float width = CheckField(state, index, "Width");
    const float height = CheckField(state, index, "Height");
    return Math::Point2D(width, height);
}

Math::Vector4D LuaGetColor(lua_State* state, int index)
{
    using namespace ConversionsLocal;
    index = Absolute(state, index);
    if (!lua_istable(state, index))
        return Math::Vector4D(0.0f, 0.0f, 0.0f, 1.0f);
    const float r = CheckField(state, index, "R");
    const float g = CheckField(state, index, "G");
    const float b = CheckField(state, index, "B");
    // Only a value that is no table gets the default alpha of 1; a table with R, G and B but no A
    // raises an error.
    const float a = CheckField(state, index, "A");
    return Math::Vector4D(r, g, b, a);
}

int LuaPushConstructed(lua_State* state, const char* constructor)
{
    luaL_checkstack(state, 4, constructor);
    lua_getfield(state, LUA_GLOBALSINDEX, constructor);
    // The protected call leaves the error message on top, and lua_error raises that same message
    // again.
    if (lua_pcall(state, 0, 1, 0) != 0)
        lua_error(state);
    if (!lua_istable(state, -1))
        luaL_error(state, "%s made no table (%s)", constructor, luaL_typename(state, -1));
    return lua_gettop(state);
}

int LuaPushVector(lua_State* state, float x, float y)
{
    using namespace ConversionsLocal;
    const int table = LuaPushConstructed(state, "CreateVector");
    SetField(state, table, "X", x);
    SetField(state, table, "Y", y);
    return table;
}

int LuaPushPoint(lua_State* state, float x, float y)
{
    using namespace ConversionsLocal;
    const int table = LuaPushConstructed(state, "CreatePoint");
    SetField(state, table, "X", x);
    SetField(state, table, "Y", y);
    return table;
}

int LuaPushSize(lua_State* state, float width, float height)
{
    using namespace ConversionsLocal;
    const int table = LuaPushConstructed(state, "CreateSize");
    SetField(state, table, "Width", width);
    SetField(state, table, "Height", height);
    return table;
}

int LuaPushColor(lua_State* state, float r, float g, float b, float a)
{
    using namespace ConversionsLocal;
    const int table = LuaPushConstructed(state, "CreateColor");
    SetField(state, table, "R", r);
    SetField(state, table, "G", g);
    SetField(state, table, "B", b);
    SetField(state, table, "A", a);
    return table;
}

// With five values in from, skipToArguments 1 copies 3 to 5. With skipToArguments 0, count 2
// copies 4 and 5, count 7 copies all five and count 0 copies none.
int LuaCopyValues(lua_State* from, lua_State* to, int skipToArguments, int count)
{
    using namespace ConversionsLocal;
    const int top = lua_gettop(from);
    // Room is reserved before anything is pushed: up to top results on to plus the function and
    // argument of a rebuild. If either stack cannot grow, nothing is copied.
    if (!lua_checkstack(to, top + 3) || !lua_checkstack(from, 3))
        return 0;
    if (skipToArguments != 0 && top <= 1)
        return 0;
    int first = 1;
    int last = count < top ? count : top;
    if (skipToArguments != 0)
    {
        first = skipToArguments + 2;
        last = top;
    }
    else if (count != 0 && count < top)
    {
        first = top - count + 1;
        last = top;
    }
    int copied = 0;
    // The clamp matters for a skipToArguments below -1, which would start at index 0 or lower. A
    // first beyond last simply runs no round.
    for (int index = first < 1 ? 1 : first; index <= last; ++index)
        if (CopyValue(from, index, to))
            ++copied;
    return copied;
}

int LuaPushFloat(lua_State* state, void* field)
{
    lua_pushnumber(state, *static_cast<float*>(field));
    return 1;
}

// luaL_checknumber raises before the assignment happens, so a bad value leaves the field
// unchanged.
int LuaStoreFloat(lua_State* state, void* field)
{
    *static_cast<float*>(field) = static_cast<float>(luaL_checknumber(state, 3));
    return 0;
}

int LuaPushBool(lua_State* state, void* field)
{
    lua_pushboolean(state, *static_cast<uint8_t*>(field) != 0);
    return 1;
}

// Lua truth applies: only nil, false or a missing value stores 0, so the number 0 stores 1.
int LuaStoreBool(lua_State* state, void* field)
{
    *static_cast<uint8_t*>(field) = lua_toboolean(state, 3) ? 1 : 0;
    return 0;
}

int LuaPushInteger(lua_State* state, void* field)
{
    lua_pushnumber(state, *static_cast<int32_t*>(field));
    return 1;
}

int LuaStoreInteger(lua_State* state, void* field)
{
    *static_cast<int32_t*>(field) = Core::ToInt32(luaL_checknumber(state, 3));
    return 0;
}
} // namespace Script
