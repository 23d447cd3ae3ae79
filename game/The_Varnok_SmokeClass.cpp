/*
 * Builds smoke over Zemira::ParticleSystem, which receives the texture path, particle limit,
 * bounding box size and gravity.
 */
#include "game/The_Varnok_SmokeClass.h"

SmokeClass::SmokeClass(const Core::String& texturePath, uint32_t maximumParticles, float boundingBoxSize,
                       const Math::Vector2D& gravity)
    : Zemira::ParticleSystem(texturePath, maximumParticles, boundingBoxSize, gravity)
{
}

// Clone depends on this, so new members need copying here.
SmokeClass::SmokeClass(const SmokeClass& source) : Zemira::ParticleSystem(source) {}

SmokeClass::~SmokeClass() = default;

Core::Object* SmokeClass::Clone() const
{
    return new (__FILE__, __LINE__) SmokeClass(*this);
}

void SmokeClass::Update(float) {}
