#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "framework/drawn/Zemira_SpriteAnimation.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "game/levels/The_Varnok_MyGame.h"
#include "tests/support/GameHarness.h"

namespace GameTest
{
// A working directory of the test's own holding a "Scripts" folder, which
// the game's story texts look in first; the old directory comes back at the
// end. Files written here hide the game's own files of the same name.
class ScriptFolder
{
public:
    ScriptFolder();
    ~ScriptFolder();
    ScriptFolder(const ScriptFolder&) = delete;
    ScriptFolder& operator=(const ScriptFolder&) = delete;

    void Write(const std::string& fileName, const std::string& content);

private:
    std::string previous;
    std::string root;
};

// The game's own class on the harness, over small levels the test fills:
// level 0 is "level1" (a plain level, or what `make` returns), and a level
// "menu" and a level "gameOver" exist to be switched to.
struct SmallGame
{
    using Fill = ::Test::TestLevelFactory::Fill;
    using Make = ::Test::TestLevelFactory::Make;

    explicit SmallGame(Fill fill, Make make = nullptr, int32_t width = 320, int32_t height = 240);

    // Runs the frames before the first update: the build and the step that
    // takes no time. The game state has its starting values then, and the
    // next frame runs the first update.
    void Begin();
    // n frames, each one update.
    void Update(int32_t n = 1);

    ::Test::GameHarness harness;
    MyGame* game = nullptr;
};

// A layer at z 0 added to the level.
Zemira::Layer& AddLayer(Zemira::Level& level, const char* name = "layer1");

// Animations of `frames` frames each, for sprites whose pictures do not
// matter (missing images draw as the placeholder).
std::vector<Core::Pointer<Zemira::SpriteAnimation>> PlainAnimations(uint32_t count = 1, uint32_t frames = 1);

// Makes a T (a sprite class) over plain animations, names it, places it and
// adds it to the layer.
template <class T>
T* AddSprite(Zemira::Layer& layer, const char* name, float x = 0.0f, float y = 0.0f, uint32_t animations = 1,
             uint32_t frames = 1)
{
    T* object = new T(PlainAnimations(animations, frames));
    object->SetName(name);
    object->SetPosition(x, y);
    layer.AddGameObject(object);
    return object;
}

// Teleports an object: its collision object takes the place as its previous
// step's too, so the swept test does not cross the map on the way.
void Teleport(Zemira::GameObject& object, float x, float y);
} // namespace GameTest
