#pragma once

#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"
#include "foundation/math/Math_Vector4D.h"

struct lua_State;

namespace Script
{
// Engine values in scripts are tables made by the scripts' own global
// constructors ("CreatePoint", "CreateVector", "CreateColor", ...; see
// Script_Prelude.h): the engine calls the constructor and fills its fields.

// The fields "X" and "Y" of the table at index; any value that is not a
// table gives (0, 0). A field that is not a number raises a Lua error.
Math::Vector2D LuaGetVector(lua_State* state, int index);
Math::Point2D LuaGetPoint(lua_State* state, int index);
// A GUI size: "Width" and "Height" (x and y of the result) of the table at
// index; any value that is not a table gives (0, 0).
Math::Point2D LuaGetSize(lua_State* state, int index);
// "R", "G", "B", "A" of the table at index (counted from the bottom of the
// stack); a value that is not a table gives (0, 0, 0, 1).
Math::Vector4D LuaGetColor(lua_State* state, int index);

// Call the constructor and set the fields; return the table's stack index
// (the new top). A constructor that fails or makes no table raises a Lua error.
int LuaPushVector(lua_State* state, float x, float y);
int LuaPushPoint(lua_State* state, float x, float y);
int LuaPushColor(lua_State* state, float r, float g, float b, float a);
// A size through "CreateSize", with "Width" and "Height".
int LuaPushSize(lua_State* state, float width, float height);
// The table a global constructor of no arguments returns, left on the stack;
// returns its index. Raises like the pushes above.
int LuaPushConstructed(lua_State* state, const char* constructor);

// Copies values from one script thread's stack onto another's (both threads
// of the shared state) and returns how many it copied, which is how many it
// pushed onto to.
// - skipToArguments non-zero: the values from index skipToArguments + 2 to
//   the top (none when from holds at most one value); otherwise, when count
//   is non-zero and below the number of values, the last count values;
//   otherwise values 1 to count (those past the top are skipped).
// - nil, booleans, light userdata, numbers and strings are copied (a string
//   ends at its first zero byte); a table whose "className" is "Point2D",
//   "Vector2D" or "Color" is made again in to through that thread's
//   constructor; an engine userdata that holds an object is passed on as it
//   is. Anything else is skipped and not counted, and so is a marked table
//   whose fields are not numbers or whose constructor fails in to.
// Neither thread need be the running one: nothing here runs script code on
// from (fields are read raw) or raises an error on to (its constructor runs
// protected).
int LuaCopyValues(lua_State* from, lua_State* to, int skipToArguments, int count);

// Property accessors (called with the field's address; the stored value is
// at stack index 3, where a new-index call object, key, value has it).
int LuaPushFloat(lua_State* state, void* field);
int LuaStoreFloat(lua_State* state, void* field);
int LuaPushBool(lua_State* state, void* field);
int LuaStoreBool(lua_State* state, void* field);
int LuaPushInteger(lua_State* state, void* field);
int LuaStoreInteger(lua_State* state, void* field);
} // namespace Script
