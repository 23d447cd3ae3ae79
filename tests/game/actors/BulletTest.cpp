#include <gtest/gtest.h>

#include "foundation/math/Math_Vector2D.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "framework/sound/Zemira_Sound.h"
#include "game/actors/The_Varnok_BulletClass.h"
#include "tests/game/support/PlayLevelSupport.h"

namespace
{
using GameTest::PlayLevel;
using GameTest::VelocityOf;

BulletClass& Template()
{
    return *FindObject<BulletClass>("bullet0");
}

// A shot leaves the player's position toward the mouse (seen from the
// middle of the screen, y up) at 10 units a second, carrying its trail; the
// template keeps the mouse position it was fired at.
TEST(BulletTest, FliesFromThePlayerTowardTheMouse)
{
    struct Case
    {
        int32_t dx, dy;
        Math::Vector2D velocity;
    };
    const Case cases[] = {
        {100, 0, {10.0f, 0.0f}},    {0, 100, {0.0f, 10.0f}},
        {-30, -40, {-6.0f, -8.0f}}, {3, -4, {6.0f, -8.0f}},
        {-511, 0, {-10.0f, 0.0f}},  {0, 0, {0.0f, 0.0f}}, // no direction: the shot stands still
    };
    PlayLevel level;
    PlayerClass& player = level.Player();
    PlayLevel::Teleport(player, Math::Point2D(40.0f, -25.0f));
    for (const Case& c : cases)
    {
        level.AimAt(c.dx, c.dy);
        level.RunFrames(1);
        Template().Fire();
        EXPECT_TRUE(FindObject<Zemira::Sound>("shoot")->IsPlaying());
        ASSERT_EQ(level.Count("bullet"), 1u);
        ASSERT_EQ(level.Count("btrail"), 1u);
        auto* shot = dynamic_cast<BulletClass*>(level.Named("bullet")[0]);
        auto* trail = dynamic_cast<Zemira::ParticleSystem*>(level.Named("btrail")[0]);
        ASSERT_NE(shot, nullptr);
        ASSERT_NE(trail, nullptr);
        EXPECT_EQ(Template().aimX, 512 + c.dx);
        EXPECT_EQ(Template().aimY, 384 + c.dy);
        EXPECT_EQ(VelocityOf(*shot), c.velocity) << c.dx << ", " << c.dy;
        EXPECT_EQ(shot->GetPosition(), player.GetPosition());
        EXPECT_EQ(trail->GetPosition(), player.GetPosition());
        EXPECT_EQ(trail->GetMountSupport(), shot);
        EXPECT_TRUE(shot->GetVisible());
        EXPECT_TRUE(trail->GetVisible());
        EXPECT_EQ(shot->GetLifeTime(), 0.5f);
        EXPECT_EQ(trail->GetLifeTime(), 0.5f);
        level.RunFrames(1);
        EXPECT_EQ(shot->GetLayer(), &level.PlayLayer());
        EXPECT_EQ(trail->GetLayer(), &level.PlayLayer());
        shot->Destroy();
        trail->Destroy();
        level.RunFrames(1);
    }
    EXPECT_FALSE(Template().GetVisible()) << "the template stays hidden where it waits";
    EXPECT_EQ(Template().GetPosition(), Math::Point2D(10000.0f, 10000.0f));
}

// A shot that meets nothing goes with its trail half a second after it was
// fired; the trail rides along with it the whole way.
TEST(BulletTest, AShotLivesHalfASecond)
{
    PlayLevel level;
    level.AllowFire();
    level.AimAt(0, 200);
    level.Click();
    ASSERT_EQ(level.Count("bullet"), 1u);
    Zemira::GameObject& shot = *level.Named("bullet")[0];
    Zemira::GameObject& trail = *level.Named("btrail")[0];
    int32_t frames = 1;
    while (shot.GetLayer() == nullptr || !shot.IsDestroyRequested())
    {
        ASSERT_LT(frames, 40);
        EXPECT_EQ(trail.GetPosition(), shot.GetPosition());
        level.RunFrames(1);
        ++frames;
    }
    EXPECT_TRUE(trail.IsDestroyRequested());
    EXPECT_GT(shot.GetPositionY(), 50.0f);
    EXPECT_EQ(shot.GetPositionX(), 0.0f);
    // 30 updates of 1/60 s make its age, a float sum, reach 0.5; it goes
    // once the age has passed the life time.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 31);
    level.RunFrames(1);
    EXPECT_EQ(level.Count("bullet"), 0u);
    EXPECT_EQ(level.Count("btrail"), 0u);
}

// With the player clicking as fast as it can, one shot and one trail exist
// at a time: the second of the fire interval outlasts the half second of a
// shot.
TEST(BulletTest, OneShotExistsAtATime)
{
    PlayLevel level;
    level.AllowFire();
    level.AimAt(-150, 80);
    int32_t shots = 0;
    uint32_t lastShot = level.Player().lastShotTime;
    for (int32_t frame = 0; frame < 4 * 60; frame += 2)
    {
        level.Click();
        level.RunFrames(1);
        EXPECT_LE(level.Count("bullet"), 1u);
        EXPECT_LE(level.Count("btrail"), 1u);
        if (level.Player().lastShotTime != lastShot)
        {
            lastShot = level.Player().lastShotTime;
            ++shots;
        }
    }
    EXPECT_EQ(shots, 4);
}

// A shot touching a room, an enemy or a cage goes at once with its trail;
// anything else it passes. While no trail exists a shot reacts to nothing.
TEST(BulletTest, GoesWhenItTouchesARoomAnEnemyOrACage)
{
    struct Case
    {
        const char* target;
        bool trail;
        bool stops;
    };
    const Case cases[] = {
        {"room", true, true},   {"enemy", true, true},          {"enclosedRoom", true, true},
        {"Room", true, false},  {"ceiling", true, false},       {"enemy0", true, false},
        {"room", false, false}, {"enclosedRoom", false, false},
    };
    PlayLevel level;
    level.AimAt(100, 0);
    for (const Case& c : cases)
    {
        // Any body of the enemies' size will do; only its name counts.
        // Counted: a shot enemy leaves the layer, and the layer lets it go.
        const Core::Pointer<EnemyClass> target = &level.AddEnemy({40.0f, 0.0f});
        target->SetName(c.target);
        level.RunFrames(1);
        Template().Fire();
        if (!c.trail)
            level.Named("btrail")[0]->Destroy();
        Zemira::GameObject& shot = *level.Named("bullet")[0];
        int32_t frames = 0;
        while (!shot.IsDestroyRequested())
        {
            level.RunFrames(1);
            ++frames;
        }
        if (c.stops)
        {
            EXPECT_LT(frames, 15) << c.target;
        }
        else
        {
            EXPECT_GE(frames, 30) << c.target << (c.trail ? "" : " without a trail");
        }
        // A removal unfiles the name at once.
        if (c.trail)
        {
            EXPECT_EQ(level.Count("btrail"), 0u) << c.target;
        }
        target->Destroy();
        level.RunFrames(1);
        ASSERT_EQ(level.Count("bullet"), 0u);
        ASSERT_EQ(level.Count("btrail"), 0u);
    }
}

// Without the player or the trail template there is no shot; without the
// shot sound the shot is silent.
TEST(BulletTest, NoShotWithoutThePlayerOrTheTrailTemplate)
{
    struct Case
    {
        const char* renamed;
        bool shot;
    };
    const Case cases[] = {{"player", false}, {"bulletrail", false}, {"shoot", true}};
    for (const Case& c : cases)
    {
        PlayLevel level;
        level.Named(c.renamed)[0]->SetName("gone");
        Template().Fire();
        EXPECT_EQ(level.Count("bullet"), c.shot ? 1u : 0u) << c.renamed;
        EXPECT_EQ(level.Count("btrail"), c.shot ? 1u : 0u) << c.renamed;
        level.RunFrames(2);
    }
}
} // namespace
