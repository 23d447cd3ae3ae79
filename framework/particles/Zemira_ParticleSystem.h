#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"
#include "foundation/math/Math_Vector4D.h"
#include "framework/particles/Zemira_ParticleEmitter.h"
#include "framework/particles/Zemira_ParticleSystemBase.h"

namespace Zemira
{
// One particle of a system's fixed pool.
struct Particle
{
    Math::Vector4D startColor;
    Math::Vector4D endColor;
    Math::Point2D position;
    Math::Point2D startPosition;
    // At emission, units per second.
    Math::Vector2D velocity;
    Math::Vector2D startScale;
    Math::Vector2D endScale;
    // Degrees.
    float angle = 0.0f;
    // Degrees added to the angle per update.
    float rotationSpeed = 0.0f;
    // Seconds.
    float lifeTime = 0.0f;
    float age = 0.0f;
    bool alive = false;
};

// The framework's particle effect. A fixed pool of particles, emitted from
// the emitter at a rate drawn each update (fractions of a particle carry over
// to the next update), each moving along a closed-form path in its age under
// the system's gravity, its colour and scale running linearly from start to
// end over its life. A dead slot is emitted again while particles recycle;
// otherwise the system emits its pool once and, when asked, destroys itself
// once as many particles have died.
class ParticleSystem : public ParticleSystemBase
{
public:
    // Direction modes.
    enum : int32_t
    {
        // A particle faces the way it moves.
        kFaceMotion = 0,
        // Each particle spins at a speed drawn when it is emitted.
        kRandomSpin = 1,
    };

    // The class registry's system: no engine system, particles or emitter
    // until a load brings them.
    ParticleSystem();
    // count particles, all dead, drawn from a point emitter at the origin in
    // every direction, at count particles per second, living one second.
    ParticleSystem(const Core::String& textureFile, uint32_t count, float boundingSize,
                   const Math::Vector2D& gravity);
    // The copy gets its own engine system and a clone of the emitter.
    ParticleSystem(const ParticleSystem& source);
    ~ParticleSystem() override;

    Core::Object* Clone() const override;
    void PushToLua(lua_State* state) override;
    // After the base's record: the particles, the parameters, the emitter as
    // an object reference and the counters.
    void Save(Core::File& file) override;
    // Fails the stream when it holds more particles than engine records or
    // no emitter.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zemira::ParticleSystem"; }
    uint32_t GetSize() const override { return sizeof(ParticleSystem); }
    // Emission and motion, then the object's own update.
    void UpdateInternal(float dt) override;

    // Null is ignored: a system always keeps an emitter.
    void SetEmitter(ParticleEmitter* newEmitter);
    ParticleEmitter* GetEmitter() const { return emitter.Get(); }
    void SetGravity(const Math::Vector2D& value) { gravity = value; }
    const Math::Vector2D& GetGravity() const { return gravity; }
    // Ranges drawn from at each emission. Rates are particles per second,
    // life times seconds, rotation speeds degrees per update, speeds units
    // per second.
    void SetEmissionRate(float min, float max) { SetRange(emissionRateMin, emissionRateMax, min, max); }
    void SetRecycleParticles(bool on) { recycleParticles = on; }
    bool GetRecycleParticles() const { return recycleParticles; }
    void SetDestroyIfNotRecycling(bool on) { destroyIfNotRecycling = on; }
    bool GetDestroyIfNotRecycling() const { return destroyIfNotRecycling; }
    void SetParticleStartingColor(const Math::Vector4D& min, const Math::Vector4D& max)
    {
        SetRange(startColorMin, startColorMax, min, max);
    }
    void SetParticleEndingColor(const Math::Vector4D& min, const Math::Vector4D& max)
    {
        SetRange(endColorMin, endColorMax, min, max);
    }
    void SetParticleLifeTime(float min, float max) { SetRange(lifeTimeMin, lifeTimeMax, min, max); }
    void SetParticleRotationSpeed(float min, float max)
    {
        SetRange(rotationSpeedMin, rotationSpeedMax, min, max);
    }
    void SetParticleSpeed(float min, float max) { SetRange(speedMin, speedMax, min, max); }
    void SetParticleStartingScale(const Math::Vector2D& min, const Math::Vector2D& max)
    {
        SetRange(startScaleMin, startScaleMax, min, max);
    }
    void SetParticleEndingScale(const Math::Vector2D& min, const Math::Vector2D& max)
    {
        SetRange(endScaleMin, endScaleMax, min, max);
    }
    void SetParticleDirection(int32_t mode) { directionMode = mode; }
    int32_t GetParticleDirection() const { return directionMode; }

