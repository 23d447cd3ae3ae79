#pragma once

#include "foundation/math/Math_Vector2D.h"
#include "foundation/math/Math_Vector3D.h"
#include "render/scene/Engine_ScreenObject.h"

namespace Engine
{
// A textured quad with its own geometry: the engine's concrete screen object.
// Owners fill the fields directly.
class TextRenderContext : public ScreenObject
{
public:
    TextRenderContext() = default;
    // Copies every field; shares the effect and the texture.
    TextRenderContext(const TextRenderContext& other) = default;
    TextRenderContext& operator=(const TextRenderContext& other);

    Core::Object* Clone() const override;

    int32_t GetKind() const override { return 0; }
    Core::Pointer<Renderer::Effect> GetEffect() const override { return effect; }
    Core::Pointer<Renderer::ITexture> GetTexture() const override { return texture; }
    Math::Matrix4 GetWorldMatrix() const override { return worldMatrix; }
    Math::Matrix4 GetTextureMatrix() const override { return textureMatrix; }
    const float* GetVertices() const override { return &vertices[0].x; }
    const float* GetTextureCoordinates() const override { return &textureCoordinates[0].x; }
    Math::Vector4D GetColor() const override { return color; }
    const uint16_t* GetIndices() const override { return indices; }
    int32_t GetIndexCount() const override { return 6; }
    float GetDepth() const override { return depth; }
    // Releases effect and texture; every field back to a new context's value.
    void Reset() override;
    bool GetEnabled() const override { return enabled; }
    // Valid once it has an effect.
    bool IsValid() const override { return static_cast<bool>(effect); }
    void Prepare() override {}
    int32_t GetPrimitiveType() const override { return primitiveType; }

    Core::Pointer<Renderer::Effect> effect;
    Core::Pointer<Renderer::ITexture> texture;
    Math::Matrix4 worldMatrix;
    Math::Matrix4 textureMatrix;
    Math::Vector3D vertices[4];
    Math::Vector2D textureCoordinates[4];
    Math::Vector4D color{0, 0, 0, 1};
    uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    float depth = 0.0f;
    bool enabled = true;
    int32_t primitiveType = 4;
};

static_assert(sizeof(Math::Vector2D) == 2 * sizeof(float), "coordinates are handed over as packed floats");
static_assert(sizeof(Math::Vector3D) == 3 * sizeof(float), "positions are handed over as packed floats");
} // namespace Engine
