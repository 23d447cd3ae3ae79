#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/loop/Zemira_Random.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "game/actors/The_Varnok_BulletClass.h"
#include "game/actors/The_Varnok_PlayerClass.h"
#include "game/actors/The_Varnok_RoomClass.h"
#include "tests/game/support/PlayTestSupport.h"

namespace
{
using GameTest::AddSprite;

std::vector<float> Rgba(const Zemira::GameObject& object)
{
    const Math::Vector4D& c = object.GetModulationColor();
    return {c.x, c.y, c.z, c.w};
}
using GameTest::SmallGame;
using GameTest::Teleport;

// A room of the grid at the origin with nine frames, the player, its
// shadow and the spotlight with its two animations.
struct RoomGame
{
    explicit RoomGame(const char* roomName = "room", uint32_t frame = 0)
        : small(
              [roomName, frame](Zemira::Level& level)
              {
                  Zemira::Layer& layer = GameTest::AddLayer(level);
                  RoomClass* room = AddSprite<RoomClass>(layer, roomName, 0.0f, 0.0f, 1, 9);
                  room->SetCurrentFrameIndex(frame, false);
                  room->SetModulationColor(0.4f, 0.4f, 0.4f, 0.5f);
                  AddSprite<PlayerClass>(layer, "player", 1000.0f, 1000.0f);
                  AddSprite<Zemira::Sprite>(layer, "playerShadow");
                  AddSprite<Zemira::Sprite>(layer, "spotlight", 0.0f, 0.0f, 2);
              })
    {
        small.Begin();
        small.Update();
    }

    RoomClass& Room() const { return *FindObject<RoomClass>(name); }
    PlayerClass& Player() const { return *FindObject<PlayerClass>("player"); }
    Zemira::Sprite& Named(const char* n) const { return *FindObject<Zemira::Sprite>(n); }
    float Scale() const
    {
        float sx = 0.0f;
        float sy = 0.0f;
        Room().GetScale(sx, sy);
        return sx;
    }

    // A shot (with its trail) at the place; it goes in with the next update.
    BulletClass& Shoot(float x, float y)
    {
        Zemira::Layer& layer = *small.game->GetCurrentLevel()->GetLayer(0u);
        BulletClass* bullet = AddSprite<BulletClass>(layer, "bullet", x, y);
        auto* trail = new Zemira::ParticleSystem("no-such-texture.png", 64, 256.0f, Math::Vector2D());
        trail->SetName("btrail");
        trail->SetEmissionRate(60.0f, 60.0f);
        trail->SetRecycleParticles(true);
        trail->SetPosition(x, y);
        layer.AddGameObject(trail);
        return *bullet;
    }

