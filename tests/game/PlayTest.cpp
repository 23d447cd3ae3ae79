#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/input/Input_KeyTable.h"
#include "game/The_Varnok_BulletClass.h"
#include "tests/game/PlayLevelSupport.h"

namespace
{
using GameTest::PlayLevel;

float DistanceBetween(const Zemira::GameObject& a, const Zemira::GameObject& b)
{
    return std::hypot(a.GetPositionX() - b.GetPositionX(), a.GetPositionY() - b.GetPositionY());
}

// The whole loop with scripted keyboard and mouse: the player walks, turns
// to the mouse and shoots one of the enemies closing in; the shot one dies,
// the others keep coming.
TEST(PlayTest, ThePlayerWalksAimsAndShootsWhileEnemiesCloseIn)
{
    PlayLevel level;
    level.AllowFire();
    // What the level's pause handling keeps clear and hidden during play.
    FindObject<Zemira::Sprite>("fadeOverlay")->SetOpacity(0.0f);
    for (const char* button : {"resumegame", "quitgame", "togglesound", "togglefullscreen", "yes", "no"})
        FindObject<Zemira::Sprite>(button)->SetVisible(false);
    PlayerClass& player = level.Player();

    level.Harness().PressKey(Input::kKeyD);
    level.RunFrames(20);
    level.Harness().ReleaseKey(Input::kKeyD);
    EXPECT_GT(player.GetPositionX(), 20.0f);
    EXPECT_NEAR(player.GetPositionY(), 0.0f, 1e-3f);

    std::vector<Core::Pointer<EnemyClass>> enemies;
    const Math::Point2D at = player.GetPosition();
    for (const Math::Vector2D& offset :
         {Math::Vector2D(60.0f, 5.0f), Math::Vector2D(-110.0f, 50.0f), Math::Vector2D(30.0f, 120.0f),
          Math::Vector2D(-50.0f, -110.0f), Math::Vector2D(120.0f, -90.0f)})
        enemies.push_back(&level.AddEnemy(Math::Point2D(at.x + offset.x, at.y + offset.y)));
    level.Game().enemiesAlive = static_cast<int32_t>(enemies.size());
    level.RunFrames(1);
    std::vector<float> before;
    for (const Core::Pointer<EnemyClass>& enemy : enemies)
        before.push_back(DistanceBetween(*enemy, player));

    // Aim at the first enemy: right, a little up (a shot flies 75 units).
    level.AimAt(120, 10);
    level.RunFrames(1);
    EXPECT_EQ(player.GetCurrentAnimationIndex(), 3u);
    level.Click();
    ASSERT_EQ(level.Count("bullet"), 1u);
    level.RunFrames(6);
    // The spotlight rides on the player (the overlay's own update puts it there).
    FindObject<Zemira::Sprite>("spotlight")->SetPosition(player.GetPosition());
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
    EXPECT_GT(level.Count("trail"), 0u);
}
} // namespace
