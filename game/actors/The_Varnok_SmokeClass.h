#pragma once

#include "framework/particles/Zemira_ParticleSystem.h"

// Smoke over the spawn points of the play level.
//
// The clouds over the act's spawn points ("smokeAct") and the time trial's
// ("smokeAttack") clear when the player comes within 100 of them, and all
// of them clear when the last act begins; clouds of any other name stay.
class SmokeClass : public Zemira::ParticleSystem
{
public:
    // The class registry's system: no particles until a load brings them.
    SmokeClass() = default;
    // The level builders' system.
    SmokeClass(const Core::String& texturePath, uint32_t maximumParticles, float boundingBoxSize,
               const Math::Vector2D& gravity);
    // A copy of the particle system part only.
    SmokeClass(const SmokeClass& source);
    ~SmokeClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "SmokeClass"; }
    uint32_t GetSize() const override { return sizeof(SmokeClass); }
    void OnStart() override {}
    void OnEnd() override {}
    void Update(float dt) override;

    static constexpr float kClearDistance = 100.0f;
};
