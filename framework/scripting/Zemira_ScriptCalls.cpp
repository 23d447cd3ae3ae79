#include "framework/scripting/Zemira_ScriptCalls.h"

#include <lua.hpp>

#include <cstdio>

#include "foundation/core/Core_NumberConversion.h"
#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_ScriptObject.h"
#include "foundation/pal/PAL_FileSystem.h"
#include "framework/loop/Zemira_Game.h"
#include "gui/Gui_ResourcePaths.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Script_Conversions.h"

namespace Zemira
{
namespace ScriptCalls
{
namespace
{
// Results "ObjectFunction" hands back at most; a larger count asks for this many.
constexpr int kMaxResults = 64;

// Calls into scripts in progress (see the header).
int nesting = 0;

lua_State* CallableThread(const LuaScript* script)
{
    lua_State* thread = script ? script->GetThread() : nullptr;
    return thread && lua_status(thread) == 0 ? thread : nullptr;
}

struct GlobalRequest
{
    const char* name;
    Core::Object* object;
};

// Protected on the script's thread: globals[name] := the object, without
// running any metamethod of the globals table.
int StoreGlobal(lua_State* thread)
{
    const auto* request = static_cast<const GlobalRequest*>(lua_touserdata(thread, 1));
    lua_pushstring(thread, request->name);
    if (request->object)
        request->object->PushToLua(thread);
    else
        lua_pushnil(thread);
    lua_rawset(thread, LUA_GLOBALSINDEX);
    return 0;
}

// The tables a hold of the shared state reaches, met in a walk from the
// globals: each table once (`seen`), in the order met (`queue`).
struct TableWalk
{
    int seen = 0;
    int queue = 0;
    int queued = 0;

