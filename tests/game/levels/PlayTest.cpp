#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/input/Input_KeyTable.h"
#include "game/actors/The_Varnok_BulletClass.h"
#include "tests/game/support/PlayLevelSupport.h"

namespace
{
using GameTest::PlayLevel;

float DistanceBetween(const Zemira::GameObject& a, const Zemira::GameObject& b)
{
    return std::hypot(a.GetPositionX() - b.GetPositionX(), a.GetPositionY() - b.GetPositionY());
}

// The whole loop on the level as the story lays it out, with scripted
// keyboard and mouse: once the intro is over the cage opens, the player
// walks, turns to the mouse and shoots one of the enemies closing in inside
// its room; the shot one dies, the others keep coming.
TEST(PlayTest, ThePlayerWalksAimsAndShootsWhileEnemiesCloseIn)
{
    PlayLevel level(false);
    ASSERT_EQ(level.Count("ActEnclosedRoom"), 1u);
    level.Game().conversationIndex = 2;
    level.RunFrames(1);
    EXPECT_EQ(level.Count("ActEnclosedRoom"), 0u);
    PlayerClass& player = level.Player();

    level.Harness().PressKey(Input::kKeyD);
    level.RunFrames(20);
    level.Harness().ReleaseKey(Input::kKeyD);
    level.RunFrames(10);
    EXPECT_GT(player.GetPositionX(), 20.0f);
    EXPECT_LT(player.GetPositionX(), 40.0f) << "still well inside the room at the origin";
    EXPECT_NEAR(player.GetPositionY(), 0.0f, 1e-3f);
    EXPECT_EQ(level.Game().mayShoot, 1) << "the room lets the player shoot";

    // Five enemies inside the room, the first straight ahead.
    std::vector<Core::Pointer<EnemyClass>> enemies;
    for (const Math::Point2D& place :
         {Math::Point2D(player.GetPositionX() + 32.0f, 3.0f), Math::Point2D(-40.0f, 40.0f),
          Math::Point2D(5.0f, -45.0f), Math::Point2D(-45.0f, -30.0f), Math::Point2D(40.0f, 45.0f)})
        enemies.push_back(&level.AddEnemy(place));
    level.Game().enemiesAlive = static_cast<int32_t>(enemies.size());
    level.RunFrames(1);
    std::vector<float> before;
    for (const Core::Pointer<EnemyClass>& enemy : enemies)
        before.push_back(DistanceBetween(*enemy, player));

    level.AimAt(120, 10);
    level.RunFrames(1);
    EXPECT_EQ(player.GetCurrentAnimationIndex(), 3u);
    level.Click();
    ASSERT_EQ(level.Count("bullet"), 1u);
    level.RunFrames(3);
    GameTest::SaveScreenshotIfAsked(level.Game(), "player-firing-among-enemies");

    int32_t frames = 0;
    while (!enemies[0]->IsDestroyRequested() && frames < 30)
    {
        level.RunFrames(1);
        ++frames;
    }
    EXPECT_TRUE(enemies[0]->IsDestroyRequested());
    EXPECT_EQ(level.Game().enemiesAlive, 4);
    for (size_t i = 1; i < enemies.size(); ++i)
    {
        EXPECT_FALSE(enemies[i]->IsDestroyRequested()) << i;
        EXPECT_LT(DistanceBetween(*enemies[i], player), before[i]) << i;
    }
    // Every 200 ms each of them leaves an after-image.
    level.RunFrames(12);
    EXPECT_GE(level.Count("trail"), 4u);
}
} // namespace
