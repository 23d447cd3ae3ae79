#include "script/Script_ProtectedPush.h"

namespace Script
{
namespace ProtectedPushLocal
{
namespace
{
// The registry key (its address) under which a protected build leaves its
// value for the caller. A build that runs words which build too has them
// fetch their values before it stores its own.
char builtKey;

struct Job
{
    int (*build)(lua_State*, void*);
    void* data;
};

// Runs protected with the job as the one argument. No C++ exception leaves
// here: one becomes a Lua error once the handler has ended.
int RunJob(lua_State* state)
{
    const auto* job = static_cast<const Job*>(lua_touserdata(state, 1));
    bool failed = false;
    try
    {
        job->build(state, job->data);
    }
    catch (...)
    {
        failed = true;
    }
    if (failed)
        return luaL_error(state, "pushing a result failed");
    if (lua_gettop(state) < 2)
        lua_pushnil(state);
    lua_pushlightuserdata(state, &builtKey);
    lua_insert(state, -2);
    lua_rawset(state, LUA_REGISTRYINDEX);
    return 0;
}
} // namespace
} // namespace ProtectedPushLocal

int PushProtected(lua_State* state, int (*build)(lua_State*, void*), void* data)
{
    using namespace ProtectedPushLocal;
    Job job{build, data};
    const int status = lua_cpcall(state, &RunJob, &job);
    if (status != 0)
        return status;
    // Reading and clearing an existing registry entry allocates nothing.
    lua_pushlightuserdata(state, &builtKey);
    lua_rawget(state, LUA_REGISTRYINDEX);
    lua_pushlightuserdata(state, &builtKey);
    lua_pushnil(state);
    lua_rawset(state, LUA_REGISTRYINDEX);
    return 0;
}
} // namespace Script
