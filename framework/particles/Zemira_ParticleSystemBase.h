#pragma once

#include <cstdint>

#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "framework/objects/Zemira_GameObject.h"
#include "render/scene/Engine_ParticleSystem.h"

namespace Zemira
{
class Viewport;

// The drawing half of a particle effect: a game object owning one scene-graph
// particle system (a child of its node) and the records that system draws,
// ten floats per particle (position x, y, z; scale x, y; angle in degrees;
// colour R, G, B, A). A derived class writes the records every update.
//
// With local coordinates on, the records are in the object's own frame and
// follow its node; with them off they are world positions.
class ParticleSystemBase : public GameObject
{
public:
    // The class registry's system: no engine system until a load makes one.
    ParticleSystemBase() = default;
    // The texture through the texture cache (with mipmaps), and an engine
    // system of count records as a child of the object's node.
    ParticleSystemBase(const Core::String& textureFile, uint32_t count, float boundingSize);
    // The engine system is cloned (its own records, texture, blend codes and
    // flags) and becomes a child of the copy's node.
    ParticleSystemBase(const ParticleSystemBase& source);
    ~ParticleSystemBase() override;

    Core::Object* Clone() const override;
    // After the object's record: the texture's file name, the records, the
    // culling size, the blend codes and the two flags.
    void Save(Core::File& file) override;
    // The texture comes from the game's particle folder, whatever folder it
    // was saved from.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zemira::ParticleSystemBase"; }
    uint32_t GetSize() const override { return sizeof(ParticleSystemBase); }

    // Renderer blend codes (6 source alpha, 7 one minus source alpha, ...).
    void SetSrcBlendFactor(int32_t code);
    void SetDstBlendFactor(int32_t code);
    int32_t GetSrcBlendFactor() const;
    int32_t GetDstBlendFactor() const;
    // Drawn as a head-up overlay, never culled.
    void SetHUDObject(bool on);
    bool IsHUDObject() const;
    void SetUseLocalCoordinates(bool on);
    bool GetUseLocalCoordinates() const { return useLocalCoordinates; }
    float GetBoundingSize() const { return boundingSize; }

    // False without a viewport, its camera or an engine system, and when the
    // system's world culling box (as of the last scene update) lies wholly
    // outside the camera's frustum for the viewport's size.
    bool IsInViewport(Viewport* viewport) const;

    uint32_t GetParticleCount() const { return particleCount; }
    Engine::Particle* GetEngineRecords() const { return engineRecords; }
    const Core::Pointer<Engine::ParticleSystem>& GetEngineSystem() const { return engineSystem; }

private:
    // Holds the system, points the records at it and hangs it under the node.
    void Adopt(Engine::ParticleSystem* system);

    Engine::Particle* engineRecords = nullptr;
    uint32_t particleCount = 0;
    bool useLocalCoordinates = true;
    Core::Pointer<Engine::ParticleSystem> engineSystem;
    float boundingSize = 0.0f;
};
} // namespace Zemira
