/*
 * Tests four kinds of object that take their state from what surrounds them: clouds that clear, an
 * overlay that follows the player, a compass that points at a marker and a sprite that follows the
 * mouse. Each test gives SmallGame a lambda that fills a level, calls Begin, and runs Update
 * before it reads a result. Objects are looked up by name after Begin, because the lambda keeps no
 * pointers to them. Game state, player position and mouse position are changed between updates, so
 * what is checked is the reaction of the update that follows.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/drawn/Zemira_Viewport.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "game/actors/The_Varnok_CompassClass.h"
#include "game/actors/The_Varnok_CursorClass.h"
#include "game/actors/The_Varnok_OverlayClass.h"
#include "game/actors/The_Varnok_PlayerClass.h"
#include "game/actors/The_Varnok_SmokeClass.h"
#include "gui/Gui_HUD.h"
#include "tests/game/support/PlayTestSupport.h"

namespace
{
using GameTest::AddSprite;
using GameTest::SmallGame;
using GameTest::Teleport;

// Takes the base type so that smoke and plain particle systems share it. Name and position are set
// before the layer gets the object, so the layer never holds it unnamed or at a default place.
Zemira::ParticleSystem* AddParticles(Zemira::Layer& layer, Zemira::ParticleSystem* system, const char* name,
                                     float x, float y)
{
    system->SetName(name);
    system->SetPosition(x, y);
    layer.AddGameObject(system);
    return system;
}

SmokeClass* AddSmoke(Zemira::Layer& layer, const char* name, float x, float y)
{
    // The texture name need not lead to a picture: the smoke test reads nothing but the destroy
    // request.
    auto* smoke = new SmokeClass("no-such-texture.png", 8, 256.0f, Math::Vector2D());
    AddParticles(layer, smoke, name, x, y);
    return smoke;
}

// The clouds over spawn points clear when the player comes closer than 100,
// and all of them in act 5; clouds of other names stay.
TEST(SmokeTest, TheActAndAttackCloudsClearNearThePlayerAndInTheLastAct)
{
    struct Case
    {
        const char* name;
        int32_t act;
        float distance;
        bool clears;
    };
    // In acts 1 and 4, 99.9 clears and 100.0 does not, so the limit itself lies outside. The 5000
    // rows show that distance stops counting in act 5, and the "smoke5" rows that even distance 0
    // clears nothing under another name.
    const Case cases[] = {
        {"smokeAct", 1, 99.9f, true},      {"smokeAct", 4, 100.0f, false}, {"smokeAttack", 1, 50.0f, true},
        {"smokeAttack", 1, 150.0f, false}, {"smoke5", 1, 0.0f, false},     {"smokeAct", 5, 5000.0f, true},
        {"smokeAttack", 5, 5000.0f, true}, {"smoke5", 5, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        SmallGame play(
            [&c](Zemira::Level& level)
            {
                Zemira::Layer& layer = GameTest::AddLayer(level);
                AddSprite<PlayerClass>(layer, "player");
                // The cloud's x is the distance itself, because the player is teleported to the
                // origin before the update.
                AddSmoke(layer, c.name, c.distance, 0.0f);
            });
        play.Begin();
        play.game->actIndex = c.act;
        SmokeClass* smoke = FindObject<SmokeClass>(c.name);
        Teleport(*FindObject<PlayerClass>("player"), 0.0f, 0.0f);
        play.Update();
        // The cloud is still read after the update that clears it, so this relies on the request
        // being only recorded by then, with the object not yet deleted.
        EXPECT_EQ(smoke->IsDestroyRequested(), c.clears)
            << c.name << " act " << c.act << " at " << c.distance;
    }

    // Without a player nothing clears, not even in act 5.
    SmallGame alone([](Zemira::Level& level)
                    { AddSmoke(GameTest::AddLayer(level), "smokeAct", 0.0f, 0.0f); });
    alone.Begin();
    alone.game->actIndex = 5;
    alone.Update();
    EXPECT_FALSE(FindObject<SmokeClass>("smokeAct")->IsDestroyRequested());
}

TEST(OverlayTest, TheOverlayStaysOnThePlayerAndClearsInTheLastStage)
{
    SmallGame play(
        [](Zemira::Level& level)
        {
            Zemira::Layer& layer = GameTest::AddLayer(level);
            AddSprite<PlayerClass>(layer, "player");
            // Both starting values differ from the ones a change would give: (40, 40) is not where
            // the player goes, and 0.8 is neither fully clear nor opaque.
            AddSprite<OverlayClass>(layer, "spotlight", 40.0f, 40.0f)->SetOpacity(0.8f);
        });
    play.Begin();
    play.Update();
    OverlayClass& spotlight = *FindObject<OverlayClass>("spotlight");
    Teleport(*FindObject<PlayerClass>("player"), -300.0f, 125.0f);
    play.Update();
    EXPECT_EQ(spotlight.GetPosition(), Math::Point2D(-300.0f, 125.0f));
    EXPECT_EQ(spotlight.GetOpacity(), 0.8f);

    // Both indices change before a single update, so the test proves that the pair clears the
    // overlay, not that one of them would do alone.
    play.game->actIndex = 5;
    play.game->conversationIndex = 6;
    play.Update();
    EXPECT_EQ(spotlight.GetOpacity(), 0.0f);

    // The menu's fade overlay has no player to follow.
    SmallGame menu([](Zemira::Level& level)
                   { AddSprite<OverlayClass>(GameTest::AddLayer(level), "fadeOverlay", 40.0f, 40.0f); });
    menu.Begin();
    menu.Update(3);
    EXPECT_EQ(FindObject<OverlayClass>("fadeOverlay")->GetPosition(), Math::Point2D(40.0f, 40.0f));
}

// The compass stands 100 from the player toward the act glow ("actAttack"
// wins over "act"), facing it, and hides within 75 of it.
TEST(CompassTest, TheCompassCirclesThePlayerTowardTheMarker)
{
    SmallGame play(
        [](Zemira::Level& level)
        {
            Zemira::Layer& layer = GameTest::AddLayer(level);
            AddSprite<PlayerClass>(layer, "player");
            // Starts far from every expected position, so a compass that never moved could not
            // pass.
            AddSprite<CompassClass>(layer, "compass", 10000.0f, 10000.0f);
            AddParticles(layer, new Zemira::ParticleSystem(), "act", 0.0f, 0.0f);
        });
    play.Begin();
    play.Update();
    PlayerClass& player = *FindObject<PlayerClass>("player");
    CompassClass& compass = *FindObject<CompassClass>("compass");
    Zemira::ParticleSystem& act = *FindObject<Zemira::ParticleSystem>("act");

    struct Case
    {
        Math::Point2D marker;
        float opacity;
        Math::Point2D at;
        float angle;
    };
    // The order of the rows matters. From the player at (100, 50), the marker at (100, -250) puts
    // the compass at (100, -50) with angle 270. The next two markers are exactly 75 away and hide
    // it, and a hidden compass keeps its last position and angle, so those rows repeat the values
    // of the row before. At 75.1 it shows and moves again.
    const Case cases[] = {
        {{300.0f, 50.0f}, 1.0f, {200.0f, 50.0f}, 0.0f},
        {{100.0f, -250.0f}, 1.0f, {100.0f, -50.0f}, 270.0f},
        {{100.0f, 125.0f}, 0.0f, {100.0f, -50.0f}, 270.0f},
        {{175.0f, 50.0f}, 0.0f, {100.0f, -50.0f}, 270.0f},
        {{175.1f, 50.0f}, 1.0f, {200.0f, 50.0f}, 0.0f},
    };
    Teleport(player, 100.0f, 50.0f);
    for (const Case& c : cases)
    {
        act.SetPosition(c.marker);
        play.Update();
        // Opacity is compared exactly, being either 0 or 1, while position and angle are
        // calculated and get a small tolerance.
        EXPECT_EQ(compass.GetOpacity(), c.opacity) << c.marker.x << ", " << c.marker.y;
        EXPECT_NEAR(compass.GetPositionX(), c.at.x, 1e-3f) << c.marker.x << ", " << c.marker.y;
        EXPECT_NEAR(compass.GetPositionY(), c.at.y, 1e-3f) << c.marker.x << ", " << c.marker.y;
        EXPECT_NEAR(compass.GetRotationAngle(), c.angle, 1e-3f) << c.marker.x << ", " << c.marker.y;
    }

    // The time trial's glow wins.
    act.SetPosition(Math::Point2D(100.0f, 500.0f));
    Zemira::Layer& layer = *play.game->GetCurrentLevel()->GetLayer(0u);
    // The new glow lies straight left of the player, so the compass goes to x = 100 - 100 = 0 and
    // faces 180. Had "act" at (100, 500) still counted, x would have stayed 100.
    AddParticles(layer, new Zemira::ParticleSystem(), "actAttack", -300.0f, 50.0f);
    play.Update();
    EXPECT_NEAR(compass.GetPositionX(), 0.0f, 1e-3f);
    EXPECT_NEAR(compass.GetRotationAngle(), 180.0f, 1e-3f);
}

// The pointer sprite stands at the mouse with the origin at viewport 0's
// centre, and the GUI's own pointer stays hidden.
TEST(CursorTest, ThePointerSpriteFollowsTheMouseAboutTheViewportCentre)
{
    SmallGame play(
        [](Zemira::Level& level)
        {
            level.AddViewport(new Zemira::Viewport(0, 0, 300, 200));
            AddSprite<CursorClass>(GameTest::AddLayer(level), "reticule");
        });
    play.Begin();
    CursorClass& cursor = *FindObject<CursorClass>("reticule");
    struct Case
    {
        int32_t x;
        int32_t y;
        Math::Point2D at;
    };
    // With a 300 by 200 viewport the centre is (150, 100), so the mouse at (310, 5) gives (310 -
    // 150, 5 - 100) = (160, -95). That x is beyond the right edge: the position is not clamped,
    // and y is not flipped.
    for (const Case& c :
         {Case{0, 0, {-150.0f, -100.0f}}, Case{150, 100, {0.0f, 0.0f}}, Case{310, 5, {160.0f, -95.0f}}})
    {
        // Shown again before each case, so that the check below proves this update hid it and not
        // an earlier one.
        GUI::HUD::GetInstance()->SetCursorVisible(true);
        play.harness.MoveMouse(c.x, c.y);
        play.Update();
        EXPECT_EQ(cursor.GetPosition(), c.at) << c.x << ", " << c.y;
        EXPECT_FALSE(GUI::HUD::GetInstance()->IsCursorVisible());
    }
}
} // namespace
