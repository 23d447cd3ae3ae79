#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/Math_Vector2D.h"
#include "foundation/math/Math_Vector3D.h"
#include "render/scene/Engine_ScreenObject.h"

namespace Engine
{
// One laid-out run of GUI text: textured glyph quads (four vertices and six
// indices each) with one colour, one depth and the font's texture. The GUI's
// drawing context fills it; the render queue draws it with the other screen
// objects. Refilling keeps the lists' capacity.
class StringRenderContext : public ScreenObject
{
public:
    StringRenderContext() = default;

    int32_t GetKind() const override { return 1; }
    Core::Pointer<Renderer::Effect> GetEffect() const override { return effect; }
    Core::Pointer<Renderer::ITexture> GetTexture() const override { return texture; }
    Math::Matrix4 GetWorldMatrix() const override { return worldMatrix; }
    Math::Matrix4 GetTextureMatrix() const override { return textureMatrix; }
    // The first element of each list, or null when the list is empty.
    const float* GetVertices() const override { return vertices.empty() ? nullptr : &vertices[0].x; }
    const float* GetTextureCoordinates() const override
    {
        return textureCoordinates.empty() ? nullptr : &textureCoordinates[0].x;
    }
    Math::Vector4D GetColor() const override { return color; }
    const uint16_t* GetIndices() const override { return indices.empty() ? nullptr : indices.data(); }
    int32_t GetIndexCount() const override { return static_cast<int32_t>(indices.size()); }
    float GetDepth() const override { return depth; }
    // Empties the lists (keeping their storage), releases effect and texture,
    // and puts every other field back to its first value.
    void Reset() override;
    bool GetEnabled() const override { return visible; }
    bool IsVisible() const { return visible; }
    // Drawable once it has both an effect and a texture.
    bool IsValid() const override { return effect && texture; }
    void Prepare() override {}
    int32_t GetPrimitiveType() const override { return 4; }

    Core::Pointer<Renderer::Effect> effect;
    Core::Pointer<Renderer::ITexture> texture;
    Math::Matrix4 worldMatrix;
    Math::Matrix4 textureMatrix;
    std::vector<Math::Vector3D> vertices;
    std::vector<Math::Vector2D> textureCoordinates;
    Math::Vector4D color{0, 0, 0, 1};
    std::vector<uint16_t> indices;
    float depth = 0.0f;
    // False when the layout found the text wholly outside its clip rectangle.
    bool visible = true;
};
} // namespace Engine
