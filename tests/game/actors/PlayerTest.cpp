#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Input_Mouse.h"
#include "foundation/math/Math_Vector2D.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/loop/Zemira_Layer.h"
#include "game/actors/The_Varnok_Facing.h"
#include "tests/game/support/PlayLevelSupport.h"

namespace
{
using GameTest::PlayLevel;
using GameTest::VelocityOf;

// Every sector of the rule, its two bounds exactly (no sector: the sprite
// keeps what it had) and a hair inside each side.
TEST(FacingRuleTest, PicksTheAnimationOfTheSectorAndNoneOnABound)
{
    struct Case
    {
        float angle;
        std::optional<uint32_t> animation;
    };
    const Case cases[] = {
        {0.0f, 3u},      {22.4999f, 3u},  {22.5f, std::nullopt},  {22.5001f, 7u},
        {45.0f, 7u},     {67.4999f, 7u},  {67.5f, std::nullopt},  {67.5001f, 1u},
        {90.0f, 1u},     {112.4999f, 1u}, {112.5f, std::nullopt}, {112.5001f, 6u},
        {135.0f, 6u},    {157.4999f, 6u}, {157.5f, std::nullopt}, {157.5001f, 2u},
        {180.0f, 2u},    {202.4999f, 2u}, {202.5f, std::nullopt}, {202.5001f, 4u},
        {225.0f, 4u},    {247.4999f, 4u}, {247.5f, std::nullopt}, {247.5001f, 0u},
        {270.0f, 0u},    {292.4999f, 0u}, {292.5f, std::nullopt}, {292.5001f, 5u},
        {315.0f, 5u},    {337.4999f, 5u}, {337.5f, std::nullopt}, {337.5001f, 3u},
        {359.9999f, 3u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFacingAnimation(c.angle), c.animation) << c.angle;
}

// The player turns to the mouse, seen from the middle of the screen with y
// up, and the spotlight turns with the aim. The mouse offsets lie within a
// thousandth of a degree on either side of each sector bound.
TEST(PlayerTest, FacesTheMouseAndTurnsTheSpotlight)
{
    struct Case
    {
        int32_t dx, dy;
        uint32_t animation;
    };
    const Case cases[] = {
        {0, 0, 1}, // no aim at all: 90 degrees
        {100, 0, 3},    {0, 100, 1},   {-100, 0, 2},   {0, -100, 0},   {169, 70, 3},
        {239, 99, 7},   {99, 239, 7},  {70, 169, 1},   {-70, 169, 1},  {-99, 239, 6},
        {-239, 99, 6},  {-169, 70, 2}, {-169, -70, 2}, {-239, -99, 4}, {-99, -239, 4},
        {-70, -169, 0}, {70, -169, 0}, {99, -239, 5},  {239, -99, 5},  {169, -70, 3},
    };
    PlayLevel level;
    for (const Case& c : cases)
    {
        level.AimAt(c.dx, c.dy);
        level.RunFrames(1);
        Math::Vector2D aim(static_cast<float>(c.dx), static_cast<float>(c.dy));
        aim.Normalize();
        EXPECT_EQ(level.Player().GetCurrentAnimationIndex(), c.animation) << c.dx << ", " << c.dy;
        EXPECT_FLOAT_EQ(FindObject<Zemira::Sprite>("spotlight")->GetRotationAngle(), aim.GetAngle())
            << c.dx << ", " << c.dy;
    }
}

// Each held key pushes for one physics step with the speed truncated toward
// zero; below a speed of 1 the push is nothing, though the walk still plays.
TEST(PlayerTest, KeysPushByTheTruncatedSpeed)
{
    struct Case
    {
        std::vector<int32_t> keys;
        float speed;
        int32_t forceX, forceY;
        // The velocity after one frame's push.
        float vx, vy;
    };
    const float push = 100.0f / 60.0f; // one 1/60 s step of a force of 100 on a mass of 1
    const Case cases[] = {
        {{Input::kKeyD}, 100.0f, 100, 0, push, 0.0f},
        {{Input::kKeyA}, 100.0f, -100, 0, -push, 0.0f},
        {{Input::kKeyW}, 100.0f, 0, 100, 0.0f, push},
        {{Input::kKeyS}, 100.0f, 0, -100, 0.0f, -push},
        {{Input::kKeyW, Input::kKeyD}, 100.0f, 100, 100, push, push},
        {{Input::kKeyA, Input::kKeyD}, 100.0f, 100, 0, 0.0f, 0.0f},
        {{Input::kKeyD}, 100.9f, 100, 0, push, 0.0f},
        {{Input::kKeyA}, 100.9f, -100, 0, -push, 0.0f},
        {{Input::kKeyD}, 1.0f, 1, 0, 1.0f / 60.0f, 0.0f},
        {{Input::kKeyD}, 0.99f, 0, 0, 0.0f, 0.0f},
        {{Input::kKeyS}, 0.1f, 0, 0, 0.0f, 0.0f},
    };
    PlayLevel level;
    PlayerClass& player = level.Player();
    for (const Case& c : cases)
    {
        // At rest at the origin, the walk stopped, the last pushes spent.
        level.Harness().ReleaseAllKeys();
        player.Play(false);
        player.SetVelocity(Math::Vector2D(0.0f, 0.0f));
        PlayLevel::Teleport(player, Math::Point2D(0.0f, 0.0f));
        level.RunFrames(1);
        player.forceX = player.forceY = 0;
        ASSERT_EQ(VelocityOf(player), Math::Vector2D(0.0f, 0.0f));
        ASSERT_FALSE(player.GetNode()->IsPlaying());

        player.speed = c.speed;
        for (int32_t key : c.keys)
            level.Harness().PressKey(key);
        level.RunFrames(1);
        const Math::Vector2D velocity = VelocityOf(player);
        EXPECT_EQ(player.forceX, c.forceX) << c.speed;
        EXPECT_EQ(player.forceY, c.forceY) << c.speed;
        EXPECT_NEAR(velocity.x, c.vx, 1e-5f) << c.speed;
        EXPECT_NEAR(velocity.y, c.vy, 1e-5f) << c.speed;
        EXPECT_TRUE(player.GetNode()->IsPlaying()) << "a key plays the walk";
        if (c.vx == 0.0f && c.vy == 0.0f)
        {
            EXPECT_EQ(player.GetPosition(), Math::Point2D(0.0f, 0.0f));
        }
    }
}

// A push lives one physics step; after it the only change to the velocity is
// the division by 1.41 at each update.
TEST(PlayerTest, VelocityIsDividedByOnePointFourOneEachFrame)
{
    PlayLevel level;
    PlayerClass& player = level.Player();
    level.Harness().PressKey(Input::kKeyD);
    level.RunFrames(1);
    level.Harness().ReleaseKey(Input::kKeyD);
    Math::Vector2D expected = VelocityOf(player);
    ASSERT_GT(expected.x, 0.0f);
    for (int32_t frame = 0; frame < 5; ++frame)
    {
        level.RunFrames(1);
        expected.x /= 1.41f;
        EXPECT_EQ(VelocityOf(player), expected) << frame;
    }
    player.SetVelocity(Math::Vector2D(-14.1f, 2.82f));
    level.RunFrames(1);
    EXPECT_EQ(VelocityOf(player), Math::Vector2D(-14.1f / 1.41f, 2.82f / 1.41f));
}

// The player's own shadow: one copy in layer 1, shown, 12 units below the
// player after every update, paused or not.
TEST(PlayerTest, TheShadowFollowsTwelveUnitsBelowAlsoWhilePaused)
{
    PlayLevel level;
    PlayerClass& player = level.Player();
    ASSERT_NE(player.shadow.Get(), nullptr);
    EXPECT_EQ(player.shadow->GetLayer(), &level.PlayLayer());
    EXPECT_TRUE(player.shadow->GetVisible());
    EXPECT_EQ(level.Count("playerShadow"), 1u);
    EXPECT_EQ(level.Count("shadow"), 1u) << "the level's own shadow stays where it was";

    level.Harness().PressKey(Input::kKeyW);
    level.Harness().PressKey(Input::kKeyA);
    for (int32_t frame = 0; frame < 4; ++frame)
    {
        level.RunFrames(1);
        // The update placed the shadow; physics moved the player after it.
        const Math::Point2D before = player.GetPosition();
        level.Game().paused = frame >= 2;
        level.RunFrames(1);
        if (level.Game().paused)
        {
            EXPECT_EQ(player.GetPosition(), before);
        }
        EXPECT_EQ(player.shadow->GetPosition(), Math::Point2D(before.x, before.y - 12.0f)) << frame;
    }
    EXPECT_EQ(level.Count("playerShadow"), 1u);
}

// While paused the velocity is zeroed every frame and neither key nor click
// nor mouse is read.
TEST(PlayerTest, PauseHoldsThePlayerAndIgnoresInput)
{
    PlayLevel level;
    PlayerClass& player = level.Player();
    level.AllowFire();
    level.AimAt(-100, 0);
    level.RunFrames(1);
    ASSERT_EQ(player.GetCurrentAnimationIndex(), 2u);
    player.SetVelocity(Math::Vector2D(30.0f, -30.0f));
    level.Game().paused = 1;
    level.AimAt(100, 0);
    level.Harness().PressKey(Input::kKeyD);
    level.Click();
    level.RunFrames(2);
    EXPECT_EQ(VelocityOf(player), Math::Vector2D(0.0f, 0.0f));
    EXPECT_EQ(player.GetCurrentAnimationIndex(), 2u);
    EXPECT_EQ(player.forceX, 0);
    EXPECT_EQ(player.lastShotTime, 0u);
    EXPECT_FALSE(player.GetNode()->IsPlaying());
}

// A click fires when the conversation index is 2 or more, the rooms allow
// it and more than 1000 ms (unsigned) have passed since the last shot.
TEST(PlayerTest, FiresOnlyWhenEveryGateIsOpen)
{
    struct Case
    {
        int32_t conversationIndex;
        uint8_t mayShoot;
        // The clock of the click minus the last shot (as the player sees it).
        int64_t sinceLastShot;
        bool fires;
    };
    const Case cases[] = {
        {2, 1, 1001, true},
        {2, 1, 1000, false},
        {2, 1, 999, false},
        {6, 1, 5000, true},
        {1, 1, 5000, false},
        {0, 1, 5000, false},
        {2, 0, 5000, false},
        // A last shot "after" the clock (it wrapped) is long ago.
        {2, 1, -5, true},
    };
    PlayLevel level;
    PlayerClass& player = level.Player();
    for (const Case& c : cases)
    {
        level.RunFrames(1); // the button is seen up before the next click
        level.Game().conversationIndex = c.conversationIndex;
        level.Game().mayShoot = c.mayShoot;
        const uint32_t now = PlayLevel::NextFrameMilliseconds();
        const uint32_t last = now - static_cast<uint32_t>(c.sinceLastShot);
        player.lastShotTime = last;
        level.Click();
        EXPECT_EQ(player.lastShotTime, c.fires ? now : last)
            << c.conversationIndex << " " << int(c.mayShoot) << " " << c.sinceLastShot;
    }
}

// The button going down fires; holding it fires nothing more, and the next
// click fires only once the second has passed.
TEST(PlayerTest, HoldingTheButtonFiresOnce)
{
    PlayLevel level;
    PlayerClass& player = level.Player();
    level.AllowFire();
    level.Harness().PressButton(Input::Mouse::kLeft);
    const uint32_t first = PlayLevel::NextFrameMilliseconds();
    level.RunFrames(1);
    EXPECT_EQ(player.lastShotTime, first);
    level.RunFrames(120);
    EXPECT_EQ(player.lastShotTime, first);
    level.Harness().ReleaseButton(Input::Mouse::kLeft);
    level.RunFrames(1);
    const uint32_t second = PlayLevel::NextFrameMilliseconds();
    level.Click();
    EXPECT_EQ(player.lastShotTime, second);
}

// A click that a pause menu button takes is the menu's: "resumegame" closes
// the menu before the player's update, and the player fires nothing, in the
// frame of the click or the next. Back in play, a click fires again.
TEST(PlayerTest, AClickOnResumeGameIsNotAShot)
{
    PlayLevel level;
    PlayerClass& player = level.Player();
    ::Test::GameHarness& harness = level.Harness();
    level.AllowFire();
    // The HUD's (0, 200), where "resumegame" shows while paused.
    level.AimAt(0, 200);
    level.RunFrames(2);
    const uint32_t first = PlayLevel::NextFrameMilliseconds();
    level.Click();
    ASSERT_EQ(player.lastShotTime, first) << "a click in play fires";
    // Well past the least time between shots.
    level.RunFrames(70);

    harness.PressKey(Input::kKeyEscape);
    level.RunFrames(1);
    harness.ReleaseKey(Input::kKeyEscape);
    level.RunFrames(2);
    ASSERT_EQ(level.Game().paused, 1);
    ASSERT_EQ(FindObject<Zemira::Sprite>("resumegame")->GetCurrentFrameIndex(), 1u);

    harness.PressButton(Input::Mouse::kLeft);
    level.RunFrames(1);
    EXPECT_EQ(level.Game().paused, 0);
    EXPECT_EQ(player.lastShotTime, first);
    level.RunFrames(1);
    harness.ReleaseButton(Input::Mouse::kLeft);
    level.RunFrames(1);
    EXPECT_EQ(player.lastShotTime, first);
    EXPECT_EQ(level.Count("bullet"), 0u);

    const uint32_t second = PlayLevel::NextFrameMilliseconds();
    level.Click();
    EXPECT_EQ(player.lastShotTime, second);
}
} // namespace