    std::string name = "room";
    SmallGame small;
};

// Near the player (288 or closer) a room brightens by 0.01 an update until
// a channel reaches 1, and the next update sets full light; farther away it
// dims by 0.01 until a channel reaches 0.15, and the next update sets 0.15.
// Alpha stays.
TEST(RoomTest, ARoomLightsUpNearThePlayerAndDimsAwayFromIt)
{
    RoomGame play;
    Teleport(play.Player(), 288.0f, 0.0f);
    float previous = play.Room().GetModulationR();
    int32_t updates = 0;
    while (play.Room().GetModulationR() != 1.0f && updates < 200)
    {
        play.small.Update();
        ++updates;
        if (play.Room().GetModulationR() != 1.0f)
        {
            EXPECT_NEAR(play.Room().GetModulationR() - previous, 0.01f, 1e-5f);
        }
        previous = play.Room().GetModulationR();
    }
    // From 0.41 (the player starts its first update at the origin, so that
    // update lit the room a step): 59 or 60 steps, then the clamp.
    EXPECT_GE(updates, 60);
    EXPECT_LE(updates, 61);
    EXPECT_EQ(Rgba(play.Room()), (std::vector<float>{1.0f, 1.0f, 1.0f, 0.5f}));

    // Paused, the light still follows the player: about 85 updates down.
    play.small.game->paused = 1;
    Teleport(play.Player(), 288.5f, 0.0f);
    updates = 0;
    while (play.Room().GetModulationR() != 0.15f && updates < 200)
    {
        play.small.Update();
        ++updates;
    }
    EXPECT_GE(updates, 85);
    EXPECT_LE(updates, 87);
    EXPECT_EQ(Rgba(play.Room()), (std::vector<float>{0.15f, 0.15f, 0.15f, 0.5f}));
    play.small.Update(3);
    EXPECT_EQ(play.Room().GetModulationR(), 0.15f);
}

// Inside (below 77) the player shows and may shoot; in the wall band (77 to
// 128) the player and its shadow vanish, the spotlight goes dark and
// shooting stops; beyond 128 this room leaves everything as it was.
TEST(RoomTest, TheWallBandHidesThePlayerAndForbidsShooting)
{
    struct Case
    {
        float distance;
        float opacity;
        uint32_t spotlight;
        uint8_t mayShoot;
    };
    const Case cases[] = {
        {0.0f, 1, 0, 1},   {76.9f, 1, 0, 1}, {77.0f, 0, 1, 0},  {128.0f, 0, 1, 0},
        {300.0f, 0, 1, 0}, {50.0f, 1, 0, 1}, {128.5f, 1, 0, 1},
    };
    RoomGame play;
    for (const Case& c : cases)
    {
        Teleport(play.Player(), 0.0f, c.distance);
        play.small.Update();
        EXPECT_EQ(play.Player().GetOpacity(), c.opacity) << c.distance;
        EXPECT_EQ(play.Named("playerShadow").GetOpacity(), c.opacity) << c.distance;
        EXPECT_EQ(play.Named("spotlight").GetCurrentAnimationIndex(), c.spotlight) << c.distance;
        EXPECT_EQ(play.small.game->mayShoot, c.mayShoot) << c.distance;
    }
}

TEST(RoomTest, AShotInTheWallBandVanishesWithItsTrail)
{
    RoomGame play;
    BulletClass& bullet = play.Shoot(0.0f, 100.0f);
    play.small.Update(3);
    EXPECT_EQ(bullet.GetOpacity(), 0.0f);
    // The trail's newest particles are drawn clear.
    const Zemira::ParticleSystem& trail = *FindObject<Zemira::ParticleSystem>("btrail");
    int32_t newest = 0;
    for (const Zemira::Particle& particle : trail.GetParticles())
    {
        if (particle.alive && particle.age < 0.02f)
        {
            ++newest;
            EXPECT_EQ(particle.startColor.w, 0.0f);
            EXPECT_EQ(particle.endColor.w, 0.0f);
        }
    }
    EXPECT_GT(newest, 0);

    Teleport(bullet, 0.0f, 50.0f);
    play.small.Update();
    EXPECT_EQ(bullet.GetOpacity(), 1.0f);
}

// A shot 12.5 from the centre passes; at 12 it is consumed and the room
// shows frame 4 at full size while an enemy lives. Then it shrinks by 0.1
// and turns 36 degrees an update, grows back turning the other way, and
// returns dark with the frame that follows its old one.
TEST(RoomTest, AShotAtTheCentreShrinksTheRoomOnceNoEnemyLivesAndItReturnsWithAnotherFrame)
{
    RoomGame play("room", 2);
    // Near enough to light the room, outside its wall band.
    Teleport(play.Player(), 0.0f, 200.0f);
    BulletClass& near = play.Shoot(12.5f, 0.0f);
    play.small.Update(2);
    EXPECT_FALSE(near.IsDestroyRequested());
    EXPECT_EQ(play.Room().GetCurrentFrameIndex(), 2u);
    Teleport(near, 0.0f, 12.0f);
    play.small.game->enemiesAlive = 1;
    play.small.Update();
    EXPECT_TRUE(near.IsDestroyRequested());
    EXPECT_TRUE(FindObject<Zemira::ParticleSystem>("btrail") == nullptr);
    EXPECT_EQ(play.Room().GetCurrentFrameIndex(), 4u);
    EXPECT_EQ(play.Room().recordedFrame, 2);
    EXPECT_EQ(play.Room().shrinking, 1);

    play.small.Update(30);
    EXPECT_EQ(play.Scale(), 1.0f) << "held while an enemy lives";
    EXPECT_EQ(play.Room().GetRotationAngle(), 0.0f);

    play.small.game->enemiesAlive = 0;
    play.small.Update();
    EXPECT_FLOAT_EQ(play.Scale(), 0.9f);
    EXPECT_FLOAT_EQ(play.Room().GetRotationAngle(), 36.0f);
    int32_t updates = 1;
    while (!play.Room().shrunk && updates < 50)
    {
        play.small.Update();
        ++updates;
    }
    EXPECT_LE(updates, 11);
    // The update that finished shrinking took the first step back.
    EXPECT_FLOAT_EQ(play.Scale(), 0.2f);

    updates = 0;
    while (play.Room().shrunk && updates < 50)
    {
        play.small.Update();
        ++updates;
    }
    EXPECT_LE(updates, 11);
    EXPECT_EQ(play.Scale(), 1.0f);
    EXPECT_EQ(play.Room().GetCurrentFrameIndex(), 6u);
    EXPECT_EQ(play.Room().recordedFrame, 6);
    // Back in darkness, and lit again by one step.
    EXPECT_FLOAT_EQ(play.Room().GetModulationR(), 0.01f);
    EXPECT_FLOAT_EQ(play.Room().GetModulationB(), 0.01f);
    EXPECT_EQ(play.Room().shrinking, 0);
}

TEST(RoomTest, TheFrameAfterAHitFollowsTheFrameBefore)
{
    struct Case
    {
        int32_t before;
        std::set<uint32_t> after;
    };
    const Case cases[] = {{0, {6, 7}}, {1, {7}},    {2, {6}},    {6, {2}},   {7, {1}},
                          {8, {1, 2}}, {3, {1, 2}}, {4, {1, 2}}, {5, {1, 2}}};
    Zemira::RandomSeed(7);
    for (const Case& c : cases)
    {
        std::set<uint32_t> seen;
        for (int i = 0; i < 200; ++i)
            seen.insert(RoomClass::ChooseNextFrame(c.before));
        EXPECT_EQ(seen, c.after) << c.before;
    }
}

// Rooms of other names light up but ignore shots; only the grid's rooms and
// the spawns' cages go in the last stage; a cage starts from frame 0.
TEST(RoomTest, NamesDecideWhatARoomDoes)
{
    for (const char* name : {"enclosedRoom", "ceiling", "room0"})
    {
        RoomGame play(name, 8);
        play.name = name;
        BulletClass& bullet = play.Shoot(0.0f, 0.0f);
        play.small.Update(2);
        EXPECT_FALSE(bullet.IsDestroyRequested()) << name;
        EXPECT_EQ(play.Room().GetCurrentFrameIndex(), 8u) << name;
        EXPECT_EQ(play.Room().recordedFrame, std::string(name) == "enclosedRoom" ? 0 : 8) << name;
    }
    for (const char* name : {"room", "enclosedRoom", "ceiling"})
    {
        RoomGame play(name);
        play.name = name;
        RoomClass& room = play.Room();
        play.small.game->actIndex = 5;
        play.small.game->conversationIndex = 6;
        play.small.Update();
        EXPECT_EQ(room.IsDestroyRequested(), std::string(name) != "ceiling") << name;
    }
}
} // namespace
