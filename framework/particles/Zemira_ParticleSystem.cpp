/*
 * Simulates a fixed pool of particles and mirrors each one into the engine record of the same
 * index, which the base class owns. An update works out how many particles to emit, updates the
 * emitter, then walks the pool once: dead slots use up the quota through Emit, live ones age and
 * either die or go through Move, and UpdateEngineParticle writes the outcome. The carried
 * fraction, the previous position and the two counters link one update to the next, and Reset
 * clears them.
 */
#include "framework/particles/Zemira_ParticleSystem.h"

#include <cmath>

#include "foundation/core/Core_NumberConversion.h"
#include "framework/loop/Zemira_Random.h"
#include "framework/particles/Zemira_ShapeEmitters.h"

namespace Zemira
{
namespace
{
constexpr float kDegreesPerRadian = 57.2958f;
// Goes with the factor 100 in WarmUp: n steps of this length cover n hundredths of a second.
constexpr float kWarmUpStep = 0.01f;

// v turned by degrees about the origin, through its length and angle.
Math::Vector2D RotateVector(const Math::Vector2D& v, float degrees)
{
    // For example (3, 4) turned by 90 degrees has length 5 and goes from 53.13 to 143.13 degrees,
    // giving (-4, 3). A zero vector has length 0 and stays zero.
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    const float angle = std::atan2(v.y, v.x) + degrees * kRadiansPerDegree;
    return Math::Vector2D(length * std::cos(angle), length * std::sin(angle));
}

Math::Vector2D RandomVectorBetween(const Math::Vector2D& a, const Math::Vector2D& b)
{
    const Math::Point2D p = RandomPointBetween(Math::Point2D(a.x, a.y), Math::Point2D(b.x, b.y));
    return Math::Vector2D(p.x, p.y);
}

// The number of particles to emit now: floor(total) cut to 0..count.
uint32_t WholeParticles(float whole, size_t count)
{
    // Written as a negation so that NaN also gives 0; converting NaN or a negative value to
    // unsigned is undefined.
    if (!(whole > 0.0f))
        return 0;
    // Cut before the cast, which is undefined for values too large for the type. With a pool of
    // 50, a whole of 120 gives 50, and the other 70 are dropped, not carried over.
    if (whole >= static_cast<float>(count))
        return static_cast<uint32_t>(count);
    return static_cast<uint32_t>(whole);
}
} // namespace

// The pool starts empty, so WholeParticles gives 0 at any rate. An update does find the emission
// used up (0 of 0), but destroyIfNotRecycling starts false, so the object is not destroyed.
ParticleSystem::ParticleSystem()
    : startColorMin(0, 0, 0, 1), startColorMax(0, 0, 0, 1), endColorMin(0, 0, 0, 1), endColorMax(0, 0, 0, 1)
{
}

// The speed range keeps the header's 0 to 0, so the emitter's direction gives no motion until
// SetParticleSpeed is called.
ParticleSystem::ParticleSystem(const Core::String& textureFile, uint32_t count, float boundingSize,
                               const Math::Vector2D& systemGravity)
    : ParticleSystemBase(textureFile, count, boundingSize), gravity(systemGravity), startColorMin(1, 1, 1, 1),
      startColorMax(1, 1, 1, 1), endColorMin(1, 1, 1, 1), endColorMax(1, 1, 1, 1), startScaleMin(1, 1),
      startScaleMax(1, 1), endScaleMin(1, 1), endScaleMax(1, 1),
      emitter(new (__FILE__, __LINE__) PointEmitter(Math::Point2D(0.0f, 0.0f))), lifeTimeMin(1.0f),
      lifeTimeMax(1.0f), emissionRateMin(static_cast<float>(count)),
      emissionRateMax(static_cast<float>(count)), recycleParticles(true), destroyIfNotRecycling(true)
{
    // As many particles as the engine system holds records.
    particles.resize(GetParticleCount());
    // Needs the emitter and the ranges, which the initialiser list has already set. The records
    // get zero sizes, so nothing shows before it is emitted.
    for (uint32_t i = 0; i < particles.size(); ++i)
    {
        InitialiseDead(particles[i]);
        UpdateEngineParticle(i);
    }
}

// Particles are copied in mid-flight with their ages, counters and carried fraction, so the copy
// goes on from where the source stands.
ParticleSystem::ParticleSystem(const ParticleSystem& source)
    : ParticleSystemBase(source), particles(source.particles), gravity(source.gravity),
      previousPosition(source.previousPosition), startColorMin(source.startColorMin),
      startColorMax(source.startColorMax), endColorMin(source.endColorMin), endColorMax(source.endColorMax),
      startScaleMin(source.startScaleMin), startScaleMax(source.startScaleMax),
      endScaleMin(source.endScaleMin), endScaleMax(source.endScaleMax), directionMode(source.directionMode),
      diedCount(source.diedCount), emittedCount(source.emittedCount), lifeTimeMin(source.lifeTimeMin),
      lifeTimeMax(source.lifeTimeMax), rotationSpeedMin(source.rotationSpeedMin),
      rotationSpeedMax(source.rotationSpeedMax), speedMin(source.speedMin), speedMax(source.speedMax),
      emissionRateMin(source.emissionRateMin), emissionRateMax(source.emissionRateMax),
      emissionRemainder(source.emissionRemainder), recycleParticles(source.recycleParticles),
      destroyIfNotRecycling(source.destroyIfNotRecycling), firstUpdatePending(source.firstUpdatePending)
{
    // Each system moves its emitter on its own.
    if (source.emitter)
        emitter = static_cast<ParticleEmitter*>(source.emitter->Clone());
    // Last, so that the hook meets a copy whose pool, ranges and emitter are in place.
    if (IsScriptEnabled() && GetScript())
        CallOnCloneHook(source);
}

void ParticleSystem::PushToLua(lua_State* state)
{
    PushToScriptAs(state, "ParticleSystem");
}

ParticleSystem::~ParticleSystem()
{
    emitter = nullptr;
    particles.clear();
}

Core::Object* ParticleSystem::Clone() const
{
    return new (__FILE__, __LINE__) ParticleSystem(*this);
}

void ParticleSystem::SetEmitter(ParticleEmitter* newEmitter)
{
    // Particles in flight are unaffected: they took their start and velocity from the old emitter
    // when they were emitted.
    if (newEmitter)
        emitter = newEmitter;
}

void ParticleSystem::UpdateInternal(float dt)
{
    // At a rate of 30 and a dt of 0.05 the total is 1.5: one particle now, 0.5 carried. The next
    // such update reaches 2.0 and emits two.
    const float total = RandomFloat(emissionRateMin, emissionRateMax) * dt + emissionRemainder;
    const float whole = std::floor(total);
    emissionRemainder = total - whole;
    uint32_t toEmit = WholeParticles(whole, particles.size());

    const size_t count = particles.size();
    if (recycleParticles)
    {
        // The counters matter only without recycling. Clearing them here keeps earlier emissions
        // from using up the pool's single run when recycling is switched off later.
        emittedCount = 0;
        diedCount = 0;
    }
    else if (emittedCount >= count)
    {
        // Emission is over, but live particles still play out below.
        toEmit = 0;
        if (destroyIfNotRecycling && diedCount >= count)
        {
            // Deaths are counted in the loop below, so this happens in an update after the last
            // death, when that particle's record already has zero size. The rest of the update is
            // skipped.
            Destroy();
            return;
        }
    }

    // Before the loop, so that particles emitted in this update start from the emitter's new
    // state.
    if (emitter)
        emitter->Update(dt);

    const Math::Point2D position = GetPosition();
    // Without this the first displacement would run from a stale position to wherever the object
    // was placed, and new particles would inherit that jump.
    if (firstUpdatePending)
    {
        previousPosition = position;
        firstUpdatePending = false;
    }
    const Math::Vector2D displacement = position - previousPosition;
    previousPosition = position;

    for (uint32_t i = 0; i < count; ++i)
    {
        Particle& particle = particles[i];
        // Tested before ageing, so a slot whose particle dies in this update is refilled in the
        // next one at the earliest. Lower indices are filled first.
        if (!particle.alive && toEmit > 0)
        {
            Emit(particle, dt, displacement);
            ++emittedCount;
            --toEmit;
        }
        if (particle.alive)
        {
            // A particle emitted just above ages too, so it is first drawn one dt along its path.
            particle.age += dt;
            // A particle is still drawn in the update its age reaches its life.
            if (particle.age > particle.lifeTime)
            {
                particle.alive = false;
                // Emit does not set the age; it relies on every dead slot having age 0.
                particle.age = 0.0f;
                particle.startScale = Math::Vector2D(0.0f, 0.0f);
                particle.endScale = Math::Vector2D(0.0f, 0.0f);
                ++diedCount;
            }
            else
            {
                Move(particle);
            }
        }
        // Dead slots are written too, which is what hides a particle that has just died.
        UpdateEngineParticle(i);
    }

    GameObject::UpdateInternal(dt);
}

void ParticleSystem::Emit(Particle& particle, float dt, const Math::Vector2D& displacement)
{
    // The emitter writes the direction into the velocity.
    if (emitter)
        emitter->GetPositionAndDirection(dt, particle.startPosition, particle.velocity);
    // The records are in the object's own frame here, so its position and rotation must not be
    // applied again.
    if (GetUseLocalCoordinates())
    {
        particle.velocity = particle.velocity * RandomFloat(speedMin, speedMax);
    }
    else
    {
        // World coordinates: the emitter's frame turns and moves with the
        // object, and particles inherit the object's movement since the
        // previous update.
        const float angle = GetRotationAngle();
        // With the object at (10, 5) turned by 90 degrees, an offset of (2, 0) becomes (0, 2) and
        // the start (10, 7). It is fixed from then on, so later turns of the object do not drag
        // the particle along.
        const Math::Vector2D offset =
            RotateVector(Math::Vector2D(particle.startPosition.x, particle.startPosition.y), angle);
        particle.startPosition = GetPosition() + offset;
        const Math::Vector2D direction = RotateVector(particle.velocity, angle);
        particle.velocity = direction * RandomFloat(speedMin, speedMax) + displacement;
    }
    particle.lifeTime = RandomFloat(lifeTimeMin, lifeTimeMax);
    particle.startScale = RandomVectorBetween(startScaleMin, startScaleMax);
    particle.endScale = RandomVectorBetween(endScaleMin, endScaleMax);
    particle.startColor = RandomColorBetween(startColorMin, startColorMax);
    particle.endColor = RandomColorBetween(endColorMin, endColorMax);
    particle.alive = true;
    // In the other mode the slot keeps its old speed, which Move ignores.
    if (directionMode == kRandomSpin)
        particle.rotationSpeed = RandomFloat(rotationSpeedMin, rotationSpeedMax);
}

void ParticleSystem::Move(Particle& particle) const
{
    // Closed form in the age, so the path does not depend on the step size.
    const float t = particle.age;
    const Math::Vector2D halfGravity = gravity * 0.5f;
    // With velocity (4, 0), gravity (0, -10) and age 0.5 the particle is at (2, -1.25) from its
    // start. The stored velocity stays the one at emission and must not be changed here.
    particle.position = particle.startPosition + particle.velocity * t + halfGravity * t * t;
    if (directionMode == kFaceMotion)
    {
        // The slope of the path above: in the same example (4, -5), an angle of about -51.3
        // degrees.
        const Math::Vector2D v = particle.velocity + gravity * t;
        particle.angle = std::atan2(v.y, v.x) * kDegreesPerRadian;
    }
    else
    {
        particle.angle += particle.rotationSpeed;
    }
}

void ParticleSystem::UpdateEngineParticle(uint32_t index)
{
    if (index >= particles.size() || index >= GetParticleCount())
        return;
    const Particle& particle = particles[index];
    Engine::Particle& record = GetEngineRecords()[index];
    if (!particle.alive)
    {
        // Size alone hides a dead particle; the record's other fields keep their last values.
        record.sizeX = 0.0f;
        record.sizeY = 0.0f;
        return;
    }
    // Runs from 0 to 1, as UpdateInternal retires a particle once its age passes its life. At age
    // 0.5 of a life of 2, a scale from 1 to 3 is at 1.5.
    const float f = particle.age / particle.lifeTime;
    record.x = particle.position.x;
    record.y = particle.position.y;
    record.z = 0.0f;
    record.sizeX = particle.startScale.x + (particle.endScale.x - particle.startScale.x) * f;
    record.sizeY = particle.startScale.y + (particle.endScale.y - particle.startScale.y) * f;
    record.angle = particle.angle;
    const Math::Vector4D& from = particle.startColor;
    const Math::Vector4D& to = particle.endColor;
    record.red = from.x + (to.x - from.x) * f;
    record.green = from.y + (to.y - from.y) * f;
    record.blue = from.z + (to.z - from.z) * f;
    record.alpha = from.w + (to.w - from.w) * f;
}

void ParticleSystem::WarmUp(float seconds)
{
    if (!(seconds > 0.0f))
        return;
    // In double, so the float nearest 0.29 (just below it) gives 28 steps.
    const uint32_t steps = Core::ToUInt32(static_cast<double>(seconds) * 100.0);
    // These are ordinary updates, so counters and the carried fraction advance as well; 0.255
    // seconds gives 25 steps and the rest is dropped.
    for (uint32_t i = 0; i < steps; ++i)
        UpdateInternal(kWarmUpStep);
}

void ParticleSystem::InitialiseDead(Particle& particle)
{
    particle.age = 0.0f;
    particle.alive = false;
    particle.angle = 0.0f;
    // Positions drawn here are replaced when the particle is emitted.
    if (emitter)
        emitter->GetPositionAndDirection(0.0f, particle.startPosition, particle.velocity);
    particle.velocity = particle.velocity * RandomFloat(speedMin, speedMax);
    particle.lifeTime = RandomFloat(lifeTimeMin, lifeTimeMax);
    particle.startScale = RandomVectorBetween(startScaleMin, startScaleMax);
    particle.endScale = RandomVectorBetween(endScaleMin, endScaleMax);
    particle.startColor = RandomColorBetween(startColorMin, startColorMax);
    particle.endColor = RandomColorBetween(endColorMin, endColorMax);
    particle.rotationSpeed = 0.0f;
}

void ParticleSystem::Reset()
{
    emissionRemainder = 0.0f;
    emittedCount = 0;
    diedCount = 0;
    previousPosition = GetPosition();
    // The next update takes the position it finds then, so moving the object after Reset adds no
    // displacement.
    firstUpdatePending = true;
    // Live particles vanish at once, since their records are rewritten here and not at the next
    // update.
    for (uint32_t i = 0; i < particles.size(); ++i)
    {
        InitialiseDead(particles[i]);
        UpdateEngineParticle(i);
    }
}
} // namespace Zemira
