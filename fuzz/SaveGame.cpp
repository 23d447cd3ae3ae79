// Fuzz target: a save game loaded into the running game, with the game's own
// level factory, so that the seeds (real saves of every level) load whole.
// An object of the running level (with a collision object and a body) and
// the level itself run the fuzz targets' holder script, so the running
// game's own save holds managed objects' records (a seed of its own,
// written when asked); the script reaches the game through its global
// "Game", as a game's scripts do. The scripts of the small seeds' levels
// (tests/support/ScriptedSaveLevels.h) are in the scripts folder too, and
// the running level holds a "template" their spawner copies: as such a seed
// is read its scripts make copies that stand for the file's objects, ride on
// its objects, join its layer and are handed to the game. Checks, beyond
// the sanitizers: a refused file leaves the running game as it was, all of
// it (the state a save writes, and the ties of bodies and collision objects
// to their objects, and the scene graph the game draws); a loaded game plays
// a few frames, and the game it replaced comes back from its own save
// afterwards.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Frame.h"
#include "foundation/core/Core_MemoryFile.h"
#include "foundation/pal/PAL_FileSystem.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "fuzz/support/ScriptedHolders.h"
#include "game/content/The_Varnok_MyLevelFactory.h"
#include "game/levels/The_Varnok_MyGame.h"
#include "physics/Physics_MassProperties.h"
#include "tests/support/SavedGameState.h"
#include "tests/support/ScriptedSaveLevels.h"

namespace
{
// The game-over level: the smallest, so the game to come back to is cheap.
constexpr uint32_t kRunningLevel = 2;

std::string Saved(Zemira::Game& game)
{
    Core::MemoryFile out;
    game.Save(out);
    return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetSize());
}

// The seed levels' scripts, in the game's scripts folder.
void WriteSeedLevelScripts()
{
    const std::filesystem::path folder =
        std::filesystem::path(PAL::GetExecutableDirectory()) / "Resources" / "Scripts";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    for (const ::Test::ScriptedSaveLevels::Script& script : ::Test::ScriptedSaveLevels::kAll)
        std::ofstream(folder / script.file, std::ios::binary | std::ios::trunc) << script.text;
}

// The object, named, joins the layer with a collision object (a circle of
// the actor) and a body.
Zemira::GameObject* AddSolidObject(Zemira::Layer& layer, Collision2D::CollisionActor* actor,
                                   Zemira::GameObject* object, const char* name)
{
    object->SetName(name);
    auto* shape = new (__FILE__, __LINE__) Collision2D::DynamicObject();
    shape->SetCollisionType(1);
    shape->AddCollisionData(actor, 0, 0);
    object->AddCollision(shape, layer.GetCollisionId());
    object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0, 0)), 0);
    layer.AddGameObject(object);
    return object;
}

void AddScriptedHolders(Zemira::Game& game)
{
    Zemira::Level* level = game.GetCurrentLevel();
    Zemira::Layer* layer = level->GetLayer(0u);
    if (!FuzzScriptedHolders::Start() || !layer)
        return;
    WriteSeedLevelScripts();
    lua_State* state = GetSharedScriptState();
    game.PushToLua(state);
    lua_setglobal(state, "Game");
    auto* actor = new (__FILE__, __LINE__) Collision2D::CollisionActor();
    auto* animation = new (__FILE__, __LINE__) Collision2D::CollisionAnimation();
    auto* frame = new (__FILE__, __LINE__) Collision2D::CollisionFrame();
    frame->SetBoundingRectangle(Collision2D::ZemRect(4, -4, 4, -4), false);
    frame->AddCircle(Math::Point2D(0, 0), 4, 1, false);
    animation->AddCollisionFrame(frame);
    actor->AddCollisionAnimation(animation);
    game.AddCollisionAssets(actor);
    // A sprite, as the seed levels' templates are: what a script hands
    // over as a file is read must be of the class the file's record is.
    AddSolidObject(*layer, actor, new Zemira::Sprite(), "template");
    // A sprite, which scripts can copy, with a collision object and a body,
    // which the copy its script keeps in a global takes too.
    Zemira::GameObject* holder = AddSolidObject(*layer, actor, new Zemira::Sprite(), "fuzz holder");
    holder->SetScriptFileName(FuzzScriptedHolders::kScript);
    holder->SetScriptEnabled(true);
    holder->RunScript(false);
    level->SetScriptFile(FuzzScriptedHolders::kScript);
    level->RunScript();
    FuzzScriptedHolders::ChangeKeepsake(holder->GetManagedObjects().GetObject(0), 77);
    FuzzScriptedHolders::ChangeKeepsake(level->GetManagedObjects().GetObject(0), 78);
    // The holder carries what it handed over; an object of the level
    // carries what the level's script did.
    holder->Mount(FuzzScriptedHolders::HeldObject(holder->GetManagedObjects()));
    std::vector<Zemira::GameObject*> objects;
    level->GetGameObjects(objects);
    if (!objects.empty())
        objects.front()->Mount(FuzzScriptedHolders::HeldObject(level->GetManagedObjects()));
    // The layer takes the holder.
    game.Update(1.0f / 60.0f);
}

Zemira::Game& RunningGame()
{
    static Zemira::Game* game = []
    {
        Engine::ApplicationSettings settings;
        settings.width = 64;
        settings.height = 48;
        settings.fullScreen = false;
        settings.verticalSync = false;
        auto* made = new MyGame(new MyLevelFactory(), settings, kRunningLevel);
        made->Step();
        made->Update(1.0f / 60.0f);
        AddScriptedHolders(*made);
        return made;
    }();
    return *game;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The play level's save runs to a few megabytes.
    if (size > 8u << 20)
        return 0;
    Zemira::Game& game = RunningGame();
    static const std::string baseline = []
    {
        const std::string saved = Saved(RunningGame());
        FuzzScriptedHolders::WriteSeedIfAsked(std::vector<uint8_t>(saved.begin(), saved.end()));
        return saved;
    }();
    // The running game as it is: taken again only after a load it took
    // (a refused one must leave it as it was).
    static std::string before;
    static uint32_t idCounter = 0;
    if (before.empty())
    {
        before = ::Test::WholeGameState(game);
        idCounter = Zemira::GameObject::GetIdCounter();
    }
    Zemira::Level* running = game.GetCurrentLevel();

    Core::MemoryFile file(data, static_cast<uint32_t>(size));
    game.Load(file);
    if (file.HasFailed())
    {
        if (game.GetCurrentLevel() != running || Zemira::GameObject::GetIdCounter() != idCounter ||
            ::Test::WholeGameState(game) != before)
            __builtin_trap();
        return 0;
    }
    before.clear();
    for (int frame = 0; frame < 2; ++frame)
        game.Update(1.0f / 60.0f);
    // The next input starts from the same game again.
    Core::MemoryFile back(reinterpret_cast<const uint8_t*>(baseline.data()),
                          static_cast<uint32_t>(baseline.size()));
    game.Load(back);
    if (back.HasFailed())
        __builtin_trap();
    return 0;
}
