#include "script/Lua_ScriptEngine.h"

#include <algorithm>
#include <cstdio>
#include <lua.hpp>
#include <new>
#include <string>

#include "foundation/pal/PAL_FileSystem.h"
#include "foundation/pal/PAL_MessageBox.h"
#include "foundation/pal/PAL_Window.h"

namespace ScriptEngineLocal
{
namespace
{
lua_State* sharedState = nullptr;

// Registry table holding each script's thread under the script's address:
// it keeps the thread alive while the script lives.
const char* const kThreadsKey = "LuaScript.threads";

// Script files above this size are refused instead of read whole.
constexpr long kMaxScriptFileSize = 64L << 20;

std::vector<LuaScript*>& Scripts()
{
    static auto* scripts = new std::vector<LuaScript*>();
    return *scripts;
}

// Leaves the registry's thread table on the stack, made when missing.
void PushThreadTable(lua_State* state)
{
    lua_getfield(state, LUA_REGISTRYINDEX, kThreadsKey);
    if (lua_istable(state, -1))
        return;
    lua_pop(state, 1);
    lua_newtable(state);
    lua_pushvalue(state, -1);
    lua_setfield(state, LUA_REGISTRYINDEX, kThreadsKey);
}

struct AttachRequest
{
    LuaScript* script;
    lua_State* thread;
};

// Runs protected on the shared state. The globals table and its metatable
// are built there and then handed to the new thread, so a memory error is
// raised inside this protection.
int AttachInProtection(lua_State* state)
{
    auto* request = static_cast<AttachRequest*>(lua_touserdata(state, 1));
    PushThreadTable(state);
    lua_pushlightuserdata(state, request->script);
    lua_State* thread = lua_newthread(state);
    if (!lua_checkstack(thread, 100))
        return luaL_error(state, "script thread stack");
    lua_newtable(state); // the script's globals, falling back to the shared ones
    lua_createtable(state, 0, 1);
    lua_pushvalue(state, LUA_GLOBALSINDEX);
    lua_setfield(state, -2, "__index");
    lua_setmetatable(state, -2);
    lua_xmove(state, thread, 1);
    lua_replace(thread, LUA_GLOBALSINDEX);
    lua_rawset(state, -3); // threads[script] = thread
    request->thread = thread;
    return 0;
}

int ReleaseInProtection(lua_State* state)
{
    void* script = lua_touserdata(state, 1);
    PushThreadTable(state);
    lua_pushlightuserdata(state, script);
    lua_pushnil(state);
    lua_rawset(state, -3);
    return 0;
}

int DumpWriter(lua_State*, const void* bytes, size_t size, void* data)
{
    try
    {
        auto* buffer = static_cast<std::vector<uint8_t>*>(data);
        buffer->insert(buffer->end(), static_cast<const uint8_t*>(bytes),
                       static_cast<const uint8_t*>(bytes) + size);
        return 0;
    }
    catch (...)
    {
        return 1;
    }
}

struct ChunkReader
{
    const std::vector<uint8_t>* bytes;
    bool done;
};

const char* ReadWholeChunk(lua_State*, void* data, size_t* size)
{
    auto* reader = static_cast<ChunkReader*>(data);
    if (reader->done || reader->bytes->empty())
    {
        *size = 0;
        return nullptr;
    }
    reader->done = true;
    *size = reader->bytes->size();
    return reinterpret_cast<const char*>(reader->bytes->data());
}

// Reads the whole file; false when it cannot be opened or read.
bool ReadFile(const char* path, std::string& text)
{
    FILE* file = PAL::OpenFile(path, "rb");
    if (!file)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && size <= kMaxScriptFileSize && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok)
    {
        text.resize(static_cast<size_t>(size));
        ok = std::fread(text.data(), 1, text.size(), file) == text.size();
    }
    std::fclose(file);
    return ok;
}

// Pushes the compiled file (a function) or an error message onto the thread
// and returns the load status, as luaL_loadfile does; a first line starting
// with '#' is skipped. A file holding a precompiled chunk (first byte ESC) is
// refused: the library does not check bytecode, and a damaged or crafted
// chunk can corrupt memory.
int LoadSource(lua_State* thread, const char* path)
{
    std::string text;
    if (!ReadFile(path, text))
    {
        lua_pushfstring(thread, "cannot open %s", path);
        return LUA_ERRFILE;
    }
    size_t start = 0; // the comment line's newline stays, so line numbers hold
    size_t first = 0; // the first byte of the chunk proper
    if (!text.empty() && text[0] == '#')
    {
        start = std::min(text.find('\n'), text.size());
        first = start + 1;
    }
    if (first < text.size() && text[first] == LUA_SIGNATURE[0])
    {
        lua_pushfstring(thread, "%s: precompiled chunks are refused", path);
        return LUA_ERRSYNTAX;
    }
    const std::string name = std::string("@") + path;
    return luaL_loadbuffer(thread, text.data() + start, text.size() - start, name.c_str());
}
} // namespace
} // namespace ScriptEngineLocal

LuaScript::~LuaScript() = default;

