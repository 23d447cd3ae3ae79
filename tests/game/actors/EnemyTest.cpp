#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "foundation/math/Math_Vector2D.h"
#include "framework/sound/Zemira_Sound.h"
#include "game/actors/The_Varnok_BulletClass.h"
#include "game/actors/The_Varnok_CharacterTrailClass.h"
#include "tests/game/support/PlayLevelSupport.h"

namespace
{
using GameTest::PlayLevel;
using GameTest::VelocityOf;

// The way from the enemy to the player at an angle, long enough that its
// normalised angle is exactly that float (found by lengthening it).
Math::Vector2D WayAtExactAngle(float degrees)
{
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    for (float length = 100.0f; length < 200.0f; length += 1.0f)
    {
        Math::Vector2D way(static_cast<float>(std::cos(radians) * length),
                           static_cast<float>(std::sin(radians) * length));
        Math::Vector2D unit = way;
        unit.Normalize();
        if (unit.GetAngle() == degrees)
            return way;
    }
    ADD_FAILURE() << "no way at exactly " << degrees;
    return {};
}

// An enemy runs straight at the player at 2 units a second, every frame
// anew, facing where it runs by the eight-way rule; exactly on a sector
// bound it keeps the animation it had.
TEST(EnemyTest, ChasesThePlayerAtTwoFacingItsWay)
{
    struct Case
    {
        // From the enemy to the player (who stands at the origin).
        Math::Vector2D way;
        uint32_t animationBefore;
        uint32_t animation;
    };
    const Case cases[] = {
        {{300.0f, 0.0f}, 0, 3},         {{0.0f, 300.0f}, 0, 1},          {{-300.0f, 0.0f}, 0, 2},
        {{0.0f, -300.0f}, 1, 0},        {{200.0f, 200.0f}, 0, 7},        {{-200.0f, 200.0f}, 0, 6},
        {{-200.0f, -200.0f}, 0, 4},     {{200.0f, -200.0f}, 0, 5},       {WayAtExactAngle(67.5f), 0, 0},
        {WayAtExactAngle(67.5f), 5, 5}, {WayAtExactAngle(202.5f), 3, 3},
    };
    PlayLevel level;
    EnemyClass& enemy = level.AddEnemy({500.0f, 500.0f});
    level.RunFrames(1);
    for (const Case& c : cases)
    {
        ASSERT_EQ(level.Player().GetPosition(), Math::Point2D(0.0f, 0.0f));
        PlayLevel::Teleport(enemy, Math::Point2D(-c.way.x, -c.way.y));
        enemy.SetCurrentAnimationIndex(c.animationBefore, false);
        level.RunFrames(1);
        Math::Vector2D expected = c.way;
        expected.Normalize();
        expected *= 2.0f;
        EXPECT_EQ(VelocityOf(enemy), expected) << c.way.x << ", " << c.way.y;
        EXPECT_EQ(enemy.GetCurrentAnimationIndex(), c.animation) << c.way.x << ", " << c.way.y;
    }
}

// Only an enemy named "enemy" acts: the template and a copy named otherwise
// neither move, nor drop trails, nor hurt; every enemy, though, is halted
// while the game is paused.
TEST(EnemyTest, OnlyEnemiesNamedEnemyActButPauseHaltsThemAll)
{
    PlayLevel level;
    EnemyClass& template0 = *FindObject<EnemyClass>("enemy0");
    EnemyClass& other = level.AddEnemy({0.0f, 0.0f});
    other.SetName("Enemy");
    level.RunFrames(1);
    other.lastTrailTime = PlayLevel::NextFrameMilliseconds() - 5000;
    level.RunFrames(30);
    EXPECT_EQ(VelocityOf(template0), Math::Vector2D(0.0f, 0.0f));
    EXPECT_EQ(template0.GetPosition(), Math::Point2D(10000.0f, 10000.0f));
    EXPECT_EQ(level.Count("trail"), 0u);
    EXPECT_EQ(level.Camera().GetFOV(), 55.0f) << "the copy lay on the player without hurting";
    EXPECT_EQ(level.RedGlow().active, 0);

    template0.SetVelocity(Math::Vector2D(3.0f, 4.0f));
    other.SetVelocity(Math::Vector2D(-3.0f, 4.0f));
    level.Game().paused = 1;
    level.RunFrames(1);
    EXPECT_EQ(VelocityOf(template0), Math::Vector2D(0.0f, 0.0f));
    EXPECT_EQ(VelocityOf(other), Math::Vector2D(0.0f, 0.0f));
}

// A trail piece drops when 200 ms or more (unsigned) have passed since the
// last one, never while paused; it is a shown copy of "dummyPlayer" where
// the enemy stands, with the enemy's animation.
TEST(EnemyTest, DropsATrailPieceEveryTwoHundredMilliseconds)
{
    struct Case
    {
        int64_t sinceLastTrail;
        bool paused;
        bool drops;
    };
    const Case cases[] = {
        {199, false, false}, {200, false, true}, {201, false, true},
        {0, false, false},   {-1, false, true},  {5000, true, false},
    };
    PlayLevel level;
    EnemyClass& enemy = level.AddEnemy({300.0f, -300.0f});
    level.RunFrames(1);
    for (const Case& c : cases)
    {
        for (Zemira::GameObject* piece : level.Named("trail"))
            piece->Destroy();
        level.Game().paused = 0;
        enemy.lastTrailTime = PlayLevel::NextFrameMilliseconds();
        level.RunFrames(1);
        ASSERT_EQ(level.Count("trail"), 0u);

        level.Game().paused = c.paused ? 1 : 0;
        const uint32_t now = PlayLevel::NextFrameMilliseconds();
        const uint32_t last = now - static_cast<uint32_t>(c.sinceLastTrail);
        enemy.lastTrailTime = last;
        const Math::Point2D where = enemy.GetPosition();
        level.RunFrames(1);
        EXPECT_EQ(enemy.lastTrailTime, c.drops ? now : last) << c.sinceLastTrail;
        ASSERT_EQ(level.Count("trail"), c.drops ? 1u : 0u) << c.sinceLastTrail;
        if (!c.drops)
            continue;
        auto* piece = dynamic_cast<CharacterTrailClass*>(level.Named("trail")[0]);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->GetPosition(), where);
        EXPECT_EQ(piece->GetCurrentAnimationIndex(), enemy.GetCurrentAnimationIndex());
        EXPECT_EQ(piece->GetCurrentAnimationIndex(), 6u);
        EXPECT_TRUE(piece->GetVisible());
        EXPECT_EQ(piece->GetLayer(), &level.PlayLayer());
    }
}

