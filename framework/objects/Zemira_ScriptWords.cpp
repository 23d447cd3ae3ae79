#include "framework/objects/Zemira_ScriptWords.h"

#include <utility>

namespace Zemira
{
namespace ScriptWords
{
Core::String CheckString(lua_State* state, int index)
{
    size_t length = 0;
    const char* text = luaL_checklstring(state, index, &length);
    return Core::String(text, length);
}

void PushTemporaryString(lua_State* state, Core::String&& value)
{
    // Outside the word's frame, so a memory error while pushing skips no
    // destructor; the next word's value replaces it.
    static auto* scratch = new Core::String();
    *scratch = std::move(value);
    lua_pushlstring(state, scratch->data(), scratch->size());
}

bool ReadPoint(lua_State* state, Math::Point2D& point)
{
    if (!lua_istable(state, 1))
        return false;
    point = Script::LuaGetPoint(state, lua_gettop(state));
    return true;
}

bool ReadVector(lua_State* state, Math::Vector2D& vector)
{
    if (!lua_istable(state, 1))
        return false;
    vector = Script::LuaGetVector(state, lua_gettop(state));
    return true;
}

bool ReadColor(lua_State* state, Math::Vector4D& color)
{
    if (!lua_istable(state, 1))
        return false;
    color = Script::LuaGetColor(state, lua_gettop(state));
    return true;
}
} // namespace ScriptWords
} // namespace Zemira
