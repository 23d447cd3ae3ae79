/*
 * Gives tests a throwaway folder of story texts, a small game over levels they fill themselves,
 * and helpers that put layers and sprites into those levels. The folder works by changing the
 * process's working directory, so it must exist before the code that reads the texts runs, and two
 * of them have to be destroyed in reverse order.
 */
#include "tests/game/support/PlayTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace GameTest
{
ScriptFolder::ScriptFolder()
{
    // Taken before anything can fail, so the destructor has a directory to return to even when no
    // folder was made.
    previous = std::filesystem::current_path().string();
    char pattern[] = "/tmp/story-texts-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made)
    {
        ADD_FAILURE() << "no temporary folder";
        return;
    }
    root = made;
    std::filesystem::create_directory(root + "/Scripts");
    std::filesystem::current_path(root);
}

ScriptFolder::~ScriptFolder()
{
    // The process leaves the folder before it is deleted. An empty root means none was made, so
    // nothing is removed.
    std::filesystem::current_path(previous);
    if (!root.empty())
        std::filesystem::remove_all(root);
}

void ScriptFolder::Write(const std::string& fileName, const std::string& content)
{
    std::ofstream(root + "/Scripts/" + fileName, std::ios::binary) << content;
}

SmallGame::SmallGame(Fill fill, Make make, int32_t width, int32_t height)
{
    auto* factory = new ::Test::TestLevelFactory();
    // The order of the AddLevel calls sets the indexes: "level1" is 0, the start level passed to
    // MyGame below.
    factory->AddLevel("level1", std::move(fill), std::move(make));
    factory->AddLevel("menu");
    factory->AddLevel("gameOver");
    game = &harness.Start(new MyGame(factory, ::Test::GameHarness::Settings(width, height), 0));
}

void SmallGame::Begin()
{
    harness.RunFrames(2);
}

void SmallGame::Update(int32_t n)
{
    harness.RunFrames(n);
}

Zemira::Layer& AddLayer(Zemira::Level& level, const char* name)
{
    auto* layer = new Zemira::Layer(0.0f);
    layer->SetName(name);
    level.AddLayer(layer);
    return *layer;
}

std::vector<Core::Pointer<Zemira::SpriteAnimation>> PlainAnimations(uint32_t count, uint32_t frames)
{
    std::vector<Core::Pointer<Zemira::SpriteAnimation>> animations;
    // Each animation gets one 1.0 entry per frame, so the list is as long as the frame count.
    for (uint32_t i = 0; i < count; ++i)
        animations.push_back(
            new Zemira::SpriteAnimation("no-such-sheet.png", frames, 1, std::vector<float>(frames, 1.0f)));
    return animations;
}

void Teleport(Zemira::GameObject& object, float x, float y)
{
    object.SetPosition(x, y);
    object.SetOldPosition(Math::Point2D(x, y));
}
} // namespace GameTest
