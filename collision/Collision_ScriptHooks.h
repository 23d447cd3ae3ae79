#pragma once

// Every collision data class carries the two script operations of the
// engine's classes (get script engine, push to script). The script bridge
// binds the pushes; until it does, a push leaves the script stack as it is.
struct lua_State;
