#pragma once

// What the framework's script words share: how a table of a game-object
// class finds its object, the game-object words every such table repeats,
// and small readers and pushers on top of the bridge's (script/).
//
// The words follow the bridge's rules (script/Script_ClassTable.h): a word
// given fewer arguments than it needs does nothing and returns nothing; a
// number, integer or string of the wrong type raises the script engine's
// argument error before anything changes; an object or table argument of the
// wrong kind makes the word do nothing. Integers come from numbers through
// the safe conversion (truncation toward zero; NaN gives 0; out-of-range
// values wrap), flags through the script's truth rule.

#include <lua.hpp>
#include <vector>

#include "foundation/core/Core_ScriptObject.h"
#include "foundation/core/Core_String.h"
#include "framework/objects/Zemira_GameObject.h"
#include "script/Script_Arguments.h"
#include "script/Script_ClassTable.h"
#include "script/Script_Conversions.h"

namespace Zemira
{
namespace ScriptWords
{
// A word's one result.
inline int PushBool(lua_State* state, bool value)
{
    lua_pushboolean(state, value ? 1 : 0);
    return 1;
}

inline int PushNumber(lua_State* state, double value)
{
    lua_pushnumber(state, value);
    return 1;
}

// Every table of a game-object class hands its words the GameObject part of
// an object of class T (or derived): the words repeated from the
// "GameObject" table work on any of them.
template <class T> void* ResolveGameObject(const Core::ScriptUserdata& block, const char*)
{
    T* object = block.counted ? dynamic_cast<T*>(block.counted) : nullptr;
    return object ? static_cast<GameObject*>(object) : nullptr;
}

// A word of class T (derived from GameObject) in such a table.
template <class T, int (*F)(lua_State*, T&)> int OnGameObject(lua_State* state, void* self)
{
    return F(state, static_cast<T&>(*static_cast<GameObject*>(self)));
}

// The counted object of class T at index, or null (no error) for anything else.
template <class T> T* ToCounted(lua_State* state, int index)
{
    Core::ScriptUserdata* block = Core::ToScriptUserdata(state, index);
    return block && block->counted ? dynamic_cast<T*>(block->counted) : nullptr;
}

// The string argument at index (raises when it is not one).
Core::String CheckString(lua_State* state, int index);
// A string result that the word holds only for the moment: kept where no
// script error can lose it while it is pushed.
void PushTemporaryString(lua_State* state, Core::String&& value);
inline void PushString(lua_State* state, const Core::String& value)
{
    lua_pushlstring(state, value.data(), value.size());
}

// Table arguments: the first argument must be a table (else false and the
// word does nothing); the fields are read from the last argument, which is
// the same table when the word is given one.
bool ReadPoint(lua_State* state, Math::Point2D& point);
bool ReadVector(lua_State* state, Math::Vector2D& vector);
bool ReadColor(lua_State* state, Math::Vector4D& color);

// A list of objects handed to a script as a new table, keys 1 to n in
// order: fill the scratch list (kept outside the word's frame, so that a
// script error while pushing skips no destructor), then push it.
std::vector<GameObject*>& ObjectListScratch();
int PushObjectList(lua_State* state);

// The "GameObject" words in table order.
const Script::ScriptMethodEntry* GetGameObjectWords();
// Which of the "GameObject" words a derived class's table leaves out: the
// sprite's only "ChangeNetworkOwner", the other classes also the four
// collided-data words.
enum class LeftOut
{
    NetworkOwner,
    NetworkOwnerAndCollidedData
};
// A table of a class derived from GameObject: the "GameObject" words without
// those left out, "SaveNetworkData", "LoadNetworkData", then the class's own
// words (ended by an empty entry). The table lives for the rest of the
// process.
const Script::ScriptMethodEntry* ComposeGameObjectTable(LeftOut leftOut,
                                                        const Script::ScriptMethodEntry* ownWords);

// A game object is kept by a layer or by one holder's list of handed-over
// objects, never by both, nor by two lists: its holder alone saves it, and
// ends it when it ends. "AddManagedObject" of every holder (game, level,
// game object, particle emitter) refuses a game object that a layer holds
// (or waits to take) or that a holder keeps already; "AddGameObject"
// refuses one a holder keeps, and one that still names the collision object
// or body it had in a level that has ended. The reason an object is
// refused, or null:
const char* HandOverRefusal(const Core::Object* object);
const char* LayerRefusal(const Core::Object* object);
// A refused word raises a script error naming the word and the object
// (nothing has changed); it does not return.
int RaiseRefusal(lua_State* state, const char* word, const Core::Object* object, const char* refusal);
// "AddManagedObject" (engine object, name) of every holder's table.
template <class Holder> int AddManagedObjectWord(lua_State* state, Holder& self)
{
    if (Script::ArgumentCount(state) < 2)
        return 0;
    Core::Object* object = ToCounted<Core::Object>(state, 1);
    if (!object)
        return 0;
    if (const char* refusal = HandOverRefusal(object))
        return RaiseRefusal(state, "AddManagedObject", object, refusal);
    self.AddManagedObject(object, CheckString(state, 2));
    return 0;
}

// "Clone" of the drawn classes and sounds: a clone (the object's clone
// operation) that, when it got a script of its own, takes "self" and starts
// from its source's compiled script without "Constructor"; it is pushed and
// belongs to no layer.
int CloneWord(lua_State* state, GameObject& self);

// "SaveNetworkData" and "LoadNetworkData" of the game-object tables.
int SaveNetworkData(lua_State* state, GameObject& self);
int LoadNetworkData(lua_State* state, GameObject& self);
} // namespace ScriptWords
} // namespace Zemira
