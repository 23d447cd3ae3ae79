#pragma once

// How the framework's scripted holders (game objects, levels, the game and
// particle emitters) reach their scripts: the script file's path, starting a
// script, the global "self", the hooks and the "ObjectFunction" word.
//
// A hook is a global function of a script's thread. It runs in protected
// mode on that thread, so nothing a script does (an error, a metatable on
// its globals, a wrong result) escapes into the engine; a missing function or
// a failed call is ignored, and the thread's stack is left as it was found.
// Scripts that call one another (a hook whose words run another object's
// hook, "ObjectFunction" into another script, a chunk that starts another
// script) nest at most kMaxScriptNesting deep; a deeper call is refused like
// a failed one (a script is then not started), so scripts calling each other
// in a circle cannot exhaust the C stack.

#include "foundation/core/Core_String.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"

class LuaScript;
struct lua_State;

namespace Core
{
class Object;
}

namespace Zemira
{
namespace ScriptCalls
{
constexpr int kMaxScriptNesting = 64;

// <game directory>\Resources\Scripts\<file name>; empty when the name is empty
// or not a plain file name (it would reach outside the scripts folder).
Core::String GetScriptPath(const Core::String& fileName);
// Whether a script of that path can start: compiled already, or its file
// opens.
bool CanStart(const Core::String& path);

// The script exists and its chunk ran to its end, so its thread takes calls.
bool IsRunning(const LuaScript* script);

// Makes the object the script's global "self".
void SetSelf(LuaScript* script, Core::Object* object);
// A script whose chunk never ran (its file does not compile) takes no calls,
// and its global "self" would hold the object until the scripts' collector
// ran: nothing else can hold that value, so it lets go of the object now, as
// the collector would (it names nothing any more), and the global goes. A
// script whose chunk ran (and failed or yielded), or one that runs, is left
// as it is: its chunk may have handed "self" on.
void LetGoOfSelf(LuaScript* script, const Core::Object* object);
// Makes the object the script's global of that name (nil for null).
void SetGlobal(LuaScript* script, const char* name, Core::Object* object);

// A holder's own script: the script list lets go of it and so does the
// holder, which then has none.
void Release(LuaScript*& script);

// A full collection of the shared state: every object that no script holds
// any more is let go of now (nothing without a shared state).
void CollectGarbage();

// A copy of the shared globals and of every table they reach (through keys,
// values and metatables, each table once), taken before a save game's read
// runs scripts: a refused read puts them back as they were, so that what its
// scripts stored there (a copy of its own in the place of an object of the
// running game, an entry of a shared table) does not outlast it. It costs a
// walk over every entry of those tables. HoldSharedGlobals gives a hold (0
// without a shared state or memory); RestoreSharedGlobals gives each of
// those tables its entries and metatable back (entries added since go) and
// lets go of the hold, as DropSharedGlobals does.
int HoldSharedGlobals();
void RestoreSharedGlobals(int hold);
void DropSharedGlobals(int hold);

// Starts the script from the source's compiled chunk, or from the file when
// there is no source.
void Start(LuaScript* script, LuaScript* source, const Core::String& path);

// The hook of that name with no arguments, a number, or an object (pushed
// through its own push; nil for null). False when the script cannot take a
// call, the function is missing or the call failed.
bool CallHook(LuaScript* script, const char* name);
bool CallHook(LuaScript* script, const char* name, double number);
bool CallHookWithObject(LuaScript* script, const char* name, Core::Object* object);

// The emitter's hook "GetPositionAndDirection" (dt): on success the first
// result read as a point, the second as a vector; on failure both stay.
bool CallPositionAndDirection(LuaScript* script, float dt, Math::Point2D& position,
                              Math::Vector2D& direction);

// The word "ObjectFunction" called on a holder of the script: argument 1 the
// name of a global function of the script, argument 2 the number of results
// wanted (default 0), arguments 3 on handed to it. Returns the number of
// results it left on the caller's stack (0 when the holder has no running
// script or the call failed).
int ObjectFunction(lua_State* caller, LuaScript* script);
} // namespace ScriptCalls
} // namespace Zemira
