#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "collision/Collision_Actor.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Random.h"
#include "framework/sound/Zemira_Sound.h"
#include "game/actors/The_Varnok_EndSpawnClass.h"
#include "game/actors/The_Varnok_EnemySpawnClass.h"
#include "game/actors/The_Varnok_RoomClass.h"
#include "game/content/The_Varnok_CollisionActors.h"
#include "tests/game/support/PlayLevelSupport.h"

namespace
{
using GameTest::PlayLevel;

const Math::Point2D kSpawnPlace{300.0f, 200.0f};

// A copy of the spawn template where the level's act builds put one: same
// name, hidden, in layer 1.
EnemySpawnClass& AddSpawn(PlayLevel& level, uint32_t animation = 1)
{
    auto& spawn = *static_cast<EnemySpawnClass*>(FindObject<EnemySpawnClass>("trigger")->Clone());
    spawn.SetPosition(kSpawnPlace);
    spawn.SetCurrentAnimationIndex(animation, false);
    level.PlayLayer().AddGameObject(&spawn);
    return spawn;
}

// The player walks onto the spawn's wall (both bodies are filtered, so they
// pass through each other).
void TouchSpawn(PlayLevel& level)
{
    PlayLevel::Teleport(level.Player(), Math::Point2D(kSpawnPlace.x + 30.0f, kSpawnPlace.y));
}

std::vector<Math::Point2D> EnemyPlaces(const PlayLevel& level)
{
    std::vector<Math::Point2D> places;
    for (const Zemira::GameObject* enemy : level.Named("enemy"))
        places.push_back(enemy->GetPosition());
    return places;
}

// The player's first touch releases two shown enemies at the spawn's hot
// spots and a cage over the spawn (frame 8 of the room), counts the enemies,
// plays the spawn sound and removes the spawn: it never releases again.
TEST(SpawnTest, TheFirstTouchReleasesTwoEnemiesAndACage)
{
    PlayLevel level;
    level.Game().enemiesAlive = 1;
    const Core::Pointer<EnemySpawnClass> spawn = &AddSpawn(level);
    level.RunFrames(2);
    EXPECT_EQ(level.Count("enemy"), 0u) << "nothing without a touch";
    EXPECT_EQ(spawn->triggered, 0);

    TouchSpawn(level);
    level.RunFrames(2);
    ASSERT_EQ(level.Count("enemy"), 2u);
    EXPECT_EQ(EnemyPlaces(level), (std::vector<Math::Point2D>{{287.0f, 215.0f}, {304.0f, 196.0f}}));
    for (const Zemira::GameObject* enemy : level.Named("enemy"))
    {
        EXPECT_TRUE(dynamic_cast<const EnemyClass*>(enemy));
        EXPECT_TRUE(enemy->GetVisible());
        EXPECT_EQ(enemy->GetLayer(), &level.PlayLayer());
    }
    EXPECT_EQ(level.Game().enemiesAlive, 3);
    ASSERT_EQ(level.Count("enclosedRoom"), 1u);
    auto* cage = dynamic_cast<RoomClass*>(level.Named("enclosedRoom")[0]);
    ASSERT_NE(cage, nullptr);
    EXPECT_EQ(cage->GetPosition(), kSpawnPlace);
    EXPECT_EQ(cage->GetCurrentFrameIndex(), 8u);
    EXPECT_TRUE(cage->GetVisible());
    EXPECT_EQ(spawn->triggered, 1);
    EXPECT_TRUE(spawn->IsDestroyRequested());
    EXPECT_TRUE(FindObject<Zemira::Sound>("spawn")->IsPlaying());

    level.RunFrames(5);
    EXPECT_EQ(spawn->GetLayer(), nullptr);
    EXPECT_EQ(level.Game().enemiesAlive, 3);
    EXPECT_EQ(level.Count("enclosedRoom"), 1u);
}

// The enemies appear at hot spots 0 and 1 of the spawn's current frame, at
// the origin where the frame has fewer.
TEST(SpawnTest, EnemiesAppearAtTheHotSpotsOrAtTheOrigin)
{
    // The spawn's actor with a single point in its larger frame.
    static constexpr CollisionActors::Segment kWalls[] = {
        {{-44, 44}, {44, 44}}, {{-44, -44}, {-44, 44}}, {{44, 44}, {44, -44}}, {{44, -44}, {-44, -44}}};
    static constexpr CollisionActors::Point kOnePoint[] = {{-13, 15}};
    static constexpr CollisionActors::Frame kFrame[] = {{{64, -64, 64, -64}, kWalls, {}, kOnePoint}};
    static constexpr CollisionActors::Animation kAnimations[] = {{1, kFrame}, {1, kFrame}};
    static constexpr CollisionActors::Actor kOneHotSpot{kAnimations};

    struct Case
    {
        const char* frame;
        uint32_t animation;
        bool oneHotSpot;
        std::vector<Math::Point2D> places;
    };
    const Case cases[] = {
        {"two hot spots", 1, false, {{287.0f, 215.0f}, {304.0f, 196.0f}}},
        {"no hot spot", 0, false, {{0.0f, 0.0f}, {0.0f, 0.0f}}},
        {"one hot spot", 1, true, {{287.0f, 215.0f}, {0.0f, 0.0f}}},
    };
    for (const Case& c : cases)
    {
        PlayLevel level;
        EnemySpawnClass& spawn = AddSpawn(level, c.animation);
        if (c.oneHotSpot)
        {
            level.Game().AddCollisionAssets(CollisionActors::BuildCollisionActor(kOneHotSpot));
            spawn.SetCollisionActorIndex(static_cast<int32_t>(level.Game().GetCollisionAssets().size() - 1));
            spawn.BindCollisionActor();
        }
        TouchSpawn(level);
        level.RunFrames(2);
        EXPECT_EQ(EnemyPlaces(level), c.places) << c.frame;
        EXPECT_EQ(level.Game().enemiesAlive, 2) << c.frame;
    }
}

// A spawn without a collision object (as a network client builds it) never
// sees the player: it releases nothing, yet still goes in the last act.
TEST(SpawnTest, ASpawnWithoutACollisionObjectReleasesNothing)
{
    PlayLevel level;
    const Core::Pointer<EnemySpawnClass> spawn = &AddSpawn(level);
    spawn->RemoveCollision();
    ASSERT_EQ(spawn->GetCollisionObject(), nullptr);
    TouchSpawn(level);
    level.RunFrames(3);
    EXPECT_EQ(level.Count("enemy"), 0u);
    EXPECT_EQ(level.Count("enclosedRoom"), 0u);
    EXPECT_EQ(spawn->triggered, 0);
    EXPECT_EQ(level.Game().enemiesAlive, 0);
    level.Game().actIndex = 5;
    level.RunFrames(2);
    EXPECT_EQ(spawn->GetLayer(), nullptr);
    EXPECT_EQ(level.Count("enemy"), 0u);
}

// When the last act begins every spawn goes: an untouched one without
// releasing anything, a touched one after releasing in that same update.
TEST(SpawnTest, TheLastActClearsTheSpawnsAway)
{
    struct Case
    {
        bool touched;
        size_t enemies;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 2}})
    {
        PlayLevel level;
        const Core::Pointer<EnemySpawnClass> spawn = &AddSpawn(level);
        if (c.touched)
            TouchSpawn(level);
        level.RunFrames(1);
        level.Game().actIndex = 5;
        level.RunFrames(1);
        EXPECT_TRUE(spawn->IsDestroyRequested()) << c.touched;
        EXPECT_EQ(level.Count("enemy"), c.enemies) << c.touched;
        EXPECT_EQ(level.Count("enclosedRoom"), c.touched ? 1u : 0u) << c.touched;
        EXPECT_EQ(spawn->triggered, c.touched ? 1 : 0);
        level.RunFrames(1);
        EXPECT_EQ(spawn->GetLayer(), nullptr);
        EXPECT_EQ(level.Count("enemy"), c.enemies) << c.touched;
    }
}