// A piece starts at the template's opacity (0.6) and loses the frame time at
// each update, held while paused; it goes once nothing is left, in 0.6 s of
// play. The template itself never fades.
TEST(EnemyTest, TrailPiecesFadeOutInSixTenthsOfASecondOfPlay)
{
    PlayLevel level;
    EnemyClass& enemy = level.AddEnemy({300.0f, 300.0f});
    level.RunFrames(1);
    enemy.lastTrailTime = PlayLevel::NextFrameMilliseconds() - 200;
    level.RunFrames(1);
    ASSERT_EQ(level.Count("trail"), 1u);
    Zemira::GameObject& piece = *level.Named("trail")[0];
    enemy.Destroy(); // no more pieces
    ASSERT_FLOAT_EQ(piece.GetOpacity(), 0.6f);

    float expected = 0.6f;
    int32_t updates = 0;
    bool pausedOnce = false;
    while (!piece.IsDestroyRequested() && updates < 60)
    {
        ASSERT_GT(piece.GetOpacity(), 0.0f);
        const bool pause = updates == 10 && !pausedOnce;
        pausedOnce = pausedOnce || pause;
        level.Game().paused = pause ? 1 : 0;
        level.RunFrames(1);
        if (pause)
        {
            EXPECT_EQ(piece.GetOpacity(), expected) << "held while paused";
            continue;
        }
        expected -= 1.0f / 60.0f;
        ++updates;
        EXPECT_NEAR(piece.GetOpacity(), expected, 1e-6f) << updates;
    }
    EXPECT_LE(piece.GetOpacity(), 0.0f);
    EXPECT_GE(updates, 36);
    EXPECT_LE(updates, 37);
    level.RunFrames(1);
    EXPECT_EQ(level.Count("trail"), 0u);
    EXPECT_FLOAT_EQ(FindObject<Zemira::Sprite>("dummyPlayer")->GetOpacity(), 0.6f);
}

