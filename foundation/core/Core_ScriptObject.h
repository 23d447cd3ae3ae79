#pragma once

// How engine values reach Lua scripts.
//
// Every engine value a script holds is a Lua full userdata that starts with a
// ScriptUserdata block and carries the metatable registered in the Lua
// registry under its script class name ("RigidBody", "DynamicObject", ...).
// There are three kinds, chosen by the class's push-to-script operation:
//
// - counted: a Core::Object. The userdata holds one reference, released by the
//   metatable's finaliser (__gc), so an object the engine lets go of while a
//   script still holds it stays alive until the script drops it.
// - record: a plain engine record (collision data, a shape inside one, the
//   mass properties inside a body) pushed by address. The engine owns it and
//   a script never frees it. A record the engine may free while scripts run
//   is pushed with its life (Core_ScriptLifetime.h): the userdata holds a
//   reference to it, and once the record is gone the userdata holds nothing.
// - value: a copy owned by the script, living inside the userdata itself
//   (a rectangle or shape a script word returns). The finaliser destroys it.
//   A value that names a record (a tile map's cell) carries that record's
//   life too, and holds nothing once the record is gone.
//
// The class a value was pushed as is written here by C++ only, so a script
// cannot make one class's words run on another class's object.
//
// These pushes only need the metatables. The script bridge (script/) makes
// them, one per registered script class, with the finaliser below; a name
// without a metatable falls back to the "Object" one, and with no bridge at
// all the push leaves nil. Each push leaves exactly one value on the stack.
//
// The Lua library is the C build: a Lua error is a longjmp. These functions
// may raise only a memory error, and do so before they take a reference or
// build a value, so nothing leaks.

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "foundation/core/Core_ScriptLifetime.h"

struct lua_State;

namespace Core
{
class Object;

struct ScriptUserdata
{
    uint32_t marker;             // kScriptUserdataMarker: one of ours
    const char* className;       // the script class pushed as (a static string)
    void* address;               // the object or record; null when it holds nothing
    Object* counted;             // the reference held (counted kind), else null
    void (*destroyValue)(void*); // the value kind: destroys the value inside
    ScriptLife* life;            // the life of the record it names (a reference held), or null
};

// True when the value names a record that is gone: nothing of it may be used.
inline bool HoldsGoneRecord(const ScriptUserdata& block)
{
    return block.life && !block.life->IsAlive();
}
constexpr uint32_t kScriptUserdataMarker = 0x5A4D5344;

// A counted object (or nothing, when object is null: the userdata then holds no object).
void PushCountedToScript(lua_State* state, Object* object, const char* className);
// An engine-owned record, by address, with its life when the engine may free
// it while scripts hold it. The reference to the life is taken before
// anything is allocated, so the record may go while the push runs (the
// collector's finalisers run inside allocations): the value then holds a
// record that is gone. Nothing of the record is read.
void PushRecordToScript(lua_State* state, void* record, const char* className, ScriptLife* life = nullptr);
void PushRecordToScript(lua_State* state, void* record, const char* className, ScriptLifetime& lifetime);

// Pushes a userdata with room for a value of the given size after the block,
// and returns that room (null when no metatable exists: nil was pushed). The
// caller constructs the value there and then calls AdoptScriptValue. A life
// given is that of the record the value names (its reference taken first).
void* PushScriptValueRoom(lua_State* state, size_t size, size_t alignment, const char* className,
                          ScriptLife* life = nullptr);
void AdoptScriptValue(lua_State* state, void* room, void (*destroyValue)(void*));

// A copy of value, owned by the script. The copy is made after the userdata
// is allocated, and an allocation may run finalisers that free engine
// records: pass a value of the caller's own, never a reference into one.
template <class T>
void PushValueToScript(lua_State* state, const T& value, const char* className, ScriptLife* life = nullptr)
{
    void* room = PushScriptValueRoom(state, sizeof(T), alignof(T), className, life);
    if (!room)
        return;
    new (room) T(value);
    AdoptScriptValue(state, room, [](void* p) { static_cast<T*>(p)->T::~T(); });
}

// Our block when the value at the index is one of our userdata, else null.
ScriptUserdata* ToScriptUserdata(lua_State* state, int index);

// The finaliser of every script class metatable: releases the reference or
// destroys the value, and lets go of the life, once.
int CollectScriptUserdata(lua_State* state);
} // namespace Core
