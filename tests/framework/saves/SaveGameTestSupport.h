#pragma once

// A running game to save and load: one layer with a static wall (a segment
// at x = kWallX), two round sprites with bodies (a ball rolling towards the
// wall and a rock at rest) and a plain named object. Every file a test writes carries the test's name and
// process id, since tests run in parallel over one saves folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "foundation/pal/PAL_FileSystem.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/drawn/Zemira_SpriteAnimation.h"
#include "framework/loop/Zemira_Game.h"
#include "tests/framework/support/FrameworkTestSupport.h"

namespace FrameworkTest
{
constexpr float kWallX = 50.0f;
constexpr float kBallRadius = 5.0f;

// A game that also notes the dt of every update.
class TimedGame : public ProbeGame
{
public:
    using ProbeGame::ProbeGame;
    void PreUpdate(float dt) override { dts.push_back(dt); }
    std::vector<float> dts;
};

class ArenaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wallPath = ::testing::TempDir() + Unique("wall") + ".txt";
        FILE* file = std::fopen(wallPath.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fprintf(file, "Segments 1\n%g,-100,%g,100,0,42\nCircles 0\n", kWallX, kWallX);
        std::fclose(file);

        auto* factory = new ::Test::TestLevelFactory();
        factory->AddLevel("arena",
                          [this](Zemira::Level& level)
                          {
                              Zemira::Layer* layer = AddGridLayer(level);
                              layer->SetName("play");
                              layer->ReadInformation_StaticCollision(wallPath.c_str());
                              Collision2D::CollisionActor* actor = MakeCircleActor(*game, kBallRadius);
                              AddBall(*layer, actor, "ball", Math::Point2D(-100, 0), 120.0f);
                              AddBall(*layer, actor, "rock", Math::Point2D(-100, 60), 0.0f);
                              layer->AddGameObject(new ProbeObject(nullptr, "marker"));
                          });
        game = &harness.Start(new TimedGame(factory, nullptr));
    }

    void TearDown() override
    {
        std::remove(wallPath.c_str());
        for (const std::string& name : written)
            std::remove(SavePath(name).c_str());
    }

    static void AddBall(Zemira::Layer& layer, Collision2D::CollisionActor* actor, const char* name,
                        const Math::Point2D& position, float speed)
    {
        // Sprites find their collision actor again in a loaded game.
        auto* ball = new Zemira::Sprite(std::vector<Core::Pointer<Zemira::SpriteAnimation>>());
        ball->SetName(name);
        ball->SetPosition(position);
        AddActorCollision(*ball, layer, actor, true);
        ball->SetCollisionActorIndex(0);
        ball->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0, 0)), 0);
        ball->SetVelocity(Math::Vector2D(speed, 0));
        layer.AddGameObject(ball);
    }

    // The name with this test's name and process id in front.
    std::string Unique(const std::string& name)
    {
        const std::string full = std::string("savetest_") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                                 std::to_string(getpid()) + "_" + name;
        for (const char* suffix : {"", "_gameSaved", "_replayData", ".tmp"})
            written.push_back(full + suffix);
        return full;
    }
    // The path of a file in the saves folder; `name` is made unique first
    // unless it is already.
    std::string SavePath(const std::string& name)
    {
        const std::string file = name.rfind("savetest_", 0) == 0 ? name : Unique(name);
        return std::string(Zemira::Game::GetDirectory().c_str()) + "/Saves/" + file;
    }

    // Sends the ball at the wall from x = 20 and runs the frames; the
    // farthest x the ball reached (0 without a ball).
    float SendBallAtTheWall(int frames)
    {
        Zemira::GameObject* ball = Named("ball");
        if (!ball)
            return 0.0f;
        ball->SetPosition(Math::Point2D(20, 0));
        ball->SetVelocity(Math::Vector2D(60, 0));
        float farthest = ball->GetPositionX();
        for (int frame = 0; frame < frames && harness.RunFrame(); ++frame)
            farthest = std::max(farthest, ball->GetPositionX());
        return farthest;
    }

    // The first object of that name in the current level, or null.
    Zemira::GameObject* Named(const char* name) const
    {
        std::vector<Zemira::GameObject*> found;
        game->GetCurrentLevel()->GetGameObjectsByName(name, found);
        return found.empty() ? nullptr : found.front();
    }

    std::string wallPath;
    std::vector<std::string> written;
    ::Test::GameHarness harness;
    TimedGame* game = nullptr;
};
} // namespace FrameworkTest
