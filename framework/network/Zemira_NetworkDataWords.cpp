// "SaveNetworkData" and "LoadNetworkData": a script's own values in the
// network record an object is writing or reading (its network stream, set
// only while the record is made or applied).
//
// Typed values: a u32 count, then per value a tag string and its payload:
// "nil"; "tbool" and a byte; "tldata" (light userdata, not carried);
// "tnum" and a double; "string" and the string; "ttable", the table's
// "className" and, for "Point2D" and "Vector2D", X and Y as doubles, for
// "Color" R, G, B and A; "tfun" and "tuser" (not carried). Strings are a u32
// length and the bytes. A script thread has no tag of its own: it is written
// as "nil", so the count always matches the values that follow.
#include <cstring>

#include "foundation/core/Core_File.h"
#include "framework/objects/Zemira_ScriptWords.h"
#include "framework/scripting/Zemira_ScriptValueFile.h"

namespace Zemira
{
namespace ScriptWords
{
namespace NetworkDataWordsLocal
{
namespace
{
enum class Tag
{
    Unknown,
    Nil,
    Bool,
    Number,
    String,
    Table
};

// The longest tag of the format; a longer one is unknown (its bytes are skipped).
constexpr uint32_t kLongestTag = 6;

// Reads a tag, and nothing of it stays in this frame.
Tag ReadTag(Core::File& file)
{
    const uint32_t length = file.ReadUInt32();
    if (file.HasFailed() || !file.CanRead(length))
        return Tag::Unknown;
    char text[kLongestTag + 1] = {};
    if (length > kLongestTag)
    {
        for (uint32_t i = 0; i < length; ++i)
            file.ReadByte();
        return Tag::Unknown;
    }
    file.Read(text, length);
    if (file.HasFailed())
        return Tag::Unknown;
    const struct
    {
        const char* name;
        Tag tag;
    } kTags[] = {{"nil", Tag::Nil},
                 {"tbool", Tag::Bool},
                 {"tnum", Tag::Number},
                 {"string", Tag::String},
                 {"ttable", Tag::Table}};
    for (const auto& entry : kTags)
        if (std::strcmp(text, entry.name) == 0)
            return entry.tag;
    return Tag::Unknown;
}

// The strings of a record read outside the word's frame (see PushTemporaryString).
Core::String& ReadScratchString(Core::File& file)
{
    static auto* scratch = new Core::String();
    scratch->clear();
    Core::ReadCoreString(file, *scratch);
    return *scratch;
}

// A point, vector or colour made by the script's constructor; nothing for
// any other class name. Returns how many values it pushed.
int ReadTable(lua_State* state, Core::File& file)
{
    const Core::String& className = ReadScratchString(file);
    const ScriptValueFile::CarriedTable* carried = ScriptValueFile::FindCarriedTable(className.c_str());
    if (!carried || file.HasFailed())
        return 0;
    double values[4] = {};
    for (int i = 0; i < carried->fieldCount; ++i)
        values[i] = file.ReadDouble();
    if (file.HasFailed())
        return 0;
    const int table = Script::LuaPushConstructed(state, carried->constructor);
    for (int i = 0; i < carried->fieldCount; ++i)
    {
        lua_pushnumber(state, values[i]);
        lua_setfield(state, table, carried->fields[i]);
    }
    return 1;
}
} // namespace
} // namespace NetworkDataWordsLocal

int SaveNetworkData(lua_State* state, GameObject& self)
{
    Core::File* file = self.GetNetworkFile();
    const int count = Script::ArgumentCount(state);
    if (!file || count == 0)
        return 0;
    file->WriteUInt32(static_cast<uint32_t>(count));
    for (int index = 1; index <= count; ++index)
        ScriptValueFile::WriteValue(state, index, *file, ScriptValueFile::TableCheck::Converting);
    return 0;
}

int LoadNetworkData(lua_State* state, GameObject& self)
{
    using namespace NetworkDataWordsLocal;
    Core::File* file = self.GetNetworkFile();
    if (!file)
        return 0;
    const uint32_t count = file->ReadUInt32();
    int pushed = 0;
    for (uint32_t i = 0; i < count && !file->HasFailed(); ++i)
    {
        luaL_checkstack(state, 2, "network data");
        switch (ReadTag(*file))
        {
        case Tag::Nil:
            lua_pushnil(state);
            ++pushed;
            break;
        case Tag::Bool:
        {
            const uint8_t value = file->ReadByte();
            if (file->HasFailed())
                break;
            lua_pushboolean(state, value != 0);
            ++pushed;
            break;
        }
        case Tag::Number:
        {
            const double value = file->ReadDouble();
            if (file->HasFailed())
                break;
            lua_pushnumber(state, value);
            ++pushed;
            break;
        }
        case Tag::String:
        {
            const Core::String& text = ReadScratchString(*file);
            if (file->HasFailed())
                break;
            lua_pushlstring(state, text.data(), text.size());
            ++pushed;
            break;
        }
        case Tag::Table:
            pushed += ReadTable(state, *file);
            break;
        case Tag::Unknown:
            break;
        }
    }
    return pushed;
}
} // namespace ScriptWords
} // namespace Zemira
