#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_String.h"

struct lua_State;

// One Lua script attached to an engine object: its own thread of the shared
// interpreter state and its own globals table, whose missing entries come
// from the shared globals (libraries, constructors). Scripts of one file
// share its compiled chunk: a later script of the same path loads the first
// one's bytes instead of parsing the file again.
//
// The host makes the shared state before the first script (Script_State.h).
// The hooks ("Constructor", "Update", ...) are called by their owners on the
// thread, after testing IsNotStarted.
class LuaScript : public Core::Object
{
public:
    // Values of the started field: 1 only once the chunk ran to its end, so a
    // script whose file did not compile, whose chunk raised an error or
    // yielded is never called again (its thread cannot take a call).
    static constexpr int32_t kNotStarted = 0;
    static constexpr int32_t kStarted = 1;
    static constexpr int32_t kUnusable = 2;

    LuaScript() = default;
    ~LuaScript() override;

    // No path: 0, and the script stays not started. Otherwise compiles the
    // file and runs its chunk once; returns the load or run status (0 on
    // success; LUA_YIELD when the chunk yielded). A chunk that raises an
    // error while it runs is reported on the error stream only: the game
    // goes on, without this script.
    int32_t LoadFile(const char* path);
    // Compiles the file into this script's chunk, leaving the compiled
    // function on the thread. A file that cannot be read, does not compile or
    // holds a precompiled chunk is reported ("Script Error" box, then a quit
    // request) and gives false.
    bool Compile(const char* path);
    // Loads the other script's chunk into this thread ("loaded_chunk"), takes
    // a copy of its bytes and runs it once; returns the status. A missing
    // other, or one without a chunk, gives 0 and leaves the script not started.
    int32_t LoadFrom(const LuaScript* other);

    bool IsNotStarted() const { return started != kStarted; }
    int32_t GetStarted() const { return started; }
    lua_State* GetThread() const { return thread; }
    const Core::String& GetPath() const { return path; }
    // The compiled chunk (a lua_dump of the file's function).
    const std::vector<uint8_t>& GetChunk() const { return chunk; }
    uint32_t GetChunkSize() const { return static_cast<uint32_t>(chunk.size()); }

    // The script whose thread this is; null for any other thread.
    static LuaScript* FromThread(lua_State* thread);

private:
    friend LuaScript* CreateScript();
    friend void DestroyScript(LuaScript* script);

    // Makes the thread and its globals on the shared state; false on failure.
    bool AttachThread(lua_State* shared);
    // Drops the registry's hold on the thread; the thread is collected once
    // nothing else uses it.
    void ReleaseThread();
    bool CanRun() const;
    // Resumes the thread once on the function it holds.
    int32_t Run();
    // Shows the thread's error message as a script error and asks to quit:
    // for a script that cannot be loaded at all.
    void ReportError(int32_t status);
    // Writes the error a running chunk raised to the error stream.
    void ReportRunError(int32_t status);

    lua_State* thread = nullptr;
    int32_t started = kNotStarted;
    std::vector<uint8_t> chunk;
    Core::String path;
};

// The shared state the host made (null: none; scripts cannot be made).
void SetSharedScriptState(lua_State* state);
lua_State* GetSharedScriptState();

// A new script on the shared state, appended to the script list (which holds
// a reference); null without a shared state.
LuaScript* CreateScript();
// The first script of the list whose path equals path exactly.
LuaScript* FindScript(const char* path);
// A script of the list leaves it and lets its thread go; a script that is not
// in the list is left alone. Never destroy a script from inside one of its
// own hooks: its thread is running.
void DestroyScript(LuaScript* script);
// The scripts in the list, oldest first.
const std::vector<LuaScript*>& GetScripts();
