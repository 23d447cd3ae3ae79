#pragma once

struct lua_State;

namespace Script
{
// The Lua libraries a shared state gets.
enum Libraries : unsigned
{
    kBaseLibrary = 1,
    kTableLibrary = 2,
    kStringLibrary = 4,
    kMathLibrary = 8,
    kDefaultLibraries = kBaseLibrary | kTableLibrary | kStringLibrary | kMathLibrary
};

// The host's side of the bridge. A program (or a test) that runs scripts
// makes the one shared state after every class table is registered (the
// engine-wide registration at start-up), and closes it after its last script.
//
// Only the libraries asked for are opened; never io, os, package or debug, so
// a script reaches no file, process or memory outside its objects. The base
// library comes without dofile, loadfile and load, and its loadstring takes
// source text only (precompiled chunks are refused).

// A new state made ready (see PrepareSharedState) and made the shared one;
// null on failure.
lua_State* CreateSharedState(unsigned libraries = kDefaultLibraries);
// Readies a state the host made itself (with its own allocator, say): the
// libraries, the metatables of every registered class and the prelude's
// constructors. False (with nothing shared) on failure.
bool PrepareSharedState(lua_State* state, unsigned libraries = kDefaultLibraries);
// Destroys the scripts still in the list, closes the shared state (which
// releases every object the scripts held) and forgets it.
void CloseSharedState();
} // namespace Script
