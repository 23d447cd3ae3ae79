#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/core/Core_File.h"
#include "framework/loop/Zemira_Random.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "framework/particles/Zemira_ShapeEmitters.h"
#include "tests/framework/support/ObjectStreams.h"
#include "tests/support/ByteFixture.h"

using FrameworkTest::Bytes;
using FrameworkTest::ReadObjectBytes;
using Fixture = ::Test::ByteFixture;
using FrameworkTest::WriteObjectBytes;
using Zemira::ParticleSystem;

namespace Math
{
// Exact, for the fixtures.
bool operator==(const Vector4D& a, const Vector4D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
} // namespace Math

namespace
{
// No renderer: the texture cache gives the placeholder image.
constexpr const char* kTexture = "particle.png";

Core::Pointer<ParticleSystem> MakeSystem(uint32_t count, const Math::Vector2D& gravity = Math::Vector2D())
{
    return new ParticleSystem(kTexture, count, 64.0f, gravity);
}

// One particle that leaves at once, from a point in a fixed direction.
Core::Pointer<ParticleSystem> MakeSingle(const Math::Point2D& from, float degrees, float speed,
                                         const Math::Vector2D& gravity = Math::Vector2D(), float life = 10.0f)
{
    Core::Pointer<ParticleSystem> system = MakeSystem(1, gravity);
    auto* emitter = new Zemira::PointEmitter(from);
    emitter->SetAngles(degrees, degrees);
    system->SetEmitter(emitter);
    system->SetEmissionRate(1000, 1000);
    system->SetParticleSpeed(speed, speed);
    system->SetParticleLifeTime(life, life);
    return system;
}

int AliveCount(const ParticleSystem& system)
{
    int alive = 0;
    for (const Zemira::Particle& particle : system.GetParticles())
        alive += particle.alive ? 1 : 0;
    return alive;
}

// Counts the object updates that reach the derived class.
class CountingSystem : public ParticleSystem
{
public:
    CountingSystem() : ParticleSystem(kTexture, 4, 64.0f, Math::Vector2D()) {}
    void Update(float dt) override
    {
        ++updates;
        lastDt = dt;
    }
    int updates = 0;
    float lastDt = 0.0f;
};

// Fractions of a particle carry over from update to update; an update never
// emits more than the pool holds.
TEST(ParticleSystemTest, EmissionCarriesFractionsOverAndIsCutToThePool)
{
    struct Case
    {
        const char* name;
        uint32_t count;
        float rate; // 0: the default, the pool size per second
        float dt;
        std::vector<uint32_t> emitted;
        float remainderAfter;
    };
    const std::vector<Case> cases = {
        {"10 a second at dt 0.05", 10, 0, 0.05f, {0, 1, 0, 1, 0, 1}, 0.0f},
        {"64 a second at dt 0.01", 64, 64, 0.01f, {0, 1}, 0.28f},
        {"far more than the pool", 4, 1000, 0.1f, {4, 0, 0}, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Core::Pointer<ParticleSystem> system = MakeSystem(c.count);
        if (c.rate != 0)
            system->SetEmissionRate(c.rate, c.rate);
        std::vector<uint32_t> emitted;
        for (size_t i = 0; i < c.emitted.size(); ++i)
        {
            system->UpdateInternal(c.dt);
            // With recycling the counters restart every update.
            emitted.push_back(system->GetEmittedCount());
            if (i == 0 && c.rate == 64)
            {
                EXPECT_NEAR(system->GetEmissionRemainder(), 0.64f, 1e-5f);
            }
        }
        EXPECT_EQ(emitted, c.emitted);
        EXPECT_NEAR(system->GetEmissionRemainder(), c.remainderAfter, 1e-5f);
    }
}

// Positions are closed-form in the age: a second of steps of any size puts
// the particle in the same place, 5 units below its start under (0, -10).
TEST(ParticleSystemTest, AParticleFallsHalfGTSquaredWhateverTheStepSize)
{
    for (const auto& [steps, dt] : {std::pair{100, 0.01f}, std::pair{4, 0.25f}, std::pair{1, 1.0f}})
    {
        SCOPED_TRACE(dt);
        Core::Pointer<ParticleSystem> system = MakeSingle({3, 4}, 0, 0, {0, -10});
        for (int i = 0; i < steps; ++i)
            system->UpdateInternal(dt);
        const Zemira::Particle& particle = system->GetParticles()[0];
        ASSERT_TRUE(particle.alive);
        EXPECT_NEAR(particle.age, 1.0f, 1e-5f);
        EXPECT_NEAR(particle.position.x, 3.0f, 1e-5f) << "no speed: no sideways motion";
        EXPECT_NEAR(particle.position.y, -1.0f, 1e-4f);
        const Engine::Particle& record = system->GetEngineRecords()[0];
        EXPECT_EQ(record.x, particle.position.x);
        EXPECT_EQ(record.y, particle.position.y);
    }

    // Without gravity and speed a particle stays where it was emitted.
    Core::Pointer<ParticleSystem> still = MakeSingle({3, 4}, 0, 0);
    for (int i = 0; i < 30; ++i)
        still->UpdateInternal(0.1f);
    EXPECT_EQ(still->GetParticles()[0].position, Math::Point2D(3, 4));
}

TEST(ParticleSystemTest, AParticleLivesThroughTheUpdateItsAgeReachesItsLife)
{
    Core::Pointer<ParticleSystem> system = MakeSingle({0, 0}, 0, 0, {}, 0.5f);
    system->SetParticleStartingScale({1, 1}, {1, 1});
    system->SetParticleEndingScale({2, 3}, {2, 3});
    system->SetParticleStartingColor({1, 0, 0, 1}, {1, 0, 0, 1});
    system->SetParticleEndingColor({0, 0, 1, 0}, {0, 0, 1, 0});
    const Engine::Particle& record = system->GetEngineRecords()[0];

    system->UpdateInternal(0.25f);
    ASSERT_TRUE(system->GetParticles()[0].alive);
    // Half-way through its life: half-way in scale and colour.
    EXPECT_FLOAT_EQ(record.sizeX, 1.5f);
    EXPECT_FLOAT_EQ(record.sizeY, 2.0f);
    EXPECT_FLOAT_EQ(record.red, 0.5f);
    EXPECT_FLOAT_EQ(record.blue, 0.5f);
    EXPECT_FLOAT_EQ(record.alpha, 0.5f);

    system->UpdateInternal(0.25f);
    EXPECT_TRUE(system->GetParticles()[0].alive) << "age equal to life";
    EXPECT_FLOAT_EQ(record.sizeX, 2.0f) << "drawn at its end scale";
    EXPECT_FLOAT_EQ(record.blue, 1.0f);

    system->UpdateInternal(0.25f);
    const Zemira::Particle& dead = system->GetParticles()[0];
    EXPECT_FALSE(dead.alive);
    EXPECT_EQ(dead.age, 0.0f);
    EXPECT_EQ(system->GetDiedCount(), 1u);
    EXPECT_EQ(record.sizeX, 0.0f) << "a dead particle is drawn at no size";
    EXPECT_EQ(record.sizeY, 0.0f);

    // The slot is emitted again at the next update: the system recycles.
    system->UpdateInternal(0.25f);
    EXPECT_TRUE(system->GetParticles()[0].alive);
}

// Without recycling a system emits its pool once; with destroy on it goes
// in the first update after as many particles have died, with destroy off
// it stays until Reset makes it emit again.
TEST(ParticleSystemTest, WithoutRecyclingTheSystemEmitsItsPoolOnceThenEnds)
{
    for (bool destroy : {true, false})
    {
        SCOPED_TRACE(destroy ? "destroy on" : "destroy off");
        Core::Pointer<ParticleSystem> system = MakeSystem(2);
        system->SetEmissionRate(1000, 1000);
        system->SetParticleLifeTime(0.3f, 0.3f);
        system->SetRecycleParticles(false);
        system->SetDestroyIfNotRecycling(destroy);

        system->UpdateInternal(0.25f);
        EXPECT_EQ(system->GetEmittedCount(), 2u);
        EXPECT_EQ(AliveCount(*system), 2);
        system->UpdateInternal(0.25f);
        EXPECT_EQ(AliveCount(*system), 0);
        EXPECT_EQ(system->GetDiedCount(), 2u);
        EXPECT_FALSE(system->IsDestroyRequested()) << "the test is made at the start of an update";

        for (int i = 0; i < 5; ++i)
            system->UpdateInternal(0.25f);
        EXPECT_EQ(system->IsDestroyRequested(), destroy);
        EXPECT_EQ(AliveCount(*system), 0) << "nothing emitted again";
        EXPECT_EQ(system->GetEmittedCount(), 2u);
    }

    Core::Pointer<ParticleSystem> kept = MakeSystem(2);
    kept->SetEmissionRate(1000, 1000);
    kept->SetRecycleParticles(false);
    kept->SetDestroyIfNotRecycling(false);
    kept->SetParticleLifeTime(0.1f, 0.1f);
    for (int i = 0; i < 4; ++i)
        kept->UpdateInternal(0.25f);
    kept->Reset();
    EXPECT_EQ(kept->GetEmittedCount(), 0u);
    EXPECT_EQ(kept->GetDiedCount(), 0u);
    kept->UpdateInternal(0.05f);
    EXPECT_EQ(AliveCount(*kept), 2);
}

TEST(ParticleSystemTest, WarmUpRunsWholeHundredthsOfASecond)
{
    const std::vector<std::pair<float, int>> cases = {
        {0.29f, 28}, // the float nearest 0.29 lies just below it
        {2.5f, 250}, {1.0f, 100}, {0.005f, 0}, {0.0f, 0}, {-1.0f, 0}};
    for (const auto& [seconds, steps] : cases)
    {
        Core::Pointer<CountingSystem> system = new CountingSystem();
        system->WarmUp(seconds);
        EXPECT_EQ(system->updates, steps) << seconds;
        if (steps > 0)
        {
            EXPECT_EQ(system->lastDt, 0.01f);
        }
    }
}

// With local coordinates off the emitter's frame turns and moves with the
// object, and particles take along the object's movement since the last
// update; with them on, the records stay in the object's own frame.
TEST(ParticleSystemTest, WorldCoordinatesTurnAndMoveTheEmitterWithTheObject)
{
    Core::Pointer<ParticleSystem> turned = MakeSingle({2, 0}, 0, 3);
    turned->SetUseLocalCoordinates(false);
    EXPECT_FALSE(turned->GetEngineSystem()->GetUseLocalCoordinates());
    turned->SetPosition(10, 20);
    turned->SetRotationAngle(90);
    turned->UpdateInternal(0.5f);
    const Zemira::Particle& particle = turned->GetParticles()[0];
    EXPECT_NEAR(particle.startPosition.x, 10.0f, 1e-4f);
    EXPECT_NEAR(particle.startPosition.y, 22.0f, 1e-4f);
    EXPECT_NEAR(particle.velocity.x, 0.0f, 1e-4f) << "direction (1, 0) turned to (0, 1)";
    EXPECT_NEAR(particle.velocity.y, 3.0f, 1e-4f);
    EXPECT_NEAR(particle.position.y, 23.5f, 1e-4f);

    for (bool local : {false, true})
    {
        SCOPED_TRACE(local ? "local" : "world");
        Core::Pointer<ParticleSystem> moving = MakeSystem(2);
        moving->SetEmissionRate(2, 2); // one particle per update of 0.5 s
        moving->SetParticleLifeTime(10, 10);
        moving->SetUseLocalCoordinates(local);
        moving->SetPosition(100, 0);
        moving->UpdateInternal(0.5f);
        moving->SetPosition(105, 0);
        moving->UpdateInternal(0.5f);
        const std::vector<Zemira::Particle>& particles = moving->GetParticles();
        ASSERT_TRUE(particles[0].alive && particles[1].alive);
        EXPECT_EQ(particles[0].velocity, Math::Vector2D(0, 0)) << "no movement before the first";
        EXPECT_EQ(particles[1].velocity, local ? Math::Vector2D(0, 0) : Math::Vector2D(5, 0));
        EXPECT_EQ(particles[1].startPosition, local ? Math::Point2D(0, 0) : Math::Point2D(105, 0));
    }
}

TEST(ParticleSystemTest, TheDirectionModeSetsHowAParticleTurns)
{
    // Facing its motion: the angle follows the curve of the path.
    Core::Pointer<ParticleSystem> facing = MakeSingle({0, 0}, 0, 10, {0, -10});
    facing->UpdateInternal(0.5f);
    EXPECT_NEAR(facing->GetParticles()[0].angle, std::atan2(-5.0f, 10.0f) * 57.2958f, 1e-3f);
    facing->UpdateInternal(0.5f);
    EXPECT_NEAR(facing->GetParticles()[0].angle, -45.0f, 1e-3f);
    EXPECT_NEAR(facing->GetEngineRecords()[0].angle, -45.0f, 1e-3f);

    // Spinning: a speed drawn at emission, added once per update whatever
    // the step. Any other mode keeps the slot's speed (none here).
    for (const auto& [mode, perUpdate] : {std::pair{1, 15.0f}, std::pair{7, 0.0f}})
    {
        Core::Pointer<ParticleSystem> spinning = MakeSingle({0, 0}, 0, 10, {0, -10});
        spinning->SetParticleDirection(mode);
        spinning->SetParticleRotationSpeed(15, 15);
        spinning->UpdateInternal(0.5f);
        spinning->UpdateInternal(0.01f);
        spinning->UpdateInternal(0.3f);
        EXPECT_FLOAT_EQ(spinning->GetParticles()[0].angle, 3 * perUpdate) << "mode " << mode;
    }
}

// A seeded run is reproducible only if every particle draws in one order:
// the emission rate once per update, then per particle the emitter, speed,
// life, start scale, end scale, start colour, end colour and (spinning)
// rotation speed. Each range differs, so any swap shows.
TEST(ParticleSystemTest, AnEmittedParticleDrawsItsRandomValuesInAFixedOrder)
{
    Core::Pointer<ParticleSystem> system = MakeSystem(1);
    auto* emitter = new Zemira::PointEmitter({0, 0});
    emitter->SetAngles(10, 80);
    system->SetEmitter(emitter);
    system->SetEmissionRate(500, 900);
    system->SetParticleSpeed(1, 2);
    system->SetParticleLifeTime(3, 4);
    system->SetParticleStartingScale({5, 6}, {7, 8});
    system->SetParticleEndingScale({9, 10}, {11, 12});
    system->SetParticleStartingColor({0, 0, 0, 0}, {0.1f, 0.2f, 0.3f, 0.4f});
    system->SetParticleEndingColor({0.5f, 0.5f, 0.5f, 0.5f}, {0.9f, 0.8f, 0.7f, 0.6f});
    system->SetParticleRotationSpeed(20, 30);
    system->SetParticleDirection(ParticleSystem::kRandomSpin);

    Zemira::RandomSeed(4321);
    system->UpdateInternal(0.01f); // 5 to 9 particles due: the one slot is emitted

    Zemira::RandomSeed(4321);
    Zemira::RandomFloat(500, 900);
    const float angle = Zemira::RandomFloat(10, 80) * 0.0174533f;
    const float speed = Zemira::RandomFloat(1, 2);
    const float life = Zemira::RandomFloat(3, 4);
    const Math::Point2D startScale = Zemira::RandomPointBetween({5, 6}, {7, 8});
    const Math::Point2D endScale = Zemira::RandomPointBetween({9, 10}, {11, 12});
    const Math::Vector4D startColor = Zemira::RandomColorBetween({0, 0, 0, 0}, {0.1f, 0.2f, 0.3f, 0.4f});
    const Math::Vector4D endColor =
        Zemira::RandomColorBetween({0.5f, 0.5f, 0.5f, 0.5f}, {0.9f, 0.8f, 0.7f, 0.6f});
    const float spin = Zemira::RandomFloat(20, 30);

    const Zemira::Particle& particle = system->GetParticles()[0];
    ASSERT_TRUE(particle.alive);
    EXPECT_EQ(particle.velocity, Math::Vector2D(std::cos(angle), std::sin(angle)) * speed);
    EXPECT_EQ(particle.lifeTime, life);
    EXPECT_EQ(particle.startScale, Math::Vector2D(startScale.x, startScale.y));
    EXPECT_EQ(particle.endScale, Math::Vector2D(endScale.x, endScale.y));
    EXPECT_EQ(particle.startColor, startColor);
    EXPECT_EQ(particle.endColor, endColor);
    EXPECT_EQ(particle.rotationSpeed, spin);
}

TEST(ParticleSystemTest, ACopyHasItsOwnRecordsAndItsOwnEmitter)
{
    Core::Pointer<ParticleSystem> source = MakeSingle({1, 2}, 45, 4, {0, -1});
    source->UpdateInternal(0.5f);
    Core::Pointer<ParticleSystem> copy = static_cast<ParticleSystem*>(source->Clone());

    ASSERT_NE(copy->GetEngineSystem().Get(), source->GetEngineSystem().Get());
    EXPECT_EQ(copy->GetEngineSystem()->particles[0].y, source->GetEngineRecords()[0].y);
    ASSERT_NE(copy->GetEmitter(), source->GetEmitter());
    EXPECT_STREQ(copy->GetEmitter()->GetClassName(), "Zemira::PointEmitter");
    EXPECT_EQ(static_cast<Zemira::PointEmitter*>(copy->GetEmitter())->GetPosition(), Math::Point2D(1, 2));
    EXPECT_EQ(copy->GetParticles()[0].position, source->GetParticles()[0].position);

    // Updating the copy leaves the source's particles and records alone.
    const float before = source->GetEngineRecords()[0].y;
    copy->UpdateInternal(0.5f);
    EXPECT_EQ(source->GetEngineRecords()[0].y, before);
    EXPECT_NE(copy->GetEngineRecords()[0].y, before);

    // A system always keeps an emitter.
    Zemira::ParticleEmitter* emitter = copy->GetEmitter();
    copy->SetEmitter(nullptr);
    EXPECT_EQ(copy->GetEmitter(), emitter);
}

// A system that has run for a while: particles alive and dead, every
// parameter away from its default.
Core::Pointer<ParticleSystem> MakeBusySystem()
{
    Zemira::RandomSeed(77);
    Core::Pointer<ParticleSystem> system = MakeSystem(3, {0.5f, -2});
    system->SetEmitter(new Zemira::DiskEmitter({1, 1}, 4));
    system->SetEmissionRate(4, 6);
    system->SetParticleLifeTime(0.2f, 0.6f);
    system->SetParticleSpeed(1, 3);
    system->SetParticleRotationSpeed(2, 5);
    system->SetParticleDirection(ParticleSystem::kRandomSpin);
    system->SetParticleStartingColor({1, 0, 0, 1}, {1, 1, 0, 1});
    system->SetParticleEndingColor({0, 0, 1, 0.5f}, {0, 1, 1, 0});
    system->SetParticleStartingScale({1, 2}, {3, 4});
    system->SetParticleEndingScale({0.5f, 0.25f}, {0.75f, 1});
    system->SetRecycleParticles(false);
    system->SetSrcBlendFactor(1);
    system->SetHUDObject(true);
    system->SetPosition(7, 8);
    for (int i = 0; i < 5; ++i)
        system->UpdateInternal(0.1f);
    return system;
}

TEST(ParticleSystemTest, AStoredSystemLoadsBackIntoARegistryMadeOneUnchanged)
{
    Core::Pointer<ParticleSystem> system = MakeBusySystem();
    const Bytes bytes = WriteObjectBytes(system.Get());
    bool failed = true;
    Core::Pointer<ParticleSystem> loaded = ReadObjectBytes<ParticleSystem>(bytes, &failed);
    ASSERT_FALSE(failed);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(WriteObjectBytes(loaded.Get()), bytes);
    EXPECT_STREQ(loaded->GetEmitter()->GetClassName(), "Zemira::DiskEmitter");
    EXPECT_EQ(loaded->GetSceneNode()->GetChildren().size(), 1u) << "the engine system hangs under the node";

    // Both run on identically from here.
    Zemira::RandomSeed(5);
    system->UpdateInternal(0.1f);
    Zemira::RandomSeed(5);
    loaded->UpdateInternal(0.1f);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(loaded->GetEngineRecords()[i].x, system->GetEngineRecords()[i].x);
        EXPECT_EQ(loaded->GetEngineRecords()[i].alpha, system->GetEngineRecords()[i].alpha);
    }
}

// What the game object part of the system writes, as fixture bytes.
Fixture ObjectPart(ParticleSystem& system)
{
    Core::MemoryFile file;
    system.Zemira::GameObject::Save(file);
    Fixture part;
    for (uint32_t i = 0; i < file.GetSize(); ++i)
        part.U8(file.GetData()[i]);
    return part;
}

// A whole stored system with the given pool over engineRecords records
// (record i holds 10 i, 10 i + 1, ...).
Fixture SystemRecord(ParticleSystem& system, const std::vector<Zemira::Particle>& particles,
                     uint32_t engineRecords)
{
    Fixture record;
    record.Ref("Zemira::ParticleSystem", 1).Then(ObjectPart(system)).Str("particle.png").U32(engineRecords);
    for (uint32_t i = 0; i < engineRecords; ++i)
        for (int field = 0; field < 10; ++field)
            record.F32(static_cast<float>(10 * i + field));
    record.F32(64).I32(1).I32(7).U8(1).U8(0); // culling size, blend codes, HUD object, local
    record.U32(static_cast<uint32_t>(particles.size()));
    for (const Zemira::Particle& p : particles)
    {
        for (const Math::Vector4D& c : {p.startColor, p.endColor})
            record.F32(c.x).F32(c.y).F32(c.z).F32(c.w);
        record.F32(p.position.x).F32(p.position.y).F32(p.startPosition.x).F32(p.startPosition.y);
        record.F32(p.velocity.x).F32(p.velocity.y);
        record.F32(p.startScale.x).F32(p.startScale.y).F32(p.endScale.x).F32(p.endScale.y);
        record.F32(p.angle).F32(p.rotationSpeed).F32(p.lifeTime).F32(p.age).U8(p.alive ? 1 : 0);
    }
    record.F32(0).F32(-9.8f).F32(1).F32(2); // gravity, previous position
    for (float v : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 0.11f, 0.12f, 0.13f, 0.14f,
                    0.15f, 0.16f})
        record.F32(v); // starting colour min, max, ending colour min, max
    for (float v : {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f})
        record.F32(v); // starting scale min, max, ending scale min, max
    record.Ref("Zemira::PointEmitter", 2).U8(0).Str("").U8(0).U8(0).F32(3).F32(4).F32(0).F32(90);
    record.I32(1).U32(5).U32(6); // direction mode, died, emitted
    for (float v : {0.25f, 0.75f, 2.0f, 3.0f, 10.0f, 20.0f, 30.0f, 40.0f, 0.5f})
        record.F32(v);        // life, rotation speed, speed, emission rate ranges, remainder
    record.U8(0).U8(1).U8(0); // recycle, destroy if not recycling, first update pending
    return record;
}

// Every particle writes the engine record of its index, so a stored pool may
// not be longer than the records stored before it.
TEST(ParticleSystemTest, APoolLongerThanTheEngineRecordsFailsTheLoad)
{
    Zemira::Particle particle;
    particle.startPosition = {3, 4};
    particle.lifeTime = 13;
    particle.age = 1;
    particle.alive = true;

    Core::Pointer<ParticleSystem> registryMade = new ParticleSystem();
    for (const auto& [poolSize, loads] : {std::pair{2u, true}, std::pair{1u, true}, std::pair{3u, false}})
    {
        SCOPED_TRACE(poolSize);
        const Bytes bytes =
            SystemRecord(*registryMade, std::vector<Zemira::Particle>(poolSize, particle), 2).data;
        bool failed = false;
        Core::Pointer<ParticleSystem> loaded = ReadObjectBytes<ParticleSystem>(bytes, &failed);
        EXPECT_EQ(failed, !loads);
        if (!loads)
        {
            EXPECT_FALSE(loaded);
            continue;
        }
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetParticles().size(), poolSize);
        EXPECT_EQ(loaded->GetParticleCount(), 2u);
        EXPECT_EQ(loaded->GetEngineRecords()[1].y, 11.0f);
        EXPECT_EQ(WriteObjectBytes(loaded.Get()), bytes);
    }
}

