/*
 * Argument checks for script words, and the push of a string result. The two refusal functions
 * return the tail of an error sentence, or null when the object may be taken, and RaiseRefusal
 * puts the word and the object's name in front of it. A script error can leave a function without
 * running C++ destructors, so CheckString and PushTemporaryString hold no string of their own
 * while one may be raised.
 */
#include "framework/objects/Zemira_ScriptWords.h"

#include <utility>

namespace Zemira
{
namespace ScriptWords
{
Core::String CheckString(lua_State* state, int index)
{
    size_t length = 0;
    // A number passes too: Lua turns it into a string in place, so 5 arrives as "5".
    const char* text = luaL_checklstring(state, index, &length);
    return Core::String(text, length);
}

const char* HandOverRefusal(const Core::Object* object)
{
    const auto* gameObject = dynamic_cast<const GameObject*>(object);
    // Null, or an object that is no game object, is never refused.
    if (!gameObject)
        return nullptr;
    if (gameObject->GetLayer())
        return "is kept by a layer: an object is kept by its layer or by its holder, never both";
    if (gameObject->IsHeldByAScript())
        return "is kept by a holder already";
    return nullptr;
}

// An object that is already in a layer is not refused here.
const char* LayerRefusal(const Core::Object* object)
{
    const auto* gameObject = dynamic_cast<const GameObject*>(object);
    if (!gameObject)
        return nullptr;
    if (gameObject->IsHeldByAScript())
        return "is kept by the holder it was handed over to: an object is kept by its layer or by its "
               "holder, "
               "never both";
    if (gameObject->NamesPartsOfEnginesGone())
        return "has the collision object or body of a level that has ended: in this level they are other "
               "objects'";
    return nullptr;
}

int RaiseRefusal(lua_State* state, const char* word, const Core::Object* object, const char* refusal)
{
    const auto* gameObject = dynamic_cast<const GameObject*>(object);
    // For an object named Door this can give: AddManagedObject: "Door" is kept by a holder
    // already.
    lua_pushfstring(state, "%s: \"%s\" %s", word, gameObject ? gameObject->GetName().c_str() : "", refusal);
    return lua_error(state);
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
    // Returning here leaves the caller's point untouched.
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
