#pragma once

// Forward declarations for the two script operations every collision data
// class carries (get script engine, push to script). The script bridge binds
// them; until it does, a push leaves the script stack as it is.
struct lua_State;
class LuaScript;