    // Runs the integer part of seconds x 100 updates of 0.01 s (whole object
    // updates); nothing for 0 or less.
    void WarmUp(float seconds);
    // Every particle dead and drawn afresh, the counters and the carried
    // fraction cleared; the next update starts from the object's position.
    void Reset();
    // Writes particle index into the engine record of the same index.
    void UpdateEngineParticle(uint32_t index);

    // The ranges as they were set, for the script words.
    void GetEmissionRate(float& min, float& max) const
    {
        GetRange(emissionRateMin, emissionRateMax, min, max);
    }
    void GetParticleStartingColor(Math::Vector4D& min, Math::Vector4D& max) const
    {
        GetRange(startColorMin, startColorMax, min, max);
    }
    void GetParticleEndingColor(Math::Vector4D& min, Math::Vector4D& max) const
    {
        GetRange(endColorMin, endColorMax, min, max);
    }
    void GetParticleLifeTime(float& min, float& max) const { GetRange(lifeTimeMin, lifeTimeMax, min, max); }
    void GetParticleRotationSpeed(float& min, float& max) const
    {
        GetRange(rotationSpeedMin, rotationSpeedMax, min, max);
    }
    void GetParticleSpeed(float& min, float& max) const { GetRange(speedMin, speedMax, min, max); }
    void GetParticleStartingScale(Math::Vector2D& min, Math::Vector2D& max) const
    {
        GetRange(startScaleMin, startScaleMax, min, max);
    }
    void GetParticleEndingScale(Math::Vector2D& min, Math::Vector2D& max) const
    {
        GetRange(endScaleMin, endScaleMax, min, max);
    }

    const std::vector<Particle>& GetParticles() const { return particles; }
    uint32_t GetEmittedCount() const { return emittedCount; }
    uint32_t GetDiedCount() const { return diedCount; }
    float GetEmissionRemainder() const { return emissionRemainder; }

private:
    template <class T> static void SetRange(T& min, T& max, const T& newMin, const T& newMax)
    {
        min = newMin;
        max = newMax;
    }
    template <class T> static void GetRange(const T& min, const T& max, T& outMin, T& outMax)
    {
        outMin = min;
        outMax = max;
    }
    // The constructor's and Reset's fresh dead particle.
    void InitialiseDead(Particle& particle);
    void Emit(Particle& particle, float dt, const Math::Vector2D& displacement);
    void Move(Particle& particle) const;

    std::vector<Particle> particles;
    Math::Vector2D gravity;
    Math::Point2D previousPosition;
    Math::Vector4D startColorMin;
    Math::Vector4D startColorMax;
    Math::Vector4D endColorMin;
    Math::Vector4D endColorMax;
    Math::Vector2D startScaleMin;
    Math::Vector2D startScaleMax;
    Math::Vector2D endScaleMin;
    Math::Vector2D endScaleMax;
    Core::Pointer<ParticleEmitter> emitter;
    int32_t directionMode = kFaceMotion;
    uint32_t diedCount = 0;
    uint32_t emittedCount = 0;
    float lifeTimeMin = 0.0f;
    float lifeTimeMax = 0.0f;
    float rotationSpeedMin = 0.0f;
    float rotationSpeedMax = 0.0f;
    float speedMin = 0.0f;
    float speedMax = 0.0f;
    float emissionRateMin = 0.0f;
    float emissionRateMax = 0.0f;
    float emissionRemainder = 0.0f;
    bool recycleParticles = false;
    bool destroyIfNotRecycling = false;
    bool firstUpdatePending = true;
};
} // namespace Zemira
