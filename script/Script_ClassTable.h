#pragma once

// Script class tables: how an engine class publishes its script words.
//
// Layout of the bridge
// - The userdata every engine value lives in, and the pushes that make it,
//   are in foundation (foundation/core/Core_ScriptObject.h), so any class of
//   any subsystem pushes itself without knowing the bridge: a Core::Object
//   overrides PushToLua with PushToScriptAs(state, "ItsScriptName") and is
//   held by a counted reference; a plain record pushes its address with
//   Core::PushRecordToScript (with its lifetime when the engine frees it
//   while scripts run, foundation/core/Core_ScriptLifetime.h); a copy for
//   the script goes inside the userdata with Core::PushValueToScript.
// - A class's words are a ScriptClass: its script name, the class whose
//   words it also answers, how to find the object in a userdata, a method
//   table and a property table. RegisterScriptClass adds it to the
//   process-wide list; that is the one call a subsystem makes.
// - The tables of the subsystems below script/ (math, input, collision,
//   physics, and later network and gui) are written here in script/
//   (Script_<Subsystem>Tables.cpp, added to Script::RegisterScriptTables).
//   The framework's tables live in framework/ and are registered by the
//   framework's own registration function. Both run at start-up, before any
//   interpreter state is made.
// - A host makes the shared state (Script_State.h); RegisterMetatables puts
//   one metatable per registered class into that state's registry, so every
//   class must be registered before the state exists.
//
// Calling a word
// obj:Word(a, b) looks Word up in the metatable's words (the class's own,
// then its base's), checks that obj holds an object of the table's class,
// and runs the bound operation with a at stack index 1. The userdata stays on
// the caller's stack while the word runs, so the object cannot be collected
// under it. Properties go through __index and __newindex (the new value at
// index 3).
//
// Records the engine frees (foundation/core/Core_ScriptLifetime.h): a word or
// property used on a value whose record is gone raises "Word: the collision
// object no longer exists" and runs nothing. While a word runs, script code
// may free its record after all: a script-defined constructor called by a
// push ("CreatePoint", "CreateLNS_C", ...), a metamethod of a table argument
// read with lua_getfield, or a finaliser of the collector, which runs inside
// any Lua allocation (a finaliser releases objects, and a game object that
// goes removes its collision object). Hence:
// - a word copies what it hands out of its record before its first push
//   that allocates or calls script code, and never walks an engine list
//   while it pushes (Script_ProtectedPush.h);
// - a word whose arguments may run script code (tables read by field,
//   numbers read as strings) takes RunningWordLife() first, reads them, and
//   checks that life again (RaiseIfGone, Script_Arguments.h) before it
//   touches its record.
//
// Lua errors and C++ frames: Lua is the C build, so a Lua error is a longjmp
// that skips C++ destructors. Words therefore read and check their arguments
// first (luaL_check* may raise), keep only trivially destructible locals
// (numbers, pointers, math values) while anything that can raise runs
// (pushes, calls of script functions, field stores), and push their results
// last. No C++ exception crosses a Lua frame: the dispatcher catches every
// exception a word lets out and turns it into a Lua error after the handler
// has ended.

#include <cstddef>
#include <cstring>

#include "foundation/core/Core_ScriptObject.h"

struct lua_State;

namespace Script
{
// A bound operation: runs on self (the object the userdata holds) with the
// script's arguments from stack index 1, and returns how many results it left.
using ScriptWord = int (*)(lua_State* state, void* self);

// One word of a method table; a table ends with an entry without a name.
struct ScriptMethodEntry
{
    const char* name;
    ScriptWord word;
};

// Property accessors work on the field's address: push leaves the value and
// returns 1; store takes the value from stack index 3 and returns 0. The
// object itself is at stack index 1. The field function may give null for a
// field that no longer exists: reading gives nil, writing is a Lua error.
using PropertyAccessor = int (*)(lua_State* state, void* field);
using PropertyField = void* (*)(void* self);

// One property of a property table; a table ends with an entry without a name.
struct ScriptPropertyEntry
{
    const char* name;
    PropertyAccessor store;
    PropertyAccessor push;
    PropertyField field;
};

// The object of the class a userdata holds, or null when it holds another
// class's object or nothing.
using ScriptResolve = void* (*)(const Core::ScriptUserdata& block, const char* className);

struct ScriptClass
{
    const char* name;                      // script class name, the metatable's registry key
    const char* baseName;                  // a class whose words this one answers too; may be null
    ScriptResolve resolve;                 // ResolveCounted<T> or ResolveRecord<T>
    const ScriptMethodEntry* methods;      // may be null
    const ScriptPropertyEntry* properties; // may be null
};

// Counted classes (Core::Object): any object of T or of a class derived from it.
template <class T> void* ResolveCounted(const Core::ScriptUserdata& block, const char*)
{
    return block.counted ? dynamic_cast<T*>(block.counted) : nullptr;
}

// Plain records and values: only what was pushed under this very class name,
// and only while the record it names exists.
template <class T> void* ResolveRecord(const Core::ScriptUserdata& block, const char* className)
{
    return block.address && !Core::HoldsGoneRecord(block) && std::strcmp(block.className, className) == 0
               ? static_cast<T*>(block.address)
               : nullptr;
}

// Adds a class to the process-wide list. The first registration of a name
// stays; registering it again does nothing.
void RegisterScriptClass(const ScriptClass& scriptClass);
// Null for a name nobody registered.
const ScriptClass* FindScriptClass(const char* name);
size_t GetScriptClassCount();
// In registration order.
const ScriptClass& GetScriptClass(size_t index);

// Words written against the class's own type: {"Name", &Bound<T, &Word>}.
template <class T, int (*F)(lua_State*, T&)> int Bound(lua_State* state, void* self)
{
    return F(state, *static_cast<T*>(self));
}

// The shared word that does nothing and returns no value.
int ScriptReturnZero(lua_State* state, void* self);

// The life of the record (or of the record a value names) that the running
// word was called on; null for counted objects and plain values. It is the
// running word's only at its start: a word that needs it takes it before
// anything can run script code (a nested word changes it).
Core::ScriptLife* RunningWordLife();
} // namespace Script
