#pragma once

struct lua_State;

namespace Script
{
// The global constructors the engine calls to hand values to scripts:
// "CreatePoint", "CreateVector", "CreateColor", "CreateSize", "CreateMatrix",
// the collision results ("CreateBRECT_C", "CreateCIR_C", "CreateLNS_C",
// "CreateDGEO_C", "CreateTMAP_C", "CreateTMAP_DATA", "CreateTMAP_DATA_BASE")
// and the array fillers "CreateArrayTable" and "CreateArrayTableVar". Each
// constructor returns a new table marked with its "className". Uses no
// library, so it runs in any state.
extern const char* const kScriptPrelude;

// Runs the prelude in the state's globals; returns the status (0 on success,
// the error message left on the stack otherwise).
int RunScriptPrelude(lua_State* state);
} // namespace Script
