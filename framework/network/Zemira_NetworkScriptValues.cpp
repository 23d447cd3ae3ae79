#include "framework/network/Zemira_NetworkScriptValues.h"

#include <cstring>
#include <lua.hpp>

#include "foundation/core/Core_File.h"
#include "framework/scripting/Zemira_ScriptValueFile.h"
#include "script/Script_Conversions.h"

namespace Zemira
{
namespace
{
using ScriptValueFile::CarriedTable;
using ScriptValueFile::FindCarriedTable;

// A text of at most capacity - 1 bytes into `out` (up to its first zero
// byte); a longer one is read past and gives "". False once the stream fails.
bool ReadShortText(Core::File& file, char* out, size_t capacity)
{
    out[0] = 0;
    const uint32_t length = file.ReadUInt32();
    if (file.HasFailed() || !file.CanRead(length))
        return false;
    if (length < capacity)
    {
        file.Read(out, length);
        out[length] = 0;
        return !file.HasFailed();
    }
    char skipped[64];
    for (uint32_t left = length; left > 0;)
    {
        const uint32_t piece = left < sizeof skipped ? left : static_cast<uint32_t>(sizeof skipped);
        file.Read(skipped, piece);
        left -= piece;
    }
    return !file.HasFailed();
}

// Pushes the text read (up to its first zero byte); false, with nothing
// pushed, when the record ends first.
bool PushText(lua_State* state, Core::File& file)
{
    uint32_t length = file.ReadUInt32();
    if (file.HasFailed() || !file.CanRead(length))
        return false;
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    while (length > 0)
    {
        const uint32_t piece = length < LUAL_BUFFERSIZE ? length : static_cast<uint32_t>(LUAL_BUFFERSIZE);
        char* space = luaL_prepbuffer(&buffer);
        file.Read(space, piece);
        luaL_addsize(&buffer, piece);
        length -= piece;
    }
    luaL_pushresult(&buffer);
    size_t size = 0;
    const char* text = lua_tolstring(state, -1, &size);
    if (const void* zero = std::memchr(text, 0, size))
    {
        lua_pushlstring(state, text, static_cast<size_t>(static_cast<const char*>(zero) - text));
        lua_remove(state, -2);
    }
    return true;
}

// Pushes a point, vector or colour made by the script's own constructor;
// nothing for another class. False when the record ends first.
bool PushTable(lua_State* state, Core::File& file, int& pushed)
{
    char className[16];
    if (!ReadShortText(file, className, sizeof className))
        return false;
    const CarriedTable* carried = FindCarriedTable(className);
    if (!carried)
        return true;
    double values[4] = {};
    for (int f = 0; f < carried->fieldCount; ++f)
        values[f] = file.ReadDouble();
    if (file.HasFailed())
        return false;
    const int table = Script::LuaPushConstructed(state, carried->constructor);
    for (int f = 0; f < carried->fieldCount; ++f)
    {
        lua_pushnumber(state, values[f]);
        lua_setfield(state, table, carried->fields[f]);
    }
    ++pushed;
    return true;
}
} // namespace

int NetworkScriptValues::Save(lua_State* state, Core::File& file)
{
    const int count = lua_gettop(state);
    if (count == 0)
        return 0;
    file.WriteUInt32(static_cast<uint32_t>(count));
    for (int i = 1; i <= count; ++i)
        ScriptValueFile::WriteValue(state, i, file, ScriptValueFile::TableCheck::Strict);
    return 0;
}

int NetworkScriptValues::Load(lua_State* state, Core::File& file)
{
    const uint32_t count = file.ReadUInt32();
    int pushed = 0;
    for (uint32_t i = 0; i < count && !file.HasFailed(); ++i)
    {
        char tag[8];
        if (!ReadShortText(file, tag, sizeof tag) || !lua_checkstack(state, LUA_MINSTACK))
            break;
        if (std::strcmp(tag, "string") == 0)
        {
            if (!PushText(state, file))
                break;
            ++pushed;
        }
        else if (std::strcmp(tag, "nil") == 0)
        {
            lua_pushnil(state);
            ++pushed;
        }
        else if (std::strcmp(tag, "tbool") == 0)
        {
            const uint8_t value = file.ReadByte();
            if (file.HasFailed())
                break;
            lua_pushboolean(state, value != 0);
            ++pushed;
        }
        else if (std::strcmp(tag, "tnum") == 0)
        {
            const double value = file.ReadDouble();
            if (file.HasFailed())
                break;
            lua_pushnumber(state, value);
            ++pushed;
        }
        else if (std::strcmp(tag, "ttable") == 0)
        {
            if (!PushTable(state, file, pushed))
                break;
        }
        // "tuser", "tldata", "tfun" and unknown tags carry nothing back.
    }
    return pushed;
}
} // namespace Zemira
