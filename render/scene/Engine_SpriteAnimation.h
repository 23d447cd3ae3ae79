#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "foundation/math/Math_Matrix4.h"
#include "render/renderer/Renderer_ITexture.h"

namespace Engine
{
// One cell of a sprite sheet and how long it stays on screen.
struct SpriteFrame
{
    int32_t column = 0;
    int32_t row = 0;
    // Seconds the frame stays before the next one.
    float delay = 0.0f;
};

// An animation of a sprite: a texture laid out as a grid of equal cells, the
// frames shown in turn, a name and a loop range.
class SpriteAnimation : public Core::Object
{
public:
    SpriteAnimation() = default;
    // Loops over the whole list: loop start 0, loop end the last frame.
    SpriteAnimation(const Core::Pointer<Renderer::ITexture>& texture, int32_t frameWidth, int32_t frameHeight,
                    const std::vector<SpriteFrame>& frames);
    SpriteAnimation(const SpriteAnimation& other) = default;

    Core::Object* Clone() const override;
    // The texture is written by its base name only.
    void Save(Core::File& file) override;
    // The texture is loaded from the rendering application's animation
    // directory, whatever directory the stored name carries.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Engine::SpriteAnimation"; }
    uint32_t GetSize() const override { return sizeof(SpriteAnimation); }

    void SetName(const Core::String& newName) { name = newName; }
    void SetLoopStartingFrame(int32_t frame) { loopStart = frame; }
    int32_t GetLoopStartingFrame() const { return loopStart; }
    // Not checked against the frame count.
    void SetLoopEndingFrame(int32_t frame) { loopEnd = frame; }
    int32_t GetLoopEndingFrame() const { return loopEnd; }
    int32_t GetFramesCount() const { return static_cast<int32_t>(frames.size()); }
    // No range check.
    const SpriteFrame& GetFrame(int32_t index) const { return frames[static_cast<size_t>(index)]; }
    const Core::Pointer<Renderer::ITexture>& GetTexture() const { return texture; }

    // Maps the unit square onto the frame's cell: translation (tu, tv) times
    // scaling (su, sv), from the low 8 bits of the column and row. Without a
    // texture (or with an empty one) the identity.
    Math::Matrix4 GetTextureMatrix(const SpriteFrame& frame) const;

    std::vector<SpriteFrame> frames;
    Core::String name;
    Core::Pointer<Renderer::ITexture> texture;
    int32_t loopStart = 0;
    int32_t loopEnd = 0;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
};

// The last component of a path, after the last '\' or '/'.
Core::String BaseFileName(const Core::String& path);
} // namespace Engine
