// Loading a save game whose level script handed over N game objects (copies
// of a template sprite in the level's one layer): each load runs the script's
// "Constructor" again, which hands N copies over, and each copy reads its
// record back and takes its place in the file's object table. The counter
// "per_held" is the time per held object; it should stay about the same
// whatever N is.
//
// The second row loads a level of N objects in its layer (no script), the
// plain case that every object of a game goes through, as a yardstick.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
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
    kInTheLayer = 1
};

// The level script for N held copies, under the game's scripts folder.
std::string WriteHoldingScript(int64_t count)
{
    const std::string name = "bench_holds_" + std::to_string(count) + ".lua";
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
           "    self:AddManagedObject(copy, 'held' .. i)\n"
           "  end\n"
           "end\n";
    return name;
}

void BM_SaveGameLoads(benchmark::State& state)
{
    const int64_t count = state.range(0);
    const bool held = state.range(1) == kHeldByTheLevelScript;
    Script::CreateSharedState();
    const std::string script = held ? WriteHoldingScript(count) : std::string();
    auto* factory = new (__FILE__, __LINE__)::Test::TestLevelFactory();
    factory->AddLevel("bench",
                      [count, held, &script](Zemira::Level& level)
                      {
                          auto* layer = new (__FILE__, __LINE__) Zemira::Layer(0.0f);
                          level.AddLayer(layer);
                          auto* templateObject = new (__FILE__, __LINE__)
                              Zemira::Sprite(std::vector<Core::Pointer<Zemira::SpriteAnimation>>());
                          templateObject->SetName("template");
                          layer->AddGameObject(templateObject);
                          for (int64_t i = 0; !held && i < count; ++i)
                          {
                              auto* object = new (__FILE__, __LINE__) Zemira::GameObject();
                              object->SetName(("object " + std::to_string(i)).c_str());
                              layer->AddGameObject(object);
                          }
                          if (held)
                          {
                              level.SetScriptFile(script.c_str());
                              level.RunScript();
                          }
                      });
    {
        ::Test::GameHarness harness;
        Zemira::Game& game =
            harness.Start(new (__FILE__, __LINE__) Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
        harness.RunFrames(2);
        Core::MemoryFile saved;
        game.Save(saved);
        if (held && game.GetCurrentLevel()->GetManagedObjects().GetCount() != static_cast<size_t>(count))
            state.SkipWithError("the level script did not hand its objects over");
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
    ->ArgsProduct({{1000, 4000, 16000, 64000}, {kHeldByTheLevelScript, kInTheLayer}})
    ->ArgNames({"objects", "in_layer"})
    ->Unit(benchmark::kMillisecond);
} // namespace SaveGameLoadsBench
