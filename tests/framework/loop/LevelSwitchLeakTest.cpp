#include <gtest/gtest.h>

#include "collision/Collision_Engine.h"
#include "framework/drawn/Zemira_Camera.h"
#include "framework/drawn/Zemira_Circle.h"
#include "framework/drawn/Zemira_Line.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/drawn/Zemira_Text.h"
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_PhysicsEngine.h"
#include "tests/framework/support/DrawnObjectsTestSupport.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/support/LeakCheck.h"

namespace
{
// The sheet and the font of the drawn objects, written by the child test.
std::string sheetPath;
std::string fontPath;

// One of each drawn object: a playing sprite showing its collision shapes
// and rectangle, a text, a camera looking through a viewport, a circle, a
// line, and the layer's display of its static shapes.
void AddDrawnObjects(Zemira::Level& level, Zemira::Layer& layer, Collision2D::CollisionActor* actor)
{
    Core::Pointer<Zemira::SpriteAnimation> animation =
        new Zemira::SpriteAnimation(sheetPath.c_str(), 2, 2, {0.05f, 0.05f, 0.05f});
    auto* sprite = new Zemira::Sprite({animation});
    sprite->Play(true);
    FrameworkTest::AddActorCollision(*sprite, layer, actor);
    sprite->SetCollisionActorIndex(0);
    sprite->SetVisibleCollisionData(true);
    sprite->SetVisibleBoundingRectangle(true);
    layer.AddGameObject(sprite);
    layer.AddGameObject(new Zemira::Text("drawn", fontPath.c_str()));
    auto* camera = new Zemira::Camera(45.0f);
    camera->SetZOrder(300.0f);
    layer.AddGameObject(camera);
    auto* viewport = new Zemira::Viewport(0, 0, 320, 240);
    viewport->SetCamera(camera);
    level.AddViewport(viewport);
    layer.AddGameObject(new Zemira::Circle(12.0f));
    layer.AddGameObject(new Zemira::Line(Math::Point2D(0, 0), Math::Point2D(40, 40)));
    layer.SetVisibleCollisionData(true);
}

// A level of two layers: bodies with collision circles, a static wall, the
// collision assets they share, objects spawned and destroyed while it runs,
// and the drawn objects.
void FillBusyLevel(Zemira::Level& level)
{
    Zemira::Game& game = *Zemira::Game::GetInstance();
    Collision2D::CollisionActor* actor = FrameworkTest::MakeCircleActor(game, 4.0f);

    for (int l = 0; l < 2; ++l)
    {
        Zemira::Layer* layer = FrameworkTest::AddGridLayer(level);
        layer->AddStaticLineSegment(Math::Point2D(60, -100), Math::Point2D(60, 100), 0, 7);
        layer->AddStaticCircle(Math::Point2D(-60, 0), 10.0f, 0, 8);
        for (int i = 0; i < 6; ++i)
        {
            auto* object = new FrameworkTest::ProbeObject(nullptr, "mover");
            object->SetPosition(static_cast<float>(i * 12 - 30), static_cast<float>(l * 20));
            FrameworkTest::AddActorCollision(*object, *layer, actor);
            object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0, 0)), 0);
            object->AddForce(
                new Physics2D::ConstantForce(Math::Vector2D(i % 2 ? 150.0f : -150.0f, 0), 100.0f));
            // Each update spawns a short-lived copy of itself.
            object->onUpdate = [](FrameworkTest::ProbeObject& self)
            {
                auto* spark = static_cast<Zemira::GameObject*>(self.Clone());
                spark->SetLifeTime(0.05f);
                self.GetLayer()->AddGameObject(spark);
            };
            layer->AddGameObject(object);
        }
        // Mounted and pending objects go with the level too.
        auto* rider = new Zemira::GameObject();
        auto* pending = new Zemira::GameObject();
        level.GetLayer(0u)->AddGameObject(rider);
        level.GetLayer(0u)->AddGameObject(pending);
    }
    AddDrawnObjects(level, *level.GetLayer(1u), actor);
}

TEST(LevelSwitchLeakTest, TenLevelSwitchesLeaveNothingBehind)
{
#ifndef ENGINE_LEAK_CHECK
    GTEST_SKIP() << "the leak check runs in the ASan build";
#endif
    // A child process: leak checking on, no sound device (OpenAL's own
    // threads keep blocks of their own).
    EXPECT_EQ(::Test::RunLeakCheckedChildTest("DISABLED_LevelSwitchLeakChild.*",
                                              {"ALSOFT_DRIVERS=no-such-backend"}),
              0);
}

TEST(DISABLED_LevelSwitchLeakChild, TenSwitches)
{
    TestImages::TempFolder folder;
    sheetPath = DrawnTest::WriteSheet(folder, "SHEET.png", 8, 8, 2, 2,
                                      {DrawnTest::kRed, DrawnTest::kGreen, DrawnTest::kBlue});
    fontPath = DrawnTest::WriteFont(folder, "Font", {{'d', DrawnTest::kWhite}});
    {
#ifdef ENGINE_LEAK_CHECK
        // The window and its OpenGL context: Mesa keeps blocks that are never
        // freed, made while the context is built and first used.
        __lsan_disable();
#endif
        ::Test::GameHarness harness;
        auto* factory = new ::Test::TestLevelFactory();
        for (const char* name : {"first", "second", "third"})
            factory->AddLevel(name, &FillBusyLevel);
        Zemira::Game& game = harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
        // Every drawing path once (a frame, a switch, the frames after it)
        // before the check starts: Mesa keeps blocks on first use too.
        harness.RunFrames(3);
        game.GoToNextLevel();
        harness.RunFrames(12);
#ifdef ENGINE_LEAK_CHECK
        __lsan_enable();
#endif
        for (int i = 0; i < 10; ++i)
        {
            if (i % 3 == 2)
                game.RestartLevel();
            else
                game.GoToLevel(static_cast<double>((game.GetCurrentLevelIndex() + 1) % 3));
            harness.RunFrames(12);
            EXPECT_EQ(game.GetCollisionEngine()->GetLayerCount(), 2) << "switch " << i;
            EXPECT_EQ(game.GetCollisionAssets().size(), 1u) << "switch " << i;
        }
        EXPECT_EQ(factory->created.size(), 12u);
    }
#ifdef ENGINE_LEAK_CHECK
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "leaks are listed above";
#endif
}
} // namespace
