#pragma once

// How scripts find out that an engine record they hold is gone.
//
// Engine records (the collision engine, its layers, the objects they hold, a
// tile map's cells and tiles, the collision assets) are owned and freed by
// the engine alone, whenever it sees fit: a layer removes an object, a level
// switch clears the collision world, a game object that goes takes its
// collision object with it. A script may hold a value naming such a record
// for as long as it likes, so the bridge never trusts the address alone.
//
// The one design, for every record a script can name: invalidation. A record
// carries a ScriptLifetime member. The first push into a script makes the
// record's ScriptLife, a small counted block; every script value naming the
// record (the record itself, a shape inside it, a cell or tile of a map)
// holds a reference to that block. The record's destructor ends the life, so
// at that moment every such value, wherever the scripts keep it, names a
// record that is gone. The bridge looks at the life before every word and
// property it runs on a value and before it takes a value as an argument: a
// dead one raises a Lua error ("GetBoundingRectangle: the collision object no
// longer exists") and its address is never followed again.
//
// What remains the words' part (script/Script_ClassTable.h): script code can
// run in the middle of a word (a script's constructor, a metamethod of an
// argument, a finaliser of the collector), and may free the very record the
// word works on. Words therefore copy what they hand out before they push
// anything, and a word whose arguments can run script code looks at the life
// again before it touches its record.

#include "foundation/core/Core_ScriptLife.h"

namespace Core
{
class ScriptLifetime
{
public:
    // what names the record in errors ("collision object", a static string).
    explicit ScriptLifetime(const char* what) : what(what) {}
    // A copy is another record, with a life of its own (made when a script
    // first sees it); assigning leaves a record's life as it is.
    ScriptLifetime(const ScriptLifetime& other) : what(other.what) {}
    ScriptLifetime& operator=(const ScriptLifetime&) { return *this; }
    // Ends the life: every script value naming the record holds nothing.
    ~ScriptLifetime();

    // The record's life, made on first use (a C++ allocation, which runs no
    // script code); it stays the same until the record goes.
    ScriptLife* Get();

private:
    ScriptLife* life = nullptr;
    const char* what;
};
} // namespace Core
