// The particle system's stored form, after the base's: the pool (89 bytes a
// particle), the emission parameters, the emitter as an object reference and
// the counters.
#include "foundation/core/Core_File.h"
#include "framework/objects/Zemira_ColorRecord.h"
#include "framework/particles/Zemira_ParticleSystem.h"

namespace Zemira
{
namespace
{
// Two colours of 16 bytes, five pairs of floats (40), four floats (16) and a one-byte bool make 32
// + 40 + 16 + 1 = 89. Load uses it to check that the file has room for the whole pool, so a field
// added to WriteParticle must be counted here.
constexpr uint64_t kStoredParticleBytes = 89;

// The fields are stored bare, with no names or tags, so their order is the format: ReadParticle
// must take the same fields in the same order.
void WriteParticle(Core::File& file, const Particle& particle)
{
    WriteColor(file, particle.startColor);
    WriteColor(file, particle.endColor);
    particle.position.Write(file);
    particle.startPosition.Write(file);
    Math::WriteVector2D(file, particle.velocity);
    Math::WriteVector2D(file, particle.startScale);
    Math::WriteVector2D(file, particle.endScale);
    file.WriteFloat(particle.angle);
    file.WriteFloat(particle.rotationSpeed);
    file.WriteFloat(particle.lifeTime);
    file.WriteFloat(particle.age);
    file.WriteBool(particle.alive);
}

void ReadParticle(Core::File& file, Particle& particle)
{
    particle.startColor = ReadColor(file);
    particle.endColor = ReadColor(file);
    particle.position.Read(file);
    particle.startPosition.Read(file);
    Math::ReadVector2D(file, particle.velocity);
    Math::ReadVector2D(file, particle.startScale);
    Math::ReadVector2D(file, particle.endScale);
    particle.angle = file.ReadFloat();
    particle.rotationSpeed = file.ReadFloat();
    particle.lifeTime = file.ReadFloat();
    particle.age = file.ReadFloat();
    particle.alive = file.ReadBool();
}
} // namespace

void ParticleSystem::Save(Core::File& file)
{
    ParticleSystemBase::Save(file);
    // The pool's length comes before the particles, so that Load can refuse a bad count before it
    // reads or allocates any of them.
    file.WriteUInt32(static_cast<uint32_t>(particles.size()));
    for (const Particle& particle : particles)
        WriteParticle(file, particle);
    Math::WriteVector2D(file, gravity);
    previousPosition.Write(file);
    WriteColor(file, startColorMin);
    WriteColor(file, startColorMax);
    WriteColor(file, endColorMin);
    WriteColor(file, endColorMax);
    Math::WriteVector2D(file, startScaleMin);
    Math::WriteVector2D(file, startScaleMax);
    Math::WriteVector2D(file, endScaleMin);
    Math::WriteVector2D(file, endScaleMax);
    file.WriteObject(emitter.Get());
    file.WriteInt32(directionMode);
    file.WriteUInt32(diedCount);
    file.WriteUInt32(emittedCount);
    // Nine floats in a fixed order, which the list of pointers in Load repeats; a value moved in
    // one list must move in the other.
    for (float value : {lifeTimeMin, lifeTimeMax, rotationSpeedMin, rotationSpeedMax, speedMin, speedMax,
                        emissionRateMin, emissionRateMax, emissionRemainder})
        file.WriteFloat(value);
    file.WriteBool(recycleParticles);
    file.WriteBool(destroyIfNotRecycling);
    file.WriteBool(firstUpdatePending);
}

void ParticleSystem::Load(Core::File& file)
{
    // The base comes first because its part is first in the file, and because the count check
    // below compares with what it loaded.
    ParticleSystemBase::Load(file);
    const uint32_t count = file.ReadUInt32();
    // Every particle writes the engine record of its index: a pool longer
    // than the records the base just made would write past them.
    if (file.HasFailed() || count > GetParticleCount() || !file.CanRead(count, kStoredParticleBytes))
    {
        // An empty pool leaves no index to write past the records. The members below keep the
        // values they had, and the failed file tells the caller not to use them.
        particles.clear();
        file.SetFailed();
        return;
    }
    // The old pool is dropped and each slot starts from the defaults before its stored fields are
    // read over them.
    particles.assign(count, Particle());
    for (Particle& particle : particles)
        ReadParticle(file, particle);
    Math::ReadVector2D(file, gravity);
    previousPosition.Read(file);
    startColorMin = ReadColor(file);
    startColorMax = ReadColor(file);
    endColorMin = ReadColor(file);
    endColorMax = ReadColor(file);
    Math::ReadVector2D(file, startScaleMin);
    Math::ReadVector2D(file, startScaleMax);
    Math::ReadVector2D(file, endScaleMin);
    Math::ReadVector2D(file, endScaleMax);
    // Read into a local first, so that a missing object leaves the current emitter in place. By
    // then the pool, gravity, colours and scales have already been replaced, while the fields
    // after the emitter have not.
    ParticleEmitter* storedEmitter = file.ReadObjectAs<ParticleEmitter>();
    if (!storedEmitter)
    {
        // A system always has an emitter.
        file.SetFailed();
        return;
    }
    emitter = storedEmitter;
    directionMode = file.ReadInt32();
    diedCount = file.ReadUInt32();
    emittedCount = file.ReadUInt32();
    for (float* value : {&lifeTimeMin, &lifeTimeMax, &rotationSpeedMin, &rotationSpeedMax, &speedMin,
                         &speedMax, &emissionRateMin, &emissionRateMax, &emissionRemainder})
        *value = file.ReadFloat();
    recycleParticles = file.ReadBool();
    destroyIfNotRecycling = file.ReadBool();
    firstUpdatePending = file.ReadBool();
}
} // namespace Zemira
