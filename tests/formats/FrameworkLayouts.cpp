// Framework records: the particle emitters and the particle system. The
// game object's part comes first in the system's record.
#include "framework/particles/Zemira_ParticleSystem.h"
#include "framework/particles/Zemira_ShapeEmitters.h"
#include "tests/formats/LayoutFixture.h"

namespace Layout
{
namespace
{
// The emitter's script state: constructed, name, cloned, enabled.
Fixture ScriptPart(const char* name)
{
    return Fixture().U8(0).Str(name).U8(0).U8(0);
}

// A system of two particles after one update of 0.5 s: every range is a
// single value, so each random draw gives a known number. Particle 0 was
// emitted (rate 2 x 0.5 s = 1) from (3, 4) along (1, 0) at speed 2 under
// gravity (0, -8), spinning 15 degrees per update; particle 1 is as the
// reset left it.
Core::Pointer<Core::Object> SampleSystem()
{
    Zemira::GameObject::SetIdCounter(9);
    Core::Pointer<Zemira::ParticleSystem> system =
        new (__FILE__, __LINE__) Zemira::ParticleSystem("particle.png", 2, 64.0f, Math::Vector2D(0, -8));
    auto* emitter = new (__FILE__, __LINE__) Zemira::PointEmitter(Math::Point2D(3, 4));
    emitter->SetAngles(0, 0);
    system->SetEmitter(emitter);
    system->SetEmissionRate(2, 2);
    system->SetParticleSpeed(2, 2);
    system->SetParticleLifeTime(2, 2);
    system->SetParticleRotationSpeed(15, 15);
    system->SetParticleDirection(Zemira::ParticleSystem::kRandomSpin);
    system->SetParticleStartingColor(Math::Vector4D(1, 0, 0, 1), Math::Vector4D(1, 0, 0, 1));
    system->SetParticleEndingColor(Math::Vector4D(0, 0, 1, 1), Math::Vector4D(0, 0, 1, 1));
    system->SetParticleStartingScale(Math::Vector2D(1, 1), Math::Vector2D(1, 1));
    system->SetParticleEndingScale(Math::Vector2D(3, 5), Math::Vector2D(3, 5));
    system->SetRecycleParticles(false);
    system->Reset();
    system->UpdateInternal(0.5f);
    return Core::Pointer<Core::Object>(system.Get());
}

Fixture SystemFixture()
{
    Fixture f;
    f.Ref("Zemira::ParticleSystem", 1);
    // The game object's part: a new object of id 9.
    f.Floats({0, 0, 0, 0, 0}).U32(0).Null().Null().Str("").Floats({1, 1, 1, 1, 1, 1, 1}).U8(1);
    f.Floats({0, 0, 0}).U32(9).U32(0).U32(0).U8(0).U8(0).U8(1).U8(0);
    f.U8(0).Str("").U8(0).U8(0);
    // The base: texture name, engine records, culling size, blend codes,
    // head-up flag, local coordinates.
    f.Str("particle.png").U32(2);
    f.Floats({4, 3, 0, 1.5f, 2, 15, 0.75f, 0, 0.25f, 1}); // the live particle at a quarter of its life
    f.Zeros(40);                                          // the dead one: nothing written but its size 0
    f.F32(64).I32(6).I32(7).U8(0).U8(1);
    // The pool: colours, position, start position, velocity, scales, angle,
    // rotation speed, life, age, alive.
    f.U32(2);
    f.Floats({1, 0, 0, 1, 0, 0, 1, 1, 4, 3, 3, 4, 2, 0, 1, 1, 3, 5, 15, 15, 2, 0.5f}).U8(1);
    f.Floats({1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 3, 4, 2, 0, 1, 1, 3, 5, 0, 0, 2, 0}).U8(0);
    f.Floats({0, -8, 0, 0});                                    // gravity, previous position
    f.Floats({1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1}); // colour ranges
    f.Floats({1, 1, 1, 1, 3, 5, 3, 5});                         // scale ranges
    f.Ref("Zemira::PointEmitter", 2).Then(ScriptPart("")).Floats({3, 4, 0, 0});
    f.I32(1).U32(0).U32(1);                  // direction mode, died, emitted
    f.Floats({2, 2, 15, 15, 2, 2, 2, 2, 0}); // life, spin, speed, rate ranges, remainder
    f.U8(0).U8(1).U8(0);                     // recycle, destroy when done, first update pending
    return f;
}
} // namespace

std::vector<Case> FrameworkCases()
{
    auto scripted = []
    {
        auto* emitter = new (__FILE__, __LINE__) Zemira::ParticleEmitter();
        emitter->SetScriptName("sparks.lua");
        return Core::Pointer<Core::Object>(emitter);
    };
    auto point = []
    {
        auto* emitter = new (__FILE__, __LINE__) Zemira::PointEmitter(Math::Point2D(1, 2));
        emitter->SetAngles(30, 60);
        return Core::Pointer<Core::Object>(emitter);
    };
    return {
        ObjectCase("ParticleEmitter", scripted,
                   [] { return Fixture().Ref("Zemira::ParticleEmitter", 1).Then(ScriptPart("sparks.lua")); }),
        ObjectCase(
            "PointEmitter", point,
            [] {
                return Fixture().Ref("Zemira::PointEmitter", 1).Then(ScriptPart("")).Floats({1, 2, 30, 60});
            }),
        ObjectCase(
            "LineEmitter",
            [] {
                return Core::Pointer<Core::Object>(new (__FILE__, __LINE__)
                                                       Zemira::LineEmitter({1, 2}, {3, 4}));
            },
            [] {
                return Fixture().Ref("Zemira::LineEmitter", 1).Then(ScriptPart("")).Floats({1, 2, 3, 4});
            }),
        ObjectCase(
            "CircleEmitter",
            [] {
                return Core::Pointer<Core::Object>(new (__FILE__, __LINE__) Zemira::CircleEmitter({5, 6}, 7));
            },
            [] {
                return Fixture().Ref("Zemira::CircleEmitter", 1).Then(ScriptPart("")).Floats({5, 6, 7});
            }),
        ObjectCase(
            "DiskEmitter",
            [] {
                return Core::Pointer<Core::Object>(new (__FILE__, __LINE__) Zemira::DiskEmitter({8, 9}, 10));
            },
            [] {
                return Fixture().Ref("Zemira::DiskEmitter", 1).Then(ScriptPart("")).Floats({8, 9, 10});
            }),
        ObjectCase(
            "RectangleEmitter",
            [] {
                return Core::Pointer<Core::Object>(new (__FILE__, __LINE__)
                                                       Zemira::RectangleEmitter(1, 2, 3, 4));
            },
            []
            {
                // Corners c0 to c3, counter-clockwise from (x, y).
                return Fixture()
                    .Ref("Zemira::RectangleEmitter", 1)
                    .Then(ScriptPart(""))
                    .Floats({1, 2, 4, 2, 4, 6, 1, 6});
            }),
        ObjectCase(
            "FilledRectangleEmitter",
            [] {
                return Core::Pointer<Core::Object>(new (__FILE__, __LINE__)
                                                       Zemira::FilledRectangleEmitter(5, 6, 7, 8));
            },
            []
            {
                return Fixture()
                    .Ref("Zemira::FilledRectangleEmitter", 1)
                    .Then(ScriptPart(""))
                    .Floats({5, 6, 12, 6, 12, 14, 5, 14});
            }),
        ObjectCase("ParticleSystem", &SampleSystem, &SystemFixture),
    };
}
} // namespace Layout