TEST(ParticleSystemTest, DamagedRecordsFailTheLoad)
{
    Core::Pointer<ParticleSystem> registryMade = new ParticleSystem();
    const Bytes good = SystemRecord(*registryMade, {Zemira::Particle()}, 1).data;
    ASSERT_TRUE(ReadObjectBytes<ParticleSystem>(good));

    for (size_t length = 0; length < good.size(); length += 7)
    {
        bool failed = false;
        EXPECT_FALSE(ReadObjectBytes<ParticleSystem>(Bytes(good.begin(), good.begin() + length), &failed));
        EXPECT_TRUE(failed) << "cut at " << length;
    }

    struct Case
    {
        const char* name;
        std::function<Bytes()> make;
    };
    const std::vector<Case> cases = {
        {"a texture name leaving the folder",
         [&]
         {
             Bytes bytes = good;
             const std::string from = "particle.png", to = "../secret.pn";
             auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
             std::copy(to.begin(), to.end(), at);
             return bytes;
         }},
        {"more engine records than the stream holds",
         [&]
         {
             Bytes bytes = good;
             const std::string name = "particle.png";
             auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end()) + name.size();
             at[1] = 0x10; // count 1 becomes 4097
             return bytes;
         }},
        {"no emitter",
         [&]
         {
             Fixture record;
             record.Ref("Zemira::ParticleSystem", 1)
                 .Then(ObjectPart(*registryMade))
                 .Str("")
                 .U32(0)
                 .F32(1)
                 .I32(6)
                 .I32(7)
                 .U8(0)
                 .U8(1)
                 .U32(0);
             for (int i = 0; i < 4 + 16 + 8; ++i)
                 record.F32(0);
             record.U8(0); // a null emitter reference
             record.I32(0).U32(0).U32(0);
             for (int i = 0; i < 9; ++i)
                 record.F32(0);
             return record.U8(1).U8(1).U8(1).data;
         }},
    };
    for (const Case& c : cases)
    {
        bool failed = false;
        EXPECT_FALSE(ReadObjectBytes<ParticleSystem>(c.make(), &failed)) << c.name;
        EXPECT_TRUE(failed) << c.name;
    }
}

// Found by fuzzing: a record whose mount support is a particle system read
// inside it, whose own mount list does not name the outer one, and that
// fails further on. The failed load frees the newer support first; the outer
// system, freed after it, must not reach it to leave its mount list.
TEST(ParticleSystemTest, AFailedLoadFreesASupportItsRiderNamesWithoutTheRiderReachingIt)
{
    std::ifstream in(FUZZ_CORPUS_DIR "/ParticleSystemRecord/support-freed-on-failure", std::ios::binary);
    const Bytes seed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(seed.size(), 496u);
    bool failed = false;
    EXPECT_FALSE(ReadObjectBytes<ParticleSystem>(seed, &failed));
    EXPECT_TRUE(failed);
}
} // namespace
