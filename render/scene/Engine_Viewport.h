#pragma once

#include <cstdint>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "foundation/math/Math_Vector4D.h"
#include "render/renderer/Renderer_DisplaySettings.h"
#include "render/renderer/Renderer_ITexture.h"
#include "render/renderer/Renderer_ScissorState.h"

namespace Renderer
{
class IRenderer;
}

namespace Engine
{
// A rectangle of the window with a clear colour, an optional background
// image and the index of the camera looking through it. Between Begin and
// End the renderer's viewport and scissor rectangle are the viewport's.
class Viewport : public Core::Object
{
public:
    Viewport(int32_t x, int32_t y, int32_t width, int32_t height, int32_t cameraIndex);

    void SetClearColor(const Math::Vector4D& color) { clearColor = color; }
    const Math::Vector4D& GetClearColor() const { return clearColor; }
    // The image drawn over the whole viewport behind the scene; null for none.
    void SetBackground(const Core::Pointer<Renderer::ITexture>& texture) { background = texture; }
    // The background from an image file, through the texture cache without
    // mipmaps (a file that cannot be read gives the placeholder image).
    void SetBackground(const Core::String& fileName);
    const Core::Pointer<Renderer::ITexture>& GetBackground() const { return background; }

    void Begin(Renderer::IRenderer& renderer);
    void End(Renderer::IRenderer& renderer);
    // Colour, depth and stencil within the scissor rectangle.
    void Clear(Renderer::IRenderer& renderer);
    // Queues the background quad when there is a background.
    void DrawBackground();

    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t cameraIndex;

private:
    Math::Vector4D clearColor{0, 0, 0, 1};
    Renderer::Viewport savedViewport;
    Renderer::ScissorState savedScissor;
    Core::Pointer<Renderer::ITexture> background;
};
} // namespace Engine
