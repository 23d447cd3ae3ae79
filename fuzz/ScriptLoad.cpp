// Fuzz target: arbitrary bytes run as scripts through the bridge, twice.
//
// First among the lower subsystems' sample objects: the bytes are loaded as
// a script file (LuaScript::LoadFile) with a live object of every script
// class below the framework in the shared globals, its "Update" hook is
// called and a second script is started from the cached chunk.
//
// Then on a live level of a running game (made at the first input and kept):
// the level's samples of every framework class are the globals, the bytes
// are loaded the same way and, as the scripts folder's "fuzz.lua", become the
// own script of the level's sprite and of the level (so their hooks run);
// then the game runs frames, carrying out what the words asked for. The level
// is restarted after each input, which frees whatever the input made.
//
// Every thread runs under a budget of calls and instructions (scripts made
// while an input runs inherit it from the state) and the state under a
// memory cap, so an input can neither hang nor exhaust memory; beyond the
// sanitizers nothing may crash or leak.
//
// The state opens the base, table and math libraries only: the string
// library's pattern matching can run for minutes inside one C call, out of
// reach of the instruction hook, and it is not what this target tests.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <lua.hpp>
#include <string>
#include <unistd.h>

#include "collision/Collision_EngineState.h"
#include "foundation/pal/PAL_FileSystem.h"
#include "foundation/pal/PAL_MessageBox.h"
#include "foundation/pal/PAL_Window.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/loop/Zemira_LevelFactory.h"
#include "physics/Physics_PhysicsEngine.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Script_State.h"
#include "tests/script/ScriptSamples.h"
#include "tests/support/FrameworkSamples.h"
#include "tests/support/HarnessBackend.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define FUZZ_LEAK_CHECK 1
#endif
#endif

namespace
{
// Every call and every 100 instructions count against one budget per phase:
// instruction counts are kept per thread, and an input can start many short
// scripts (each on a thread of its own) that calls still count.
constexpr int kHookInterval = 100;
constexpr int kBudgetChecks = 20000;
constexpr size_t kMemoryCap = 64u << 20; // bytes the state may hold
constexpr int kFramesPerInput = 2;

int checks = 0;
size_t used = 0;

void Budget(lua_State* state, lua_Debug*)
{
    if (++checks > kBudgetChecks)
        luaL_error(state, "budget spent");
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
    lua_sethook(thread, &Budget, LUA_MASKCOUNT | LUA_MASKCALL, kHookInterval);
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

// The process's platform: SDL windows for the game's OpenGL, everything else
// from the fake backend (boxes go to it, which keeps them: no output per
// input); the classes and tables are registered by the shared fuzz
// initializer.
PAL::FakeBackend& Backend()
{
    static Test::HarnessBackend* backend = []
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto* made = new Test::HarnessBackend();
        PAL::SetBackend(made);
        PAL::SetMessageBoxMode(PAL::MessageBoxMode::Box);
        return made;
    }();
    return *backend;
}

const std::string& ScriptPath()
{
    static const std::string path = "/tmp/fuzz_script_" + std::to_string(getpid()) + ".lua";
    return path;
}

// The same bytes as the scripts folder's "fuzz.lua", for the objects' own scripts.
std::string WriteScriptsFolderCopy(const uint8_t* data, size_t size)
{
    const std::filesystem::path folder =
        std::filesystem::path(PAL::GetExecutableDirectory()) / "Resources" / "Scripts";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    if (FILE* file = std::fopen((folder / "fuzz.lua").c_str(), "wb"))
    {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return "fuzz.lua";
}

// Two levels of the framework's samples.
class SampleLevels : public Zemira::LevelFactory
{
public:
    uint32_t GetLevelCount() override { return 2; }
    Zemira::Level* CreateLevel(uint32_t index) override
    {
        auto* level = new (__FILE__, __LINE__) Zemira::Level();
        level->SetName(index == 0 ? "samples" : "second");
        Test::FrameworkSamples::FillLevel(*level);
        return level;
    }
    bool GetLevelIndex(const Core::String& name, uint32_t* index) override
    {
        if (name != "samples" && name != "second")
            return false;
        *index = name == "samples" ? 0 : 1;
        return true;
    }
};

void RunFrames(Zemira::Game& game, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        game.BeginFrame();
        game.Step();
        game.EndFrame();
    }
}

// The game, made at the first input and kept for the whole run.
Zemira::Game& LiveGame()
{
    static Zemira::Game* game = []
    {
#ifdef FUZZ_LEAK_CHECK
        // Mesa keeps blocks it never frees, made while the window's OpenGL
        // context is built and first used.
        __lsan_disable();
#endif
        Engine::ApplicationSettings settings;
        settings.width = 320;
        settings.height = 240;
        settings.fullScreen = false;
        settings.verticalSync = false;
        auto* made = new (__FILE__, __LINE__) Zemira::Game(new (__FILE__, __LINE__) SampleLevels(), settings, 0);
        made->AddReference();
        made->LockFrameRate(false);
        RunFrames(*made, 3);
        made->RestartLevel();
        RunFrames(*made, 1);
#ifdef FUZZ_LEAK_CHECK
        __lsan_enable();
#endif
        return made;
    }();
    return *game;
}

lua_State* NewState()
{
    lua_State* state = lua_newstate(&Allocate, nullptr);
    if (!state)
        return nullptr;
    if (!Script::PrepareSharedState(state, Script::kBaseLibrary | Script::kTableLibrary | Script::kMathLibrary))
    {
        lua_close(state);
        return nullptr;
    }
    return state;
}

void RunAmongLowerSamples(const std::string& path)
{
    lua_State* state = NewState();
    if (!state)
        return;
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
}

Zemira::Sprite* SampleSprite(Zemira::Level& level)
{
    Zemira::Layer* layer = level.GetLayer(0u);
    const Zemira::FiledObjects* found = layer ? layer->FindGameObjectsByName("sprite") : nullptr;
    return found && !found->empty() ? dynamic_cast<Zemira::Sprite*>(found->front().Get()) : nullptr;
}

void RunOnTheLiveLevel(const std::string& path, const std::string& scriptName)
{
    Zemira::Game& game = LiveGame();
    lua_State* state = NewState();
    if (!state)
        return;
    Test::FrameworkSamples::SetGlobals(state);
    checks = 0;
    Watch(state);
    if (LuaScript* script = CreateScript())
    {
        script->LoadFile(path.c_str());
        checks = 0;
        CallUpdate(script);
    }
    if (Zemira::Level* level = game.GetCurrentLevel())
    {
        checks = 0;
        if (Zemira::Sprite* sprite = SampleSprite(*level))
        {
            sprite->SetScriptFileName(scriptName);
            sprite->SetScriptEnabled(true);
            sprite->RunScript(false);
        }
        checks = 0;
        level->SetScriptFile(scriptName);
        level->RunScript();
    }
    checks = 0;
    RunFrames(game, kFramesPerInput);
    checks = 0;
    Script::CloseSharedState();
    // A fresh level for the next input; a request to quit is dropped.
    game.RestartLevel();
    RunFrames(game, 1);
    PAL::DiscardPendingMessages();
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
    const std::string scriptName = WriteScriptsFolderCopy(data, size);

    RunAmongLowerSamples(path);
    RunOnTheLiveLevel(path, scriptName);

    backend.boxes.clear();
    backend.events.clear();
    Collision2D::EngineState::SetMaximumInterpolationValue(20);
    Physics2D::PhysicsEngine::SetScale(1.0f);
    Physics2D::PhysicsEngine::SetMaximumSimulationStep(0.02f);
    return 0;
}