    // Protected: the value at the index joins the queue when it is a table
    // not met before.
    void Note(lua_State* state, int index)
    {
        if (!lua_istable(state, index))
            return;
        // Pushes below move the places counted from the top.
        if (index < 0 && index > LUA_REGISTRYINDEX)
            index = lua_gettop(state) + index + 1;
        lua_pushvalue(state, index);
        lua_rawget(state, seen);
        const bool met = !lua_isnil(state, -1);
        lua_pop(state, 1);
        if (met)
            return;
        lua_pushvalue(state, index);
        lua_pushboolean(state, 1);
        lua_rawset(state, seen);
        lua_pushvalue(state, index);
        lua_rawseti(state, queue, ++queued);
    }
};

// Protected: a registry reference (stored at argument 1) to a hold of the
// shared globals and of every table they reach, through keys, values and
// metatables: one array holding, for each table in turn, the table, its
// metatable (false for none), its number of entries and each entry's key
// and value; its length at [2]. One array, not a copy of each table: a
// read holds the shared state each time, whatever it holds.
int CopySharedTables(lua_State* state)
{
    auto* hold = static_cast<int*>(lua_touserdata(state, 1));
    lua_createtable(state, 2, 0);
    const int kept = lua_gettop(state);
    lua_newtable(state);
    const int entries = lua_gettop(state);
    TableWalk walk;
    lua_newtable(state);
    walk.seen = lua_gettop(state);
    lua_newtable(state);
    walk.queue = lua_gettop(state);
    int length = 0;
    walk.Note(state, LUA_GLOBALSINDEX);
    for (int next = 1; next <= walk.queued; ++next)
    {
        lua_rawgeti(state, walk.queue, next);
        const int table = lua_gettop(state);
        lua_pushvalue(state, table);
        lua_rawseti(state, entries, ++length);
        if (lua_getmetatable(state, table))
            walk.Note(state, -1);
        else
            lua_pushboolean(state, 0);
        lua_rawseti(state, entries, ++length);
        const int count = ++length;
        int counted = 0;
        lua_pushnil(state);
        while (lua_next(state, table) != 0)
        {
            walk.Note(state, -2);
            walk.Note(state, -1);
            lua_pushvalue(state, -2);
            lua_rawseti(state, entries, ++length);
            lua_rawseti(state, entries, ++length);
            ++counted;
        }
        lua_pushinteger(state, counted);
        lua_rawseti(state, entries, count);
        lua_settop(state, walk.queue);
    }
    lua_pushvalue(state, entries);
    lua_rawseti(state, kept, 1);
    lua_pushinteger(state, length);
    lua_rawseti(state, kept, 2);
    lua_pushvalue(state, kept);
    *hold = luaL_ref(state, LUA_REGISTRYINDEX);
    return 0;
}

// Protected: every table of the hold (registry reference at argument 1)
// takes back the entries and the metatable it had: the keys it lacked go,
// the others take its values.
int PutBackSharedTables(lua_State* state)
{
    const int hold = *static_cast<const int*>(lua_touserdata(state, 1));
    lua_rawgeti(state, LUA_REGISTRYINDEX, hold);
    const int kept = lua_gettop(state);
    lua_rawgeti(state, kept, 1);
    const int entries = lua_gettop(state);
    lua_rawgeti(state, kept, 2);
    const int length = static_cast<int>(lua_tointeger(state, -1));
    lua_pop(state, 1);
    for (int at = 1; at <= length;)
    {
        lua_rawgeti(state, entries, at);
        const int table = lua_gettop(state);
        lua_rawgeti(state, entries, at + 2);
        const int count = static_cast<int>(lua_tointeger(state, -1));
        lua_pop(state, 1);
        const int first = at + 3;
        // The keys it had.
        lua_createtable(state, 0, count);
        const int keys = lua_gettop(state);
        for (int entry = 0; entry < count; ++entry)
        {
            lua_rawgeti(state, entries, first + 2 * entry);
            lua_pushboolean(state, 1);
            lua_rawset(state, keys);
        }
        lua_pushnil(state);
        while (lua_next(state, table) != 0)
        {
            lua_pop(state, 1);
            lua_pushvalue(state, -1);
            lua_rawget(state, keys);
            const bool had = !lua_isnil(state, -1);
            lua_pop(state, 1);
            if (!had)
            {
                // Clearing a field met in a traversal is allowed.
                lua_pushvalue(state, -1);
                lua_pushnil(state);
                lua_rawset(state, table);
            }
        }
        for (int entry = 0; entry < count; ++entry)
        {
            lua_rawgeti(state, entries, first + 2 * entry);
            lua_rawgeti(state, entries, first + 2 * entry + 1);
            lua_rawset(state, table);
        }
        lua_rawgeti(state, entries, at + 1);
        if (!lua_istable(state, -1))
        {
            lua_pop(state, 1);
            lua_pushnil(state);
        }
        lua_setmetatable(state, table);
        lua_settop(state, table - 1);
        at = first + 2 * count;
    }
    return 0;
}

// Protected on the script's thread: the value of its own global "self" lets
// go of the object (argument 1) when it holds that object, and the global
// goes.
int LetGoOfSelfValue(lua_State* thread)
{
    const void* object = lua_touserdata(thread, 1);
    lua_pushliteral(thread, "self");
    lua_rawget(thread, LUA_GLOBALSINDEX);
    const Core::ScriptUserdata* block = Core::ToScriptUserdata(thread, -1);
    if (!block || block->counted != object)
        return 0;
    lua_pushcfunction(thread, &Core::CollectScriptUserdata);
    lua_insert(thread, -2);
    lua_call(thread, 1, 0);
    lua_pushliteral(thread, "self");
    lua_pushnil(thread);
    lua_rawset(thread, LUA_GLOBALSINDEX);
    return 0;
}

enum class HookArgument
{
    None,
    Number,
    Object
};

struct HookRequest
{
    const char* name;
    HookArgument argument;
    double number;
    Core::Object* object;
    // Set for "GetPositionAndDirection": the two results are read into them.
    Math::Point2D* position;
    Math::Vector2D* direction;
    bool called;
};

// Protected on the script's thread: the hook and, when asked, its results.
int RunHook(lua_State* thread)
{
    auto* request = static_cast<HookRequest*>(lua_touserdata(thread, 1));
    lua_getfield(thread, LUA_GLOBALSINDEX, request->name);
    if (!lua_isfunction(thread, -1))
        return 0;
    int arguments = 0;
    if (request->argument == HookArgument::Number)
    {
        lua_pushnumber(thread, request->number);
        arguments = 1;
    }
    else if (request->argument == HookArgument::Object)
    {
        if (request->object)
            request->object->PushToLua(thread);
        else
            lua_pushnil(thread);
        arguments = 1;
    }
    const bool readsPose = request->position != nullptr;
    lua_call(thread, arguments, readsPose ? 2 : 0);
    if (readsPose)
    {
        const int top = lua_gettop(thread);
        const Math::Point2D position = Script::LuaGetPoint(thread, top - 1);
        const Math::Vector2D direction = Script::LuaGetVector(thread, top);
        *request->position = position;
        *request->direction = direction;
    }
    request->called = true;
    return 0;
}

bool Call(LuaScript* script, HookRequest& request)
{
    lua_State* thread = IsRunning(script) ? CallableThread(script) : nullptr;
    if (!thread || nesting >= kMaxScriptNesting)
        return false;
    const int top = lua_gettop(thread);
    ++nesting;
    const int status = lua_cpcall(thread, &RunHook, &request);
    --nesting;
    lua_settop(thread, top);
    return status == 0 && request.called;
}

// Where a call into another script's thread leaves its results: a table in
// the registry under the request's address, so that nothing is pushed on
// that thread outside its protection.
struct FunctionRequest
{
    lua_State* caller;
    const char* name;
    int wanted;
    int results;
};

// Protected on the script's thread: the function with copies of the
// caller's arguments from index 3 on; its results go into a registry table.
int RunFunction(lua_State* thread)
{
    auto* request = static_cast<FunctionRequest*>(lua_touserdata(thread, 1));
    lua_getfield(thread, LUA_GLOBALSINDEX, request->name);
    if (!lua_isfunction(thread, -1))
        return 0;
    const int arguments = Script::LuaCopyValues(request->caller, thread, 1, 0);
    lua_call(thread, arguments, request->wanted);
    // Room for unpacking the results later without growing the stack.
    luaL_checkstack(thread, request->wanted + 4, "script results");
    lua_createtable(thread, request->wanted, 0);
    for (int i = request->wanted; i >= 1; --i)
    {
        lua_insert(thread, -2);
        lua_rawseti(thread, -2, i);
    }
    lua_pushlightuserdata(thread, request);
    lua_insert(thread, -2);
    lua_rawset(thread, LUA_REGISTRYINDEX);
    request->results = request->wanted;
    return 0;
}

int CallInOwnThread(lua_State* state, const char* name, int wanted)
{
    const int arguments = Script::LuaCopyValues(state, state, 1, 0);
    lua_getfield(state, LUA_GLOBALSINDEX, name);
    if (!lua_isfunction(state, -1))
    {
        lua_pop(state, arguments + 1);
        return 0;
    }
    lua_insert(state, -(arguments + 1));
    ++nesting;
    const int status = lua_pcall(state, arguments, wanted, 0);
    --nesting;
    if (status != 0)
    {
        lua_pop(state, 1);
        return 0;
    }
    return wanted;
}

int CallInOtherThread(lua_State* caller, lua_State* thread, const char* name, int wanted)
{
    FunctionRequest request{caller, name, wanted, -1};
    const int top = lua_gettop(thread);
    ++nesting;
    const int status = lua_cpcall(thread, &RunFunction, &request);
    --nesting;
    lua_settop(thread, top);
    if (status != 0 || request.results < 0)
        return 0;
    // The results, back out of the registry onto the thread (the room was
    // made under protection), then copied to the caller.
    lua_pushlightuserdata(thread, &request);
    lua_rawget(thread, LUA_REGISTRYINDEX);
    for (int i = 1; i <= wanted; ++i)
        lua_rawgeti(thread, top + 1, i);
    lua_pushlightuserdata(thread, &request);
    lua_pushnil(thread);
    lua_rawset(thread, LUA_REGISTRYINDEX);
    const int copied = wanted > 0 ? Script::LuaCopyValues(thread, caller, 0, wanted) : 0;
    lua_settop(thread, top);
    return copied;
}
} // namespace

Core::String GetScriptPath(const Core::String& fileName)
{
    if (!GUI::IsPlainResourceName(fileName))
        return Core::String();
    return Game::GetDirectory() + "\\Resources\\Scripts\\" + fileName;
}

bool CanStart(const Core::String& path)
{
    if (path.empty())
        return false;
    if (FindScript(path.c_str()))
        return true;
    FILE* file = PAL::OpenFile(path.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool IsRunning(const LuaScript* script)
{
    return script && !script->IsNotStarted();
}

void SetGlobal(LuaScript* script, const char* name, Core::Object* object)
{
    lua_State* thread = CallableThread(script);
    if (!thread)
        return;
    GlobalRequest request{name, object};
    const int top = lua_gettop(thread);
    lua_cpcall(thread, &StoreGlobal, &request);
    lua_settop(thread, top);
}

void SetSelf(LuaScript* script, Core::Object* object)
{
    SetGlobal(script, "self", object);
}

void LetGoOfSelf(LuaScript* script, const Core::Object* object)
{
    // A thread whose chunk ran keeps the status it ended with (an error, a
    // yield); one whose chunk never ran takes calls but is not started.
    lua_State* thread = script ? script->GetThread() : nullptr;
    if (!thread || IsRunning(script) || lua_status(thread) != 0 || !object)
        return;
    const int top = lua_gettop(thread);
    lua_cpcall(thread, &LetGoOfSelfValue, const_cast<Core::Object*>(object));
    lua_settop(thread, top);
}

void Release(LuaScript*& script)
{
    if (!script)
        return;
    DestroyScript(script);
    script->Release();
    script = nullptr;
}

int HoldSharedGlobals()
{
    lua_State* state = GetSharedScriptState();
    int hold = LUA_NOREF;
    if (!state)
        return 0;
    const int top = lua_gettop(state);
    if (lua_cpcall(state, &CopySharedTables, &hold) != 0)
        hold = LUA_NOREF;
    lua_settop(state, top);
    return hold > 0 ? hold : 0;
}

void RestoreSharedGlobals(int hold)
{
    lua_State* state = GetSharedScriptState();
    if (!state || hold <= 0)
        return;
    const int top = lua_gettop(state);
    lua_cpcall(state, &PutBackSharedTables, &hold);
    lua_settop(state, top);
    DropSharedGlobals(hold);
}

void DropSharedGlobals(int hold)
{
    if (lua_State* state = GetSharedScriptState(); state && hold > 0)
        luaL_unref(state, LUA_REGISTRYINDEX, hold);
}

void CollectGarbage()
{
    if (lua_State* state = GetSharedScriptState())
        lua_gc(state, LUA_GCCOLLECT, 0);
}

void Start(LuaScript* script, LuaScript* source, const Core::String& path)
{
    // A script's chunk that runs scripts nests like a hook that calls hooks.
    if (!script || nesting >= kMaxScriptNesting)
        return;
    ++nesting;
    if (source)
        script->LoadFrom(source);
    else
        script->LoadFile(path.c_str());
    --nesting;
}

bool CallHook(LuaScript* script, const char* name)
{
    HookRequest request{name, HookArgument::None, 0.0, nullptr, nullptr, nullptr, false};
    return Call(script, request);
}

bool CallHook(LuaScript* script, const char* name, double number)
{
    HookRequest request{name, HookArgument::Number, number, nullptr, nullptr, nullptr, false};
    return Call(script, request);
}

bool CallHookWithObject(LuaScript* script, const char* name, Core::Object* object)
{
    HookRequest request{name, HookArgument::Object, 0.0, object, nullptr, nullptr, false};
    return Call(script, request);
}

bool CallPositionAndDirection(LuaScript* script, float dt, Math::Point2D& position, Math::Vector2D& direction)
{
    Math::Point2D newPosition = position;
    Math::Vector2D newDirection = direction;
    HookRequest request{
        "GetPositionAndDirection", HookArgument::Number, dt, nullptr, &newPosition, &newDirection, false};
    if (!Call(script, request))
        return false;
    position = newPosition;
    direction = newDirection;
    return true;
}

int ObjectFunction(lua_State* caller, LuaScript* script)
{
    if (lua_gettop(caller) < 1)
        return 0;
    const char* name = luaL_checkstring(caller, 1);
    int wanted = lua_isnoneornil(caller, 2) ? 0 : Core::ToInt32(luaL_checknumber(caller, 2));
    wanted = wanted < 0 ? 0 : (wanted > kMaxResults ? kMaxResults : wanted);
    lua_State* thread = IsRunning(script) ? CallableThread(script) : nullptr;
    if (!thread || nesting >= kMaxScriptNesting || !lua_checkstack(caller, wanted + 4))
        return 0;
    return thread == caller ? CallInOwnThread(caller, name, wanted)
                            : CallInOtherThread(caller, thread, name, wanted);
}
} // namespace ScriptCalls
} // namespace Zemira
