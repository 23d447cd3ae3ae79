#pragma once

// A list of engine records handed to a script as a table (a layer's static
// shapes, a frame's shapes, the game's collision assets).
//
// The records are taken out of the engine's list first, each with a
// reference to its life (foundation/core/Core_ScriptLifetime.h); only then is
// anything pushed. A record that goes while the table is built (the
// collector's finalisers run inside allocations) is left out, and the
// engine's list is never walked while script code can change it.

#include <vector>

#include "foundation/core/Core_ScriptLifetime.h"

struct lua_State;

namespace Script
{
class RecordList
{
public:
    RecordList() = default;
    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;
    ~RecordList();

    // T has GetScriptLifetime() and PushToLua(state).
    template <class T> void Add(T& record)
    {
        // Room first: once the reference is taken, nothing may throw.
        if (entries.size() == entries.capacity())
            entries.reserve(entries.empty() ? 16 : entries.size() * 2);
        Core::ScriptLife* life = record.GetScriptLifetime().Get();
        life->AddReference();
        entries.push_back({&PushRecord<T>, &record, life});
    }

    // Leaves a new table holding, from key 1 upward, the records still there,
    // each through its own push. Raises a Lua error on failure, after the
    // list is destroyed.
    template <class Fill> static void Push(lua_State* state, Fill fill)
    {
        ReserveStack(state);
        int status = 0;
        {
            RecordList list;
            fill(list);
            status = list.PushTable(state);
        }
        RaiseIfFailed(state, status);
    }

private:
    struct Entry
    {
        void (*push)(lua_State*, void*);
        void* record;
        Core::ScriptLife* life;
    };

    template <class T> static void PushRecord(lua_State* state, void* record)
    {
        static_cast<T*>(record)->PushToLua(state);
    }
    static int Build(lua_State* state, void* data);
    // Both may raise: called while no list exists.
    static void ReserveStack(lua_State* state);
    static void RaiseIfFailed(lua_State* state, int status);
    // The table, built under protection; the status of that call.
    int PushTable(lua_State* state);

    std::vector<Entry> entries;
};
} // namespace Script
