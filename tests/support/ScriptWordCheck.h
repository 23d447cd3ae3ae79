#pragma once

// Calls every word and property of a script class (and of its bases) on one
// live object, with no arguments and with arguments of every wrong kind:
// numbers out of every range, NaN, strings, tables, booleans, malformed point
// tables and engine objects of other classes (the globals "Object",
// "RigidBody", "LineSegment2D", "ZemRect", "Contact", "GameObject", "Layer"
// and "Camera", where a test has set them). Each call either does its work
// or raises a Lua error, which is caught: a crash or a sanitizer report is
// the failure this looks for.

#include <gtest/gtest.h>

struct lua_State;

namespace Script
{
struct ScriptClass;
}

namespace Test
{
// The object is on top of the stack (it is popped).
::testing::AssertionResult CallEveryWord(lua_State* state, const Script::ScriptClass& scriptClass);
} // namespace Test
