#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/loop/Zemira_Random.h"
#include "framework/sound/Zemira_Sound.h"
#include "tests/game/support/PlayLevelSupport.h"

namespace
{
using GameTest::PlayLevel;
using Hearts = std::set<int>;

Zemira::Sound& Heart(int number)
{
    return *FindObject<Zemira::Sound>("heart" + std::to_string(number));
}

Hearts Playing()
{
    Hearts playing;
    for (int number = 1; number <= 4; ++number)
    {
        if (Heart(number).IsPlaying())
            playing.insert(number);
    }
    return playing;
}

void StartOnly(const Hearts& hearts)
{
    for (int number = 1; number <= 4; ++number)
    {
        Heart(number).Stop();
        if (hearts.count(number))
        {
            Heart(number).Play(false);
            Heart(number).SetLooping(true);
        }
    }
}

// One update of the camera from a view: the heart beats of the band the view
// lies in (strictly inside; on a bound nothing starts or stops), the
// narrowing by 0.005, or 0.05 in the finale unless recovering, and the
// widening by 0.05 toward 55 while recovering.
TEST(CameraTest, OneUpdateNarrowsTheViewAndBeatsTheHeartOfItsBand)
{
    struct Case
    {
        float fov;
        Hearts before;
        Hearts after;
        float fovAfter;
        bool glow = false;
        int32_t act = 1;
        int32_t conversation = 2;
        uint8_t recovering = 0;
        uint8_t recoveringAfter = 0;
    };
    const Case cases[] = {
        {55.0f, {}, {}, 55.0f - 0.005f},
        {54.995f, {}, {1}, 54.995f - 0.005f},
        {50.0f, {2}, {1}, 50.0f - 0.005f},
        {45.0f, {1}, {1}, 45.0f - 0.005f},
        // Exactly on a bound neither neighbouring band starts or stops anything.
        {55.0f, {1, 2, 3, 4}, {1, 2, 3, 4}, 55.0f - 0.005f},
        {45.0f, {1, 2, 3, 4}, {1, 2, 3, 4}, 45.0f - 0.005f},
        {35.0f, {1, 2, 3, 4}, {1, 2, 3, 4}, 35.0f - 0.005f},
        {25.0f, {1, 2, 3, 4}, {1, 2, 3, 4}, 25.0f - 0.005f},
        {15.0f, {1, 2, 3, 4}, {1, 2, 3, 4}, 15.0f},
        {45.0f, {}, {}, 45.0f - 0.005f},
        {44.995f, {1, 3}, {2}, 44.995f - 0.005f},
        {40.0f, {1, 3, 4}, {2, 4}, 40.0f - 0.005f},
        {30.0f, {1, 2, 4}, {1, 3}, 30.0f - 0.005f},
        {20.0f, {1, 3}, {1, 4}, 20.0f - 0.005f, true},
        {15.005f, {}, {4}, 15.005f - 0.005f, true},
        // The finale closes the view ten times as fast, unless recovering.
        {50.0f, {}, {1}, 50.0f - 0.05f, false, 5, 6},
        {50.0f, {}, {1}, 50.0f - 0.005f, false, 5, 5},
        {50.0f, {}, {1}, 50.0f - 0.005f, false, 4, 6},
        {50.0f, {}, {1}, 50.0f - 0.005f + 0.05f, false, 5, 6, 1, 1},
        // Recovery: a net widening of 0.045, stopping at 55.
        {40.0f, {}, {2}, 40.0f - 0.005f + 0.05f, false, 2, 2, 1, 1},
        {54.98f, {}, {1}, 55.0f, false, 2, 2, 1, 0},
        {55.0f, {}, {}, 55.0f, false, 2, 2, 1, 0},
        // The first conversation is told in peace.
        {40.0f, {}, {}, 40.0f, false, 1, 1},
    };
    PlayLevel level;
    CameraClass& camera = level.Camera();
    for (const Case& c : cases)
    {
        level.RedGlow().active = 0;
        level.Game().actIndex = c.act;
        level.Game().conversationIndex = c.conversation;
        camera.recovering = c.recovering;
        camera.SetFOV(c.fov);
        StartOnly(c.before);
        level.RunFrames(1);
        EXPECT_EQ(camera.GetFOV(), c.fovAfter) << c.fov;
        EXPECT_EQ(Playing(), c.after) << c.fov;
        EXPECT_EQ(level.RedGlow().active, c.glow ? 1 : 0) << c.fov;
        EXPECT_EQ(camera.recovering, c.recoveringAfter) << c.fov;
        EXPECT_FALSE(level.Game().IsLevelChangePending()) << c.fov;
    }
    EXPECT_TRUE(Heart(1).GetLooping());
}

// Below 15 degrees the game is over: the switch to "gameOver" is asked for
// in that update and made at the start of the next frame. Exactly 15 neither
// narrows nor ends the game.
TEST(CameraTest, TheGameIsOverWhenTheViewFallsBelowFifteen)
{
    struct Case
    {
        float fov;
        float fovAfter;
        bool over;
    };
    const Case cases[] = {
        {15.005f, 15.005f - 0.005f, false},
        {15.004f, 15.004f - 0.005f, true},
        {15.0f, 15.0f, false},
        // Pushed below by an enemy: no narrowing, but over all the same.
        {14.9f, 14.9f, true},
    };
    for (const Case& c : cases)
    {
        PlayLevel level;
        level.Game().conversationIndex = 2;
        level.Camera().SetFOV(c.fov);
        level.RunFrames(1);
        EXPECT_EQ(level.Camera().GetFOV(), c.fovAfter) << c.fov;
        EXPECT_EQ(level.Game().IsLevelChangePending(), c.over) << c.fov;
        level.RunFrames(1);
        EXPECT_EQ(level.Game().GetCurrentLevel()->GetName(), c.over ? "gameOver" : "level1") << c.fov;
    }
}

// The camera follows the player and jitters around it by up to the shake
// amount, which grows by 0.00075 each update to at most 1.75; the x offset
// is drawn first.
TEST(CameraTest, ShakesAroundThePlayerByAGrowingCappedAmount)
{
    struct Case
    {
        float shake;
        float shakeAfter;
    };
    const Case cases[] = {
        {0.0f, 0.00075f},  {1.0f, 1.0f + 0.00075f}, {1.749f, 1.749f + 0.00075f},
        {1.74925f, 1.75f}, {1.7495f, 1.75f},        {1.75f, 1.75f},
        {3.0f, 1.75f},
    };
    PlayLevel level;
    level.Game().conversationIndex = 2;
    CameraClass& camera = level.Camera();
    PlayerClass& player = level.Player();
    EXPECT_EQ(camera.shakeAmount, 0.0f);
    for (const Case& c : cases)
    {
        PlayLevel::Teleport(player, Math::Point2D(-120.0f, 75.0f));
        camera.shakeAmount = c.shake;
        camera.SetFOV(50.0f);
        const uint32_t seed = static_cast<uint32_t>(c.shake * 1000.0f) + 1;
        Zemira::RandomSeed(seed);
        const float dx = Zemira::RandomFloat(-c.shakeAfter, c.shakeAfter);
        const float dy = Zemira::RandomFloat(-c.shakeAfter, c.shakeAfter);
        Zemira::RandomSeed(seed);
        camera.Update(1.0f / 60.0f);
        EXPECT_EQ(camera.shakeAmount, c.shakeAfter) << c.shake;
        EXPECT_EQ(camera.GetPosition(), Math::Point2D(-120.0f + dx, 75.0f + dy)) << c.shake;
    }
    // Through the frames the jitter stays within the amount.
    for (int32_t frame = 0; frame < 30; ++frame)
    {
        level.RunFrames(1);
        const Math::Point2D offset(camera.GetPositionX() - player.GetPositionX(),
                                   camera.GetPositionY() - player.GetPositionY());
        EXPECT_LE(std::abs(offset.x), 1.75f);
        EXPECT_LE(std::abs(offset.y), 1.75f);
    }
}

// While paused nothing about the camera changes, not even its place; during
// the first conversation it follows the player but neither narrows, beats
// nor shakes.
TEST(CameraTest, HoldsStillWhilePausedAndOnlyFollowsInTheFirstConversation)
{
    PlayLevel level;
    CameraClass& camera = level.Camera();
    camera.shakeAmount = 0.5f;
    camera.SetFOV(40.0f);
    PlayLevel::Teleport(level.Player(), Math::Point2D(64.0f, -32.0f));
    for (const int32_t conversation : {2, 1})
    {
        level.Game().conversationIndex = conversation;
        level.Game().paused = 1;
        const Math::Point2D before = camera.GetPosition();
        level.RunFrames(3);
        EXPECT_EQ(camera.GetPosition(), before);
        EXPECT_EQ(camera.GetFOV(), 40.0f);
        EXPECT_EQ(camera.shakeAmount, 0.5f);
        EXPECT_TRUE(Playing().empty());
    }
    level.Game().paused = 0;
    level.RunFrames(3);
    EXPECT_EQ(camera.GetPosition(), Math::Point2D(64.0f, -32.0f));
    EXPECT_EQ(camera.GetFOV(), 40.0f);
    EXPECT_EQ(camera.shakeAmount, 0.5f);
    EXPECT_TRUE(Playing().empty());
}

// Once armed, the red glow rises by (55 - view) x 0.15 each update to 100,
// then falls by the same step to 0 and disarms; its opacity is a hundredth of
// its level as of the update before. At the full view the step is 0 and the
// pulse never ends.
TEST(DamageIndicatorTest, APulseRisesAndFallsAtAPaceSetByTheView)
{
    struct Case
    {
        float fov;
        int32_t risingUpdates;
        int32_t fallingUpdates;
    };
    // Up: the first multiple of the step at 100 or more; down: as many steps back.
    const Case cases[] = {{45.0f, 67, 67}, {20.0f, 20, 20}, {40.0f, 45, 45}};
    for (const Case& c : cases)
    {
        PlayLevel level;
        DamageIndicatorClass& glow = level.RedGlow();
        ASSERT_EQ(level.Game().conversationIndex, 1) << "the view holds still";
        level.Camera().SetFOV(c.fov);
        const float step = (55.0f - c.fov) / 100.0f * 15.0f;
        glow.active = 1;
        int32_t rising = 0;
        int32_t falling = 0;
        float expected = 0.0f;
        while (glow.active && rising + falling < 1000)
        {
            const float before = glow.glowLevel;
            const bool down = before > 0.0f && glow.falling;
            level.RunFrames(1);
            EXPECT_EQ(glow.GetOpacity(), before / 100.0f);
            if (down)
            {
                ++falling;
                expected -= step;
            }
            else
            {
                ++rising;
                expected += step;
            }
            ASSERT_EQ(glow.glowLevel, expected) << c.fov << " after " << rising << " + " << falling;
        }
        EXPECT_EQ(rising, c.risingUpdates) << c.fov;
        EXPECT_EQ(falling, c.fallingUpdates) << c.fov;
        EXPECT_LE(glow.glowLevel, 0.0f);
        EXPECT_EQ(glow.falling, 0);
    }
}

TEST(DamageIndicatorTest, AtTheFullViewAPulseStandsStill)
{
    PlayLevel level;
    DamageIndicatorClass& glow = level.RedGlow();
    glow.active = 1;
    level.RunFrames(100);
    EXPECT_EQ(glow.active, 1);
    EXPECT_EQ(glow.glowLevel, 0.0f);
    EXPECT_EQ(glow.GetOpacity(), 0.0f);
}

// The glow holds while paused, shows nothing in the finale though it still
// pulses, and pulses on the play level only.
TEST(DamageIndicatorTest, PauseHoldsItAndTheFinaleHidesIt)
{
    PlayLevel level;
    DamageIndicatorClass& glow = level.RedGlow();
    level.Camera().SetFOV(35.0f);
    glow.active = 1;
    glow.glowLevel = 40.0f;
    level.Game().paused = 1;
    level.RunFrames(3);
    EXPECT_EQ(glow.glowLevel, 40.0f);
    EXPECT_EQ(glow.GetOpacity(), 0.0f);

    level.Game().paused = 0;
    level.RunFrames(1);
    EXPECT_EQ(glow.GetOpacity(), 0.4f);
    EXPECT_EQ(glow.glowLevel, 43.0f);

    level.Game().actIndex = 5;
    level.Game().conversationIndex = 6;
    level.Camera().recovering = 1; // keeps the view from closing fast
    level.Camera().SetFOV(35.0f);
    level.RunFrames(1);
    EXPECT_EQ(glow.GetOpacity(), 0.0f);
    EXPECT_GT(glow.glowLevel, 43.0f);
}

TEST(DamageIndicatorTest, PulsesOnThePlayLevelOnly)
{
    GameTest::RunningGame running(2);
    running.harness.RunFrames(3);
    Zemira::Layer& layer = *running.game->GetCurrentLevel()->GetLayer(0);
    auto* camera = new CameraClass(35.0f);
    camera->SetName("camera0");
    layer.AddGameObject(camera);
    auto* glow = new DamageIndicatorClass();
    glow->SetName("redglow");
    layer.AddGameObject(glow);
    running.harness.RunFrames(1);
    glow->active = 1;
    running.harness.RunFrames(5);
    EXPECT_EQ(glow->glowLevel, 0.0f);
    EXPECT_EQ(glow->active, 1);
}
} // namespace
