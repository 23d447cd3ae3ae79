/*
 * Writes one Lua value to a file as a length-prefixed text tag followed by its payload. WriteValue
 * picks the tag from the value's type and hands tables to WriteTable, which writes the class name
 * and, for a class in the carried list, its numeric fields as doubles. Functions, userdata and
 * light userdata leave only their tag, so their content is not kept.
 */
#include "framework/scripting/Zemira_ScriptValueFile.h"

#include <cstring>
#include <lua.hpp>

#include "foundation/core/Core_File.h"

namespace Zemira
{
namespace ScriptValueFile
{
namespace
{
// Fields are written in the order given here, so reordering them changes the record. Point2D fills
// two of the four name slots and leaves the rest null, which is why fieldCount bounds the loop.
constexpr CarriedTable kCarriedTables[] = {
    {"Point2D", "CreatePoint", {"X", "Y"}, 2},
    {"Vector2D", "CreateVector", {"X", "Y"}, 2},
    {"Color", "CreateColor", {"R", "G", "B", "A"}, 4},
};

void WriteText(Core::File& file, const char* text, size_t length)
{
    file.WriteUInt32(static_cast<uint32_t>(length));
    file.Write(text, static_cast<uint32_t>(length));
}

void WriteTag(Core::File& file, const char* tag)
{
    WriteText(file, tag, std::strlen(tag));
}

// The "className" on the top of the stack, checked as `check` asks.
const char* CheckedClassName(lua_State* state, int index, TableCheck check, size_t& length)
{
    if (check == TableCheck::Converting)
        return luaL_checklstring(state, -1, &length);
    // The type is tested before reading because lua_tolstring would also accept a number and
    // convert it. luaL_argerror does not return.
    if (lua_type(state, -1) != LUA_TSTRING)
        luaL_argerror(state, index, "table with a text className expected");
    return lua_tolstring(state, -1, &length);
}

// The field on the top of the stack, checked as `check` asks.
double CheckedField(lua_State* state, int index, TableCheck check)
{
    if (check == TableCheck::Converting)
        return luaL_checknumber(state, -1);
    // lua_isnumber also accepts text that converts to a number, so a field holding "3" passes and
    // is written as 3.
    if (!lua_isnumber(state, -1))
        luaL_argerror(state, index, "numeric fields expected");
    return lua_tonumber(state, -1);
}

void WriteTable(lua_State* state, int index, Core::File& file, TableCheck check)
{
    lua_getfield(state, index, "className");
    size_t length = 0;
    const char* className = CheckedClassName(state, index, check, length);
    WriteText(file, className, length);
    // The lookup comes before the pop, since className points into the Lua string that the stack
    // slot keeps alive.
    const CarriedTable* carried = FindCarriedTable(className);
    lua_pop(state, 1);
    // A table of another class ends after its name, with no fields and no error.
    if (!carried)
        return;
    for (int f = 0; f < carried->fieldCount; ++f)
    {
        lua_getfield(state, index, carried->fields[f]);
        file.WriteDouble(CheckedField(state, index, check));
        lua_pop(state, 1);
    }
}
} // namespace

const CarriedTable* FindCarriedTable(const char* className)
{
    for (const CarriedTable& table : kCarriedTables)
        if (std::strcmp(table.className, className) == 0)
            return &table;
    return nullptr;
}

void WriteValue(lua_State* state, int index, Core::File& file, TableCheck check)
{
    switch (lua_type(state, index))
    {
    case LUA_TBOOLEAN:
        WriteTag(file, "tbool");
        file.WriteByte(lua_toboolean(state, index) ? 1 : 0);
        break;
    case LUA_TLIGHTUSERDATA:
        WriteTag(file, "tldata");
        break;
    case LUA_TNUMBER:
        WriteTag(file, "tnum");
        file.WriteDouble(lua_tonumber(state, index));
        break;
    case LUA_TSTRING:
    {
        size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        WriteTag(file, "string");
        WriteText(file, text, length);
        break;
    }
    case LUA_TTABLE:
        WriteTag(file, "ttable");
        WriteTable(state, index, file, check);
        break;
    case LUA_TFUNCTION:
        WriteTag(file, "tfun");
        break;
    case LUA_TUSERDATA:
        WriteTag(file, "tuser");
        break;
    default: // nil, and a thread
        WriteTag(file, "nil");
        break;
    }
}
} // namespace ScriptValueFile
} // namespace Zemira
