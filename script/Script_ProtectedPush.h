#pragma once

// Handing a script what a word copied out of the engine.
//
// A push may run script code (a script-defined constructor) and the
// collector's finalisers (inside any Lua allocation), and either may free
// engine records. A word therefore copies what it hands out into values of
// its own before anything is pushed, and builds the script's values from the
// copy. The copy may be a C++ object with a destructor (a list), which a Lua
// error must not skip: the build runs under protection, and its error is
// raised again only once the copy is gone.

#include <lua.hpp>

namespace Script
{
// Runs build(state, data) in a protected call (the call's own closure too, so
// nothing is allocated outside the protection) and leaves the one value it
// left on top (nil when it left none). Returns 0, or the error status with
// the error value left in place of the result.
int PushProtected(lua_State* state, int (*build)(lua_State* state, void* data), void* data);

namespace Internal
{
template <class Copy> struct CopyJob
{
    const Copy* copy;
    void (*build)(lua_State*, const Copy&);
};

template <class Copy> int BuildCopy(lua_State* state, void* data)
{
    const auto* job = static_cast<const CopyJob<Copy>*>(data);
    job->build(state, *job->copy);
    return 0;
}
} // namespace Internal

// Takes the copy with take() (before any Lua call: the engine is read while
// nothing else can run), then leaves build(state, copy)'s one value on the
// stack. A Lua error raised by the build is raised again after the copy has
// been destroyed.
template <class Copy, class Take>
void PushCopy(lua_State* state, Take take, void (*build)(lua_State*, const Copy&))
{
    luaL_checkstack(state, 4, "pushing a result");
    int status = 0;
    {
        const Copy copy = take();
        Internal::CopyJob<Copy> job{&copy, build};
        status = PushProtected(state, &Internal::BuildCopy<Copy>, &job);
    }
    if (status != 0)
        lua_error(state);
}
} // namespace Script
