#pragma once

struct lua_State;

namespace Script
{
// Points the math library's "random" and "randomseed" at the engine's one
// random generator (Core::RandomNext), in place of the C library's rand(),
// which nothing restores: a replay puts the engine's generator back as it was
// when recording began, so a script that rolls numbers rolls the same ones on
// playback. The arguments keep Lua 5.1's rules: random() is in [0, 1),
// random(m) in [1, m], random(m, n) in [m, n]; an empty interval and a third
// argument are errors. randomseed(x) seeds the engine's generator with x.
//
// random draws two numbers of the generator per call, whatever its arguments
// (30 bits: random(m) reaches every value for m up to 2^30, where a single
// 15-bit draw would reach one in 30 of a million), and draws them before the
// arguments are checked, as Lua's own does. Scripts that never call it leave
// the engine's sequence as it was.
//
// Expects the math library's table in the globals; does nothing without it.
void UseEngineRandomInMath(lua_State* state);
} // namespace Script