// Only an end spawn named "endTrigger1" acts, and only in the last act: in
// its first update there it releases four enemies within 50 units on each
// axis and goes.
TEST(SpawnTest, EndSpawnsReleaseFourEnemiesInTheLastActOnly)
{
    struct Case
    {
        const char* name;
        int32_t act;
        bool releases;
    };
    const Case cases[] = {
        {"endTrigger1", 5, true}, {"endTrigger1", 4, false}, {"endTrigger1", 1, false},
        {"endTrigger", 5, false}, {"EndTrigger1", 5, false},
    };
    for (const Case& c : cases)
    {
        PlayLevel level;
        auto* spawn = static_cast<EndSpawnClass*>(FindObject<EndSpawnClass>("endTrigger")->Clone());
        const Core::Pointer<EndSpawnClass> held = spawn;
        spawn->SetName(c.name);
        spawn->SetPosition(kSpawnPlace);
        level.PlayLayer().AddGameObject(spawn);
        level.Game().actIndex = c.act;
        level.Game().enemiesAlive = 1;
        level.RunFrames(3);
        EXPECT_EQ(spawn->IsDestroyRequested(), c.releases) << c.name << " " << c.act;
        ASSERT_EQ(level.Count("enemy"), c.releases ? 4u : 0u) << c.name << " " << c.act;
        EXPECT_EQ(level.Game().enemiesAlive, c.releases ? 5 : 1);
        for (const Math::Point2D& place : EnemyPlaces(level))
        {
            EXPECT_LE(std::abs(place.x - kSpawnPlace.x), 50.0f);
            EXPECT_LE(std::abs(place.y - kSpawnPlace.y), 50.0f);
        }
    }
}

// Each enemy's y offset is drawn before its x offset. Making a copy draws
// from the same generator (its bounding volume's colour), so the expected
// places come from the same copies and draws in the same order.
TEST(SpawnTest, EndSpawnsDrawTheYOffsetFirst)
{
    PlayLevel level;
    level.Game().actIndex = 5;
    auto* spawn = static_cast<EndSpawnClass*>(FindObject<EndSpawnClass>("endTrigger")->Clone());
    const Core::Pointer<EndSpawnClass> held = spawn;
    spawn->SetName("endTrigger1");
    spawn->SetPosition(kSpawnPlace);
    for (uint32_t seed : {1u, 77u, 4242u})
    {
        Zemira::RandomSeed(seed);
        std::vector<Math::Point2D> expected;
        for (int32_t i = 0; i < 4; ++i)
        {
            const Core::Pointer<Core::Object> copy = FindObject<EnemyClass>("enemy0")->Clone();
            const float dy = static_cast<float>(Zemira::RandomIntRange(-50, 50));
            const float dx = static_cast<float>(Zemira::RandomIntRange(-50, 50));
            expected.push_back({kSpawnPlace.x + dx, kSpawnPlace.y + dy});
        }
        for (Zemira::GameObject* enemy : level.Named("enemy"))
            level.PlayLayer().RemoveGameObject(enemy);
        Zemira::RandomSeed(seed);
        spawn->Update(1.0f / 60.0f);
        EXPECT_EQ(EnemyPlaces(level), expected) << seed;
    }
}
} // namespace
