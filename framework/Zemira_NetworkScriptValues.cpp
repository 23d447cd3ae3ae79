/*
 * Carries Lua stack values through a file as tagged records. Save writes a count and then, for
 * each value, a text tag with whatever data that type carries; Load reads the records in the same
 * order, pushes what it can rebuild and returns how many values it pushed. The tags and
 * kCarriedTables are the shared format, so writer and reader must change together. Functions,
 * userdata and tables of other classes leave a record but push nothing, so fewer values can come
 * back than were saved.
 */
#include "framework/Zemira_NetworkScriptValues.h"

#include <cstring>
#include <lua.hpp>

#include "foundation/core/Core_File.h"
#include "script/Script_Conversions.h"

namespace Zemira
{
namespace
{
// A table class carried with its numeric fields.
struct CarriedTable
{
    const char* className;
    const char* constructor;
    // Entries past fieldCount are null, as for Point2D, which fills two of the four, so loops must
    // stop at fieldCount.
    const char* fields[4];
    int fieldCount;
};

// The order of the fields here is their order in the stream. A new row needs a class name of at
// most 15 characters, to fit the buffer in PushTable, and at most four fields.
constexpr CarriedTable kCarriedTables[] = {
    {"Point2D", "CreatePoint", {"X", "Y"}, 2},
    {"Vector2D", "CreateVector", {"X", "Y"}, 2},
    {"Color", "CreateColor", {"R", "G", "B", "A"}, 4},
};

// Null for a class that is not carried; WriteTable then stops after the name, and PushTable
// expects no fields after it.
const CarriedTable* FindCarriedTable(const char* className)
{
    for (const CarriedTable& table : kCarriedTables)
        if (std::strcmp(table.className, className) == 0)
            return &table;
    return nullptr;
}

// A u32 byte count, then the bytes without a terminator: "nil" takes 4 + 3 = 7 bytes.
void WriteText(Core::File& file, const char* text, size_t length)
{
    file.WriteUInt32(static_cast<uint32_t>(length));
    file.Write(text, static_cast<uint32_t>(length));
}

void WriteTag(Core::File& file, const char* tag)
{
    WriteText(file, tag, std::strlen(tag));
}

// The index must be absolute, as Save passes it, because the function pushes values while still
// using it. luaL_argerror does not return, so the code after each check can rely on it.
void WriteTable(lua_State* state, int index, Core::File& file)
{
    lua_getfield(state, index, "className");
    if (lua_type(state, -1) != LUA_TSTRING)
        luaL_argerror(state, index, "table with a text className expected");
    size_t length = 0;
    const char* className = lua_tolstring(state, -1, &length);
    WriteText(file, className, length);
    // The lookup comes before the pop because the name's pointer is only sure to be valid while
    // the string is on the stack.
    const CarriedTable* carried = FindCarriedTable(className);
    lua_pop(state, 1);
    if (!carried)
        return;
    for (int f = 0; f < carried->fieldCount; ++f)
    {
        lua_getfield(state, index, carried->fields[f]);
        // lua_isnumber also accepts a string that reads as a number, such as "3", and lua_tonumber
        // converts it.
        if (!lua_isnumber(state, -1))
            luaL_argerror(state, index, "numeric fields expected");
        file.WriteDouble(lua_tonumber(state, -1));
        lua_pop(state, 1);
    }
}

// A text of at most capacity - 1 bytes into `out` (up to its first zero
// byte); a longer one is read past and gives "". False once the stream fails.
bool ReadShortText(Core::File& file, char* out, size_t capacity)
{
    out[0] = 0;
    const uint32_t length = file.ReadUInt32();
    if (file.HasFailed() || !file.CanRead(length))
        return false;
    // Strictly less leaves room for the terminator: with the 8-byte tag buffer, 7 bytes fit and 8
    // are skipped.
    if (length < capacity)
    {
        file.Read(out, length);
        out[length] = 0;
        return !file.HasFailed();
    }
    // Reading past the long text keeps the stream at the start of what follows; 150 bytes go in
    // pieces of 64, 64 and 22.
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
    // Lua may keep parts of the buffer on the stack, so nothing else may be pushed or popped
    // before luaL_pushresult.
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    while (length > 0)
    {
        // luaL_prepbuffer gives room for LUAL_BUFFERSIZE bytes, so no piece may be larger.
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
        // The shortened copy is pushed while the full string still holds the bytes, then the full
        // one is removed from below it, leaving one value. The bytes a, b, 0, c give "ab".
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
    // The numbers are read before the table is made, so a record that is cut short leaves nothing
    // on the stack.
    double values[4] = {};
    for (int f = 0; f < carried->fieldCount; ++f)
        values[f] = file.ReadDouble();
    if (file.HasFailed())
        return false;
    const int table = Script::LuaPushConstructed(state, carried->constructor);
    for (int f = 0; f < carried->fieldCount; ++f)
    {
        // lua_setfield pops the number, so after each round the table is on top again.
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
    // An empty stack writes nothing at all, not even a count of zero.
    if (count == 0)
        return 0;
    file.WriteUInt32(static_cast<uint32_t>(count));
    for (int i = 1; i <= count; ++i)
    {
        switch (lua_type(state, i))
        {
        case LUA_TBOOLEAN:
            WriteTag(file, "tbool");
            file.WriteByte(lua_toboolean(state, i) ? 1 : 0);
            break;
        case LUA_TLIGHTUSERDATA:
            WriteTag(file, "tldata");
            break;
        case LUA_TNUMBER:
            WriteTag(file, "tnum");
            file.WriteDouble(lua_tonumber(state, i));
            break;
        case LUA_TSTRING:
        {
            WriteTag(file, "string");
            size_t length = 0;
            const char* text = lua_tolstring(state, i, &length);
            WriteText(file, text, length);
            break;
        }
        case LUA_TTABLE:
            WriteTag(file, "ttable");
            WriteTable(state, i, file);
            break;
        case LUA_TFUNCTION:
            WriteTag(file, "tfun");
            break;
        case LUA_TUSERDATA:
            WriteTag(file, "tuser");
            break;
        default:
            // nil, and a thread, which has no tag of its own.
            WriteTag(file, "nil");
            break;
        }
    }
    return 0;
}

// Values that push nothing close the gap: a saved number, function and nil come back as number and
// nil, with a result of 2. When a record cannot be read the loop ends, but the values pushed
// before it stay and are counted.
int NetworkScriptValues::Load(lua_State* state, Core::File& file)
{
    const uint32_t count = file.ReadUInt32();
    int pushed = 0;
    for (uint32_t i = 0; i < count && !file.HasFailed(); ++i)
    {
        char tag[8];
        // The count comes from the stream, so stack room is secured again for each record rather
        // than once for all.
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
            // Checked before the push, so that a value the stream could not supply is not handed
            // to the script.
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
            // PushTable raises the count itself, because it also succeeds for an unknown class
            // without pushing anything.
            if (!PushTable(state, file, pushed))
                break;
        }
        // "tuser", "tldata", "tfun" and unknown tags carry nothing back.
    }
    return pushed;
}
} // namespace Zemira
