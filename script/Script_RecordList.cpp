/*
 * Turns records gathered beforehand into a Lua table, holding a reference to each one's life until
 * the list is destroyed. Push checks the stack, fills the list and builds under protection, then
 * raises any error.
 */
#include "script/Script_RecordList.h"

#include <lua.hpp>

#include "script/Script_ProtectedPush.h"

namespace Script
{
RecordList::~RecordList()
{
    for (const Entry& entry : entries)
        entry.life->Release();
}

int RecordList::Build(lua_State* state, void* data)
{
    const auto& entries = static_cast<const RecordList*>(data)->entries;
    lua_createtable(state, static_cast<int>(entries.size()), 0);
    int key = 0;
    for (const Entry& entry : entries)
    {
        // Looked at just before the push, which reads the record before it
        // allocates anything.
        if (!entry.life->IsAlive())
            continue;
        entry.push(state, entry.record);
        // The key advances only here, so live A, dead B, live C get keys 1 and 2.
        lua_rawseti(state, -2, ++key);
    }
    return 1;
}

void RecordList::ReserveStack(lua_State* state)
{
    luaL_checkstack(state, 4, "record list");
}

void RecordList::RaiseIfFailed(lua_State* state, int status)
{
    if (status != 0)
        lua_error(state);
}

int RecordList::PushTable(lua_State* state)
{
    return PushProtected(state, &Build, this);
}
} // namespace Script
