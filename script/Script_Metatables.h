#pragma once

struct lua_State;

namespace Script
{
// Puts one metatable per registered script class into the state's registry,
// under the class's script name: its words (and those of its base classes)
// found through __index, its properties through __index and __newindex, the
// finaliser of Core_ScriptObject.h as __gc, and __metatable set so that
// scripts cannot reach or replace it. May raise a Lua error (memory): call
// it protected.
void RegisterMetatables(lua_State* state);
} // namespace Script