// Every frame an enemy touches the player narrows the view by 0.035, adds
// 0.0075 to the shake and arms the red glow, with the hurt sound. The first
// conversation keeps the camera's own changes out of the way.
TEST(EnemyTest, EachFrameOfContactHurtsThePlayer)
{
    PlayLevel level;
    ASSERT_EQ(level.Game().conversationIndex, 1);
    CameraClass& camera = level.Camera();
    EnemyClass& enemy = level.AddEnemy({30.0f, 0.0f});
    level.RunFrames(1);
    const Zemira::Sound* hurt = FindObject<Zemira::Sound>("hitPlayer");
    ASSERT_NE(hurt, nullptr);
    int32_t contacts = 0;
    for (int32_t frame = 0; frame < 40; ++frame)
    {
        const bool touching = enemy.GetCollisionData().IsCollidedWithSprite("player", true);
        const float fov = camera.GetFOV();
        const float shake = camera.shakeAmount;
        level.RunFrames(1);
        if (touching)
        {
            // The sound is short and plays in real time: heard right after the first touch.
            if (contacts == 0)
            {
                EXPECT_TRUE(hurt->IsPlaying());
            }
            ++contacts;
            EXPECT_EQ(camera.GetFOV(), fov - 0.035f) << frame;
            EXPECT_EQ(camera.shakeAmount, shake + 0.0075f) << frame;
            EXPECT_EQ(level.RedGlow().active, 1);
        }
        else
        {
            EXPECT_EQ(camera.GetFOV(), fov) << frame;
            EXPECT_EQ(camera.shakeAmount, shake) << frame;
        }
    }
    EXPECT_GE(contacts, 10);
    EXPECT_NEAR(camera.GetFOV(), 55.0f - 0.035f * static_cast<float>(contacts), 1e-4f);
    EXPECT_NEAR(camera.shakeAmount, 0.0075f * static_cast<float>(contacts), 1e-5f);
}

// A shot enemy dies: the dying sound, one living enemy fewer, and it is gone
// from the next frame on, so the count drops once however long the shot
// lies on it.
TEST(EnemyTest, AShotKillsTheEnemyAndTheCountDropsOnce)
{
    PlayLevel level;
    level.Game().enemiesAlive = 3;
    const Core::Pointer<EnemyClass> enemy = &level.AddEnemy({80.0f, 0.0f});
    level.AimAt(100, 0);
    level.RunFrames(1);
    FindObject<BulletClass>("bullet0")->Fire();
    int32_t frames = 0;
    while (!enemy->IsDestroyRequested() && frames < 30)
    {
        EXPECT_EQ(level.Game().enemiesAlive, 3);
        level.RunFrames(1);
        ++frames;
    }
    ASSERT_TRUE(enemy->IsDestroyRequested());
    EXPECT_EQ(level.Game().enemiesAlive, 2);
    EXPECT_TRUE(FindObject<Zemira::Sound>("enemyDie")->IsPlaying());
    level.RunFrames(10);
    EXPECT_EQ(enemy->GetLayer(), nullptr);
    EXPECT_EQ(level.Count("enemy"), 0u);
    EXPECT_EQ(level.Game().enemiesAlive, 2);
}

// Touch and shot are tested apart: an enemy shot in a frame in which it
// touches the player both hurts the player and dies. Contact with the player
// comes and goes as the bodies push apart, so the shot leaves a frame later
// at each try until it arrives in a frame of contact.
TEST(EnemyTest, AnEnemyShotWhileTouchingThePlayerHurtsAndDies)
{
    bool both = false;
    for (int32_t delay = 0; delay < 4 && !both; ++delay)
    {
        PlayLevel level;
        level.Game().enemiesAlive = 1;
        CameraClass& camera = level.Camera();
        const Core::Pointer<EnemyClass> enemy = &level.AddEnemy({28.0f, 0.0f});
        level.AimAt(100, 0);
        level.RunFrames(1 + delay);
        FindObject<BulletClass>("bullet0")->Fire();
        while (!enemy->IsDestroyRequested())
        {
            const Zemira::CollisionData hits = enemy->GetCollisionData();
            both = hits.IsCollidedWithSprite("player", true) && hits.IsCollidedWithSprite("bullet", true);
            const float fov = camera.GetFOV();
            level.RunFrames(1);
            ASSERT_LT(level.Harness().GetFrameCount(), 60);
            if (!both)
                continue;
            EXPECT_EQ(camera.GetFOV(), fov - 0.035f);
            EXPECT_TRUE(enemy->IsDestroyRequested());
            EXPECT_EQ(level.Game().enemiesAlive, 0);
        }
    }
    EXPECT_TRUE(both) << "the shot met the enemy while it touched the player";
}
} // namespace
