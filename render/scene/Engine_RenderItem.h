#pragma once

#include <cstdint>

#include "foundation/core/Core_Pointer.h"
#include "foundation/math/Math_Matrix4.h"
#include "foundation/math/Math_Vector4D.h"
#include "render/renderer/Renderer_Effect.h"
#include "render/renderer/Renderer_ITexture.h"
#include "render/scene/Engine_Mesh.h"

namespace Engine
{
// What a drawable hands the render queue for one draw; the queue keeps a copy.
struct RenderItem
{
    Math::Matrix4 worldMatrix;
    // Texture matrix of unit 0, for mesh items.
    Math::Matrix4 textureMatrix;
    Math::Vector4D color{1, 1, 1, 1};
    Core::Pointer<Renderer::Effect> effect;
    Core::Pointer<Mesh> mesh;
    // Stored into slot 1 of the effect for sprite-quad and particle items.
    Core::Pointer<Renderer::ITexture> texture;
    int32_t primitiveType = 4;
    // Positions of an item without a mesh, not owned: they must stay put
    // until the queue has drawn.
    const float* vertices = nullptr;
    // Sort key, written by the queue.
    float depth = 0.0f;
    int32_t range = -1;
    int32_t vertexCount = 0;
    int32_t blendSource = 6;
    int32_t blendDestination = 7;
    bool viewIndependent = false;
    bool spriteQuad = false;
    bool overlay = false;
    bool particle = false;
};
} // namespace Engine
