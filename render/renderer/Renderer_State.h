#pragma once

#include <cstdint>

#include "foundation/core/Core_Object.h"

namespace Renderer
{
class IRenderer;

// Kinds of render state, in the order techniques restore them: the
// renderer's current states first, then the material and the current colour.
enum class StateKind : int32_t
{
    ColorMask,
    Scissor,
    AlphaBlending,
    AlphaTesting,
    Culling,
    Fog,
    Filling,
    Shading,
    DepthBuffer,
    StencilBuffer,
    TriangleOffset,
    Dithering,
    Point,
    Line,
    TextureUnit0,
    TextureUnit1,
    TextureUnit2,
    TextureUnit3,
    TextureUnit4,
    TextureUnit5,
    TextureUnit6,
    TextureUnit7,
    Lighting,
    NormalizeNormals,
    Material,
    CurrentColor
};

// A small value object describing one group of fixed-function settings.
// Apply hands it to the renderer's setter of its kind; Capture fills it from
// the renderer's getter.
class State : public Core::Object
{
public:
    virtual void Apply(IRenderer& renderer) const;
    virtual void Capture(IRenderer& renderer);
    // Back to the kind's default values.
    virtual void Reset() = 0;
    virtual StateKind GetKind() const = 0;
};
} // namespace Renderer