bool LuaScript::AttachThread(lua_State* shared)
{
    using namespace ScriptEngineLocal;
    AttachRequest request{this, nullptr};
    if (lua_cpcall(shared, &AttachInProtection, &request) != 0)
    {
        lua_pop(shared, 1);
        return false;
    }
    thread = request.thread;
    return true;
}

void LuaScript::ReleaseThread()
{
    using namespace ScriptEngineLocal;
    if (thread && sharedState && lua_cpcall(sharedState, &ReleaseInProtection, this) != 0)
        lua_pop(sharedState, 1);
    thread = nullptr;
}

LuaScript* LuaScript::FromThread(lua_State* thread)
{
    using namespace ScriptEngineLocal;
    for (LuaScript* script : Scripts())
        if (thread && script->thread == thread)
            return script;
    return nullptr;
}

void LuaScript::ReportError(int32_t status)
{
    const char* message = thread ? lua_tostring(thread, -1) : nullptr;
    std::string text = message ? message : "script error " + std::to_string(status);
    PAL::ShowMessageBox("Script Error", text.c_str(), 3, 32);
    PAL::RequestQuit();
}

void LuaScript::ReportRunError(int32_t status)
{
    const char* message = thread ? lua_tostring(thread, -1) : nullptr;
    if (message)
        std::fprintf(stderr, "script error: %s\n", message);
    else
        std::fprintf(stderr, "script error: %s: status %d\n", path.c_str(), static_cast<int>(status));
    std::fflush(stderr);
}

bool LuaScript::Compile(const char* scriptPath)
{
    using namespace ScriptEngineLocal;
    if (!scriptPath || !*scriptPath || !thread)
        return false;
    const int status = LoadSource(thread, scriptPath);
    if (status != 0)
    {
        ReportError(status);
        lua_pop(thread, 1);
        return false;
    }
    std::vector<uint8_t> buffer;
    if (lua_dump(thread, &DumpWriter, &buffer) == 0)
        chunk.swap(buffer);
    else
        chunk.clear();
    return true;
}

bool LuaScript::CanRun() const
{
    // A thread that yielded or died cannot take a new chunk, nor can one
    // that is inside a call (a hook asking to load its own script again):
    // resuming it would throw away the frames of that call.
    lua_Debug active;
    return thread && lua_status(thread) == 0 && lua_getstack(thread, 0, &active) == 0;
}

int32_t LuaScript::LoadFile(const char* scriptPath)
{
    if (!scriptPath || !*scriptPath)
        return 0;
    if (!CanRun())
        return LUA_ERRRUN;
    path = scriptPath;
    if (!Compile(scriptPath))
    {
        started = kUnusable;
        return LUA_ERRSYNTAX;
    }
    return Run();
}

int32_t LuaScript::LoadFrom(const LuaScript* other)
{
    using namespace ScriptEngineLocal;
    if (!other || other->chunk.empty())
        return 0;
    if (!CanRun())
        return LUA_ERRRUN;
    std::vector<uint8_t> bytes = other->chunk;
    ChunkReader reader{&bytes, false};
    const int status = lua_load(thread, &ReadWholeChunk, &reader, "loaded_chunk");
    if (status != 0)
    {
        ReportError(status);
        lua_pop(thread, 1);
        started = kUnusable;
        return status;
    }
    chunk.swap(bytes);
    return Run();
}

int32_t LuaScript::Run()
{
    started = kUnusable;
    const int status = lua_resume(thread, 0);
    if (status == 0)
    {
        // Whatever the chunk returned is dropped: hooks start on an empty stack.
        lua_settop(thread, 0);
        started = kStarted;
    }
    else if (status != LUA_YIELD)
    {
        ReportRunError(status);
        lua_settop(thread, 0);
    }
    return status;
}

void SetSharedScriptState(lua_State* state)
{
    using namespace ScriptEngineLocal;
    sharedState = state;
}

lua_State* GetSharedScriptState()
{
    using namespace ScriptEngineLocal;
    return sharedState;
}

LuaScript* CreateScript()
{
    using namespace ScriptEngineLocal;
    if (!sharedState)
        return nullptr;
    auto* script = new (__FILE__, __LINE__) LuaScript();
    script->AddReference();
    if (!script->AttachThread(sharedState))
    {
        script->Release();
        return nullptr;
    }
    Scripts().push_back(script);
    return script;
}

LuaScript* FindScript(const char* path)
{
    using namespace ScriptEngineLocal;
    if (!path)
        return nullptr;
    for (LuaScript* script : Scripts())
        if (script->GetPath() == path)
            return script;
    return nullptr;
}

void DestroyScript(LuaScript* script)
{
    using namespace ScriptEngineLocal;
    std::vector<LuaScript*>& scripts = Scripts();
    auto found = std::find(scripts.begin(), scripts.end(), script);
    if (found == scripts.end())
        return;
    scripts.erase(found);
    script->ReleaseThread();
    script->Release();
}

const std::vector<LuaScript*>& GetScripts()
{
    using namespace ScriptEngineLocal;
    return Scripts();
}
