// Loading a save game whose level script handed over N game objects (copies
// of a template sprite in the level's one layer): each load runs the script's
// "Constructor" again, which hands N copies over, and each copy reads its
// record back and takes its place in the file's object table. The counter
// "per_held" is the time per held object; it should stay about the same
// whatever N is.
//
// The second row loads a level of N objects in its layer (no script), the
// plain case that every object of a game goes through, as a yardstick.
//
// The third row's level script keeps each of its N copies in a global and
// puts it into its layer under the template's name: each load's copies are
// matched to the file's objects they stand for, among N of their name.
//
// The fourth row's level script hands its N copies to the game, each under
// a name of its own: each load's copies stand for the objects the game
// keeps under those names.
//
// The fifth row's level holds the template alone, and the scripts share a
// table of N entries, each a small table of its own: a read holds what the
// scripts share, to put it back should the file be refused.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <string>

#include "foundation/core/Core_MemoryFile.h"
#include "foundation/pal/PAL_FileSystem.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/drawn/Zemira_SpriteAnimation.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "script/Script_State.h"
#include "tests/support/GameHarness.h"

namespace SaveGameLoadsBench
{
enum Holding
{
    kHeldByTheLevelScript = 0,
    kInTheLayer = 1,
    kKeptAndPlacedByTheLevelScript = 2,
    kHandedToTheGame = 3,
    kSharingATable = 4
};

// The level script for N copies, held or kept and placed, under the game's
// scripts folder.
std::string WriteHoldingScript(int64_t count, Holding holding)
{
    const char* const prefixes[] = {"bench_holds_", "", "bench_places_", "bench_hands_"};
    const char* const keeps[] = {"    self:AddManagedObject(copy, 'held' .. i)\n", "",
                                 "    self:GetLayer(0):AddGameObject(copy)\n",
                                 "    Game:AddManagedObject(copy, 'held' .. i)\n"};
    const std::string name = prefixes[holding] + std::to_string(count) + ".lua";
    const std::filesystem::path folder =
        std::filesystem::path(PAL::GetExecutableDirectory()) / "Resources" / "Scripts";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary)
        << "function Constructor()\n"
           "  local template = self:GetGameObjectsByName('template')[1]\n"
           "  for i = 1, "
        << count
        << " do\n"
           "    local copy = template:Clone()\n"
           "    _G['held' .. i] = copy\n"
        << keeps[holding]
        << "  end\n"
           "end\n";
    return name;
}

void BM_SaveGameLoads(benchmark::State& state)
{
    const int64_t count = state.range(0);
    const auto holding = static_cast<Holding>(state.range(1));
    const bool placed = holding == kKeptAndPlacedByTheLevelScript;
    const bool scripted = holding != kInTheLayer && holding != kSharingATable;
    const bool plain = holding == kInTheLayer;
    lua_State* lua = Script::CreateSharedState();
    const std::string script = scripted ? WriteHoldingScript(count, holding) : std::string();
    auto* factory = new (__FILE__, __LINE__)::Test::TestLevelFactory();
    factory->AddLevel("bench",
                      [count, scripted, plain, &script](Zemira::Level& level)
                      {
                          auto* layer = new (__FILE__, __LINE__) Zemira::Layer(0.0f);
                          level.AddLayer(layer);
                          auto* templateObject = new (__FILE__, __LINE__)
                              Zemira::Sprite(std::vector<Core::Pointer<Zemira::SpriteAnimation>>());
                          templateObject->SetName("template");
                          layer->AddGameObject(templateObject);
                          for (int64_t i = 0; plain && i < count; ++i)
                          {
                              auto* object = new (__FILE__, __LINE__) Zemira::GameObject();
                              object->SetName(("object " + std::to_string(i)).c_str());
                              layer->AddGameObject(object);
                          }
                          if (scripted)
                          {
                              level.SetScriptFile(script.c_str());
                              level.RunScript();
                          }
                      });
    {
        ::Test::GameHarness harness;
        Zemira::Game& game =
            harness.Start(new (__FILE__, __LINE__) Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
        game.PushToLua(lua);
        lua_setfield(lua, LUA_GLOBALSINDEX, "Game");
        if (holding == kSharingATable)
        {
            const std::string share =
                "Shared = {} for i = 1, " + std::to_string(count) + " do Shared[i] = {X = i, Y = -i} end";
            if (luaL_dostring(lua, share.c_str()) != 0)
                state.SkipWithError("the scripts could not share a table");
        }
        harness.RunFrames(2);
        Core::MemoryFile saved;
        game.Save(saved);
        if (holding == kHeldByTheLevelScript &&
            game.GetCurrentLevel()->GetManagedObjects().GetCount() != static_cast<size_t>(count))
            state.SkipWithError("the level script did not hand its objects over");
        const Zemira::Layer* layer = game.GetCurrentLevel()->GetLayer(0);
        if (placed &&
            layer->GetGameObjectCount() + layer->GetPendingAddCount() != static_cast<size_t>(count) + 1)
            state.SkipWithError("the level script did not put its copies into its layer");
        if (holding == kHandedToTheGame && game.GetManagedObjects().GetCount() != static_cast<size_t>(count))
            state.SkipWithError("the level script did not hand its copies to the game");
        const std::string bytes(reinterpret_cast<const char*>(saved.GetData()), saved.GetSize());
        for (auto _ : state)
        {
            Core::MemoryFile file(reinterpret_cast<const uint8_t*>(bytes.data()),
                                  static_cast<uint32_t>(bytes.size()));
            game.Load(file);
            if (file.HasFailed())
            {
                state.SkipWithError("the save game did not load");
                break;
            }
        }
        state.counters["per_held"] =
            benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    Script::CloseSharedState();
}

BENCHMARK(BM_SaveGameLoads)
    ->ArgsProduct({{1000, 4000, 16000, 64000},
                   {kHeldByTheLevelScript, kInTheLayer, kKeptAndPlacedByTheLevelScript, kHandedToTheGame,
                    kSharingATable}})
    ->ArgNames({"objects", "holding"})
    ->Unit(benchmark::kMillisecond);
} // namespace SaveGameLoadsBench
