// Fuzz target: arbitrary bytes loaded as a script file through the bridge
// (LuaScript::LoadFile), with a live object of every script class in the
// shared globals, then its "Update" hook called and a second script started
// from the cached chunk. Every thread runs under an instruction budget and
// the state under a memory cap, so an input can neither hang nor exhaust
// memory; beyond the sanitizers nothing may crash or leak.
//
// The state opens the base, table and math libraries only: the string
// library's pattern matching can run for minutes inside one C call, out of
// reach of the instruction hook, and it is not what this target tests.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <lua.hpp>
#include <string>
#include <unistd.h>

#include "collision/Collision_EngineState.h"
#include "foundation/pal/PAL_FakeBackend.h"
#include "foundation/pal/PAL_MessageBox.h"
#include "physics/Physics_PhysicsEngine.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Script_State.h"
#include "tests/script/ScriptSamples.h"

namespace
{
constexpr int kHookInterval = 1000;      // instructions between budget checks
constexpr int kBudgetChecks = 200;       // so about 200,000 instructions per input
constexpr size_t kMemoryCap = 64u << 20; // bytes the state may hold

int checks = 0;
size_t used = 0;

void Budget(lua_State* state, lua_Debug*)
{
    if (++checks > kBudgetChecks)
        luaL_error(state, "instruction budget spent");
}

void* Allocate(void*, void* block, size_t oldSize, size_t newSize)
{
    if (newSize == 0)
    {
        std::free(block);
        used -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && used + (newSize - oldSize) > kMemoryCap)
        return nullptr;
    void* moved = std::realloc(block, newSize);
    if (moved)
        used = used - oldSize + newSize;
    return moved;
}

void Watch(lua_State* thread)
{
    lua_sethook(thread, &Budget, LUA_MASKCOUNT, kHookInterval);
}

void CallUpdate(LuaScript* script)
{
    if (script->IsNotStarted())
        return;
    lua_State* thread = script->GetThread();
    lua_getfield(thread, LUA_GLOBALSINDEX, "Update");
    lua_pushnumber(thread, 1.0 / 60.0);
    lua_pcall(thread, 1, 0, 0);
    lua_settop(thread, 0);
}

// The process's fake platform (boxes go to it, which keeps them: no output
// per input) and the script file's path; the classes and tables are
// registered by the shared fuzz initializer.
PAL::FakeBackend& Backend()
{
    static PAL::FakeBackendScope scope;
    static const bool boxes = (PAL::SetMessageBoxMode(PAL::MessageBoxMode::Box), true);
    (void)boxes;
    return *scope;
}

const std::string& ScriptPath()
{
    static const std::string path = "/tmp/fuzz_script_" + std::to_string(getpid()) + ".lua";
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 16)
        return 0;
    PAL::FakeBackend& backend = Backend();
    const std::string& path = ScriptPath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    lua_State* state = lua_newstate(&Allocate, nullptr);
    if (!state)
        return 0;
    if (!Script::PrepareSharedState(state,
                                    Script::kBaseLibrary | Script::kTableLibrary | Script::kMathLibrary))
    {
        lua_close(state);
        return 0;
    }
    {
        ScriptSamples samples;
        samples.SetGlobals(state);
        checks = 0;
        Watch(state);
        LuaScript* first = CreateScript();
        if (first)
        {
            Watch(first->GetThread());
            first->LoadFile(path.c_str());
            checks = 0;
            CallUpdate(first);
        }
        LuaScript* second = CreateScript();
        if (second)
        {
            checks = 0;
            Watch(second->GetThread());
            second->LoadFrom(FindScript(path.c_str()));
            checks = 0;
            CallUpdate(second);
        }
        checks = 0;
        Script::CloseSharedState();
    }
    backend.boxes.clear();
    backend.events.clear();
    Collision2D::EngineState::SetMaximumInterpolationValue(20);
    Physics2D::PhysicsEngine::SetScale(1.0f);
    Physics2D::PhysicsEngine::SetMaximumSimulationStep(0.02f);
    return 0;
}
