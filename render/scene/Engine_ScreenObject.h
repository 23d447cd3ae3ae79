#pragma once

#include <cstdint>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/math/Math_Matrix4.h"
#include "foundation/math/Math_Vector4D.h"
#include "render/renderer/Renderer_Effect.h"
#include "render/renderer/Renderer_ITexture.h"

namespace Engine
{
// Something drawn flat in window pixels, after the scene (the GUI) or behind
// it (a viewport's background): it reports everything one draw needs.
class ScreenObject : public Core::Object
{
public:
    // 0 textured quads, 1 GUI strings; 2 is drawn with line stipple.
    virtual int32_t GetKind() const = 0;
    virtual Core::Pointer<Renderer::Effect> GetEffect() const = 0;
    virtual Core::Pointer<Renderer::ITexture> GetTexture() const = 0;
    virtual Math::Matrix4 GetWorldMatrix() const = 0;
    virtual Math::Matrix4 GetTextureMatrix() const = 0;
    // Three floats per vertex.
    virtual const float* GetVertices() const = 0;
    // Two floats per vertex.
    virtual const float* GetTextureCoordinates() const = 0;
    virtual Math::Vector4D GetColor() const = 0;
    virtual const uint16_t* GetIndices() const = 0;
    virtual int32_t GetIndexCount() const = 0;
    // Sort key of the screen-space pass: larger depths are drawn later.
    virtual float GetDepth() const = 0;
    virtual void Reset() = 0;
    // Whether the object is shown (1 in every object of the engine).
    virtual bool GetEnabled() const = 0;
    // The queue accepts only valid objects.
    virtual bool IsValid() const = 0;
    // Called just before the object is drawn.
    virtual void Prepare() = 0;
    virtual int32_t GetPrimitiveType() const = 0;
};
} // namespace Engine
