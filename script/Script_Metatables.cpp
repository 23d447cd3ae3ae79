#include "script/Script_Metatables.h"

#include <lua.hpp>

#include "script/Script_ClassTable.h"

namespace Script
{
namespace MetatablesLocal
{
namespace
{
// The base chain is walked at most this deep (a registration naming itself,
// or two classes naming each other, must not loop).
constexpr int kMaxBaseDepth = 16;

const ScriptClass* BaseOf(const ScriptClass& scriptClass)
{
    return scriptClass.baseName ? FindScriptClass(scriptClass.baseName) : nullptr;
}

// A word or property used on a value whose record the engine freed.
int RaiseGone(lua_State* state, const char* name, const Core::ScriptUserdata& block)
{
    return luaL_error(state, "%s: the %s no longer exists", name, block.life->What());
}

// The life of the record of the word running now; the running word's own
// reference is held here, so a word that raised leaves no dangling pointer.
Core::ScriptLife* runningLife = nullptr;

void SetRunningLife(Core::ScriptLife* life)
{
    if (life)
        life->AddReference();
    if (runningLife)
        runningLife->Release();
    runningLife = life;
}

// Runs the word on self with the word's own arguments from index 1. Called
// through lua_call by CallWord with (entry, self, life, arguments...). The
// life is looked at again here: a call hook may have run in between.
int RunWord(lua_State* state)
{
    const auto* entry = static_cast<const ScriptMethodEntry*>(lua_touserdata(state, 1));
    void* self = lua_touserdata(state, 2);
    auto* life = static_cast<Core::ScriptLife*>(lua_touserdata(state, 3));
    lua_remove(state, 1);
    lua_remove(state, 1);
    lua_remove(state, 1);
    if (life && !life->IsAlive())
        return luaL_error(state, "%s: the %s no longer exists", entry->name, life->What());
    SetRunningLife(life);
    int results = 0;
    bool failed = false;
    try
    {
        results = entry->word(state, self);
    }
    catch (...)
    {
        failed = true;
    }
    SetRunningLife(nullptr);
    if (failed)
        return luaL_error(state, "%s failed", entry->name);
    const int top = lua_gettop(state);
    return results < 0 ? 0 : (results > top ? top : results);
}

// A word as the script sees it: upvalues are the entry, the class whose table
// holds it and RunWord. The userdata stays at index 1 of this frame while the
// word runs, which keeps it (and what it holds) from being collected.
int CallWord(lua_State* state)
{
    const auto* entry = static_cast<const ScriptMethodEntry*>(lua_touserdata(state, lua_upvalueindex(1)));
    const auto* owner = static_cast<const ScriptClass*>(lua_touserdata(state, lua_upvalueindex(2)));
    Core::ScriptUserdata* block = Core::ToScriptUserdata(state, 1);
    if (block && Core::HoldsGoneRecord(*block))
        return RaiseGone(state, entry->name, *block);
    void* self = block ? owner->resolve(*block, owner->name) : nullptr;
    if (!self)
        return luaL_error(state, "%s needs a %s: call it as object:%s(...)", entry->name, owner->name,
                          entry->name);
    const int arguments = lua_gettop(state) - 1;
    if (!lua_checkstack(state, 4))
        return luaL_error(state, "%s: stack overflow", entry->name);
    lua_pushvalue(state, lua_upvalueindex(3));
    lua_insert(state, 2);
    lua_pushlightuserdata(state, const_cast<ScriptMethodEntry*>(entry));
    lua_insert(state, 3);
    lua_pushlightuserdata(state, self);
    lua_insert(state, 4);
    lua_pushlightuserdata(state, block->life);
    lua_insert(state, 5);
    lua_call(state, arguments + 3, LUA_MULTRET);
    return lua_gettop(state) - 1;
}

// The property of that name of the class or its bases, with the class that
// owns it; null when there is none.
const ScriptPropertyEntry* FindProperty(const ScriptClass* scriptClass, const char* name,
                                        const ScriptClass*& owner)
{
    for (int depth = 0; scriptClass && depth < kMaxBaseDepth; ++depth, scriptClass = BaseOf(*scriptClass))
    {
        for (const ScriptPropertyEntry* p = scriptClass->properties; p && p->name; ++p)
            if (std::strcmp(p->name, name) == 0)
            {
                owner = scriptClass;
                return p;
            }
    }
    return nullptr;
}

// Runs an accessor on a field; a C++ exception becomes a Lua error.
int RunAccessor(lua_State* state, PropertyAccessor accessor, const char* name, void* field)
{
    int results = 0;
    bool failed = false;
    try
    {
        results = accessor(state, field);
    }
    catch (...)
    {
        failed = true;
    }
    if (failed)
        return luaL_error(state, "property %s failed", name);
    return results;
}

// __index (object, key): upvalues are the class's word table and the class.
int Index(lua_State* state)
{
    lua_pushvalue(state, 2);
    lua_rawget(state, lua_upvalueindex(1));
    if (!lua_isnil(state, -1) || lua_type(state, 2) != LUA_TSTRING)
        return 1;
    lua_pop(state, 1);
    const auto* scriptClass = static_cast<const ScriptClass*>(lua_touserdata(state, lua_upvalueindex(2)));
    const ScriptClass* owner = nullptr;
    const ScriptPropertyEntry* property = FindProperty(scriptClass, lua_tostring(state, 2), owner);
    Core::ScriptUserdata* block = Core::ToScriptUserdata(state, 1);
    if (property && block && Core::HoldsGoneRecord(*block))
        return RaiseGone(state, property->name, *block);
    void* self = property && block ? owner->resolve(*block, owner->name) : nullptr;
    void* field = self ? property->field(self) : nullptr;
    if (!field)
    {
        lua_pushnil(state);
        return 1;
    }
    return RunAccessor(state, property->push, property->name, field);
}

// __newindex (object, key, value): upvalue is the class.
int NewIndex(lua_State* state)
{
    const auto* scriptClass = static_cast<const ScriptClass*>(lua_touserdata(state, lua_upvalueindex(1)));
    const char* key = lua_type(state, 2) == LUA_TSTRING ? lua_tostring(state, 2) : nullptr;
    const ScriptClass* owner = nullptr;
    const ScriptPropertyEntry* property = key ? FindProperty(scriptClass, key, owner) : nullptr;
    if (!property)
        return luaL_error(state, "%s has no property %s", scriptClass->name, key ? key : "of that kind");
    Core::ScriptUserdata* block = Core::ToScriptUserdata(state, 1);
    if (block && Core::HoldsGoneRecord(*block))
        return RaiseGone(state, property->name, *block);
    void* self = block ? owner->resolve(*block, owner->name) : nullptr;
    void* field = self ? property->field(self) : nullptr;
    if (!field)
        return luaL_error(state, "property %s needs a %s that still exists", property->name, owner->name);
    lua_settop(state, 3);
    RunAccessor(state, property->store, property->name, field);
    return 0;
}

// Adds the words of a class and of its bases (bases first, so a class's own
// word replaces its base's) to the table on top of the stack. The RunWord
// function is at runWordIndex.
void AddWords(lua_State* state, const ScriptClass& scriptClass, int runWordIndex, int depth)
{
    if (depth >= kMaxBaseDepth)
        return;
    if (const ScriptClass* base = BaseOf(scriptClass))
        AddWords(state, *base, runWordIndex, depth + 1);
    for (const ScriptMethodEntry* entry = scriptClass.methods; entry && entry->name; ++entry)
    {
        lua_pushlightuserdata(state, const_cast<ScriptMethodEntry*>(entry));
        lua_pushlightuserdata(state, const_cast<ScriptClass*>(&scriptClass));
        lua_pushvalue(state, runWordIndex);
        lua_pushcclosure(state, &CallWord, 3);
        lua_setfield(state, -2, entry->name);
    }
}

void RegisterMetatable(lua_State* state, const ScriptClass& scriptClass, int runWordIndex)
{
    lua_newtable(state); // the metatable
    lua_newtable(state); // its words
    AddWords(state, scriptClass, runWordIndex, 0);
    lua_pushlightuserdata(state, const_cast<ScriptClass*>(&scriptClass));
    lua_pushcclosure(state, &Index, 2);
    lua_setfield(state, -2, "__index");
    lua_pushlightuserdata(state, const_cast<ScriptClass*>(&scriptClass));
    lua_pushcclosure(state, &NewIndex, 1);
    lua_setfield(state, -2, "__newindex");
    lua_pushcfunction(state, &Core::CollectScriptUserdata);
    lua_setfield(state, -2, "__gc");
    lua_pushstring(state, scriptClass.name);
    lua_setfield(state, -2, "__metatable");
    lua_setfield(state, LUA_REGISTRYINDEX, scriptClass.name);
}
} // namespace
} // namespace MetatablesLocal

Core::ScriptLife* RunningWordLife()
{
    using namespace MetatablesLocal;
    return runningLife;
}

void RegisterMetatables(lua_State* state)
{
    using namespace MetatablesLocal;
    luaL_checkstack(state, 8, "script metatables");
    lua_pushcfunction(state, &RunWord);
    const int runWordIndex = lua_gettop(state);
    for (size_t i = 0; i < GetScriptClassCount(); ++i)
        RegisterMetatable(state, GetScriptClass(i), runWordIndex);
    lua_pop(state, 1);
}
} // namespace Script
