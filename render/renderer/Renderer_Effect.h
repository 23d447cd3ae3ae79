#pragma once

#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "render/renderer/Renderer_ITexture.h"
#include "render/renderer/Renderer_Technique.h"

namespace Renderer
{
// The render states a drawable carries: techniques of passes, 32 texture
// slots (slot 1 is what the render queue binds to unit 0), and whether mesh
// items drawn with it sort as transparent.
class Effect : public Core::Object
{
public:
    static constexpr int32_t kTextureSlots = 32;

    Effect() = default;
    // Shares the textures, deep-copies the techniques.
    Effect(const Effect& other);

    Core::Object* Clone() const override;

    // Copies the effect's own parameters into its states before drawing.
    virtual void UpdateParameters();

    void SetTexture(int32_t slot, const Core::Pointer<ITexture>& texture);
    Core::Pointer<ITexture> GetTexture(int32_t slot) const;
    Core::Pointer<Technique> GetTechnique(int32_t index) const;
    int32_t GetTechniqueCount() const { return static_cast<int32_t>(techniques.size()); }
    void AddTechnique(const Core::Pointer<Technique>& technique) { techniques.push_back(technique); }

    // Each call builds a new, independent effect.
    static Core::Pointer<Effect> CreateColorBlend();
    static Core::Pointer<Effect> CreateTextureBlend();
    static Core::Pointer<Effect> CreateTextureBlendNearest();
    static Core::Pointer<Effect> CreateTextureReplace();
    static Core::Pointer<Effect> CreateColorTextureBlend();
    static Core::Pointer<Effect> CreateParticle();
    static Core::Pointer<Effect> CreateLines();
    static Core::Pointer<Effect> CreatePoints();

    bool transparent = false;

    // A number fixed at creation (a clone gets its own): the render queue
    // orders distinct effects by it, never by address.
    uint64_t GetSerial() const { return serial; }

protected:
    std::vector<Core::Pointer<Technique>> techniques;
    Core::Pointer<ITexture> textures[kTextureSlots];

private:
    static uint64_t NextSerial();
    uint64_t serial = NextSerial();
};
} // namespace Renderer
