/*
 * Confines rendering to a rectangle of the target. Begin saves the renderer's viewport and scissor
 * before setting its own, and End puts the saved pair back, so the calls belong in pairs. There is
 * a single place for the saved state, so a second Begin before End replaces what the first one
 * kept. DrawBackground only queues its quad.
 */
#include "render/scene/Engine_Viewport.h"

#include "render/renderer/Internal_TextureOGL.h"
#include "render/renderer/Renderer_IRenderer.h"
#include "render/scene/Engine_TextRenderContext.h"
#include "render/scene/Internal_RenderQueue.h"

namespace Engine
{
// Until the first Begin, the saved viewport is this rectangle itself with depth 0 to 1.
Viewport::Viewport(int32_t x, int32_t y, int32_t width, int32_t height, int32_t cameraIndex)
    : x(x), y(y), width(width), height(height),
      cameraIndex(cameraIndex), savedViewport{x, y, width, height, 0.0f, 1.0f}
{
}

void Viewport::SetBackground(const Core::String& fileName)
{
    background = Renderer::TextureOGL::Load(fileName, false);
}

void Viewport::Begin(Renderer::IRenderer& renderer)
{
    savedViewport = renderer.GetViewport();
    renderer.GetScissor(savedScissor);
    renderer.SetViewport({x, y, width, height, 0.0f, 1.0f});
    renderer.SetScissor(Renderer::ScissorState(x, y, width, height, true));
}

void Viewport::End(Renderer::IRenderer& renderer)
{
    renderer.SetViewport(savedViewport);
    renderer.SetScissor(savedScissor);
}

void Viewport::Clear(Renderer::IRenderer& renderer)
{
    // Depth is cleared to 1, the far end of the range Begin sets.
    renderer.Clear(clearColor, 1.0f, 0);
}

void Viewport::DrawBackground()
{
    if (!background)
        return;
    TextRenderContext quad;
    const float left = static_cast<float>(x);
    const float bottom = static_cast<float>(y);
    // The far edges in 64 bits: a rectangle may reach past the 32-bit limits.
    const float right = static_cast<float>(int64_t{x} + width);
    const float top = static_cast<float>(int64_t{y} + height);
    // Corners run from bottom left through bottom right and top right to top left, the order that
    // the context's default indices 0, 1, 2 and 0, 2, 3 split into two triangles.
    quad.vertices[0] = Math::Vector3D(left, bottom, 0.0f);
    quad.vertices[1] = Math::Vector3D(right, bottom, 0.0f);
    quad.vertices[2] = Math::Vector3D(right, top, 0.0f);
    quad.vertices[3] = Math::Vector3D(left, top, 0.0f);
    quad.textureCoordinates[0] = Math::Vector2D(0.0f, 0.0f);
    quad.textureCoordinates[1] = Math::Vector2D(1.0f, 0.0f);
    quad.textureCoordinates[2] = Math::Vector2D(1.0f, 1.0f);
    quad.textureCoordinates[3] = Math::Vector2D(0.0f, 1.0f);
    quad.color = Math::Vector4D(1, 1, 1, 1);
    quad.texture = background;
    if (RenderQueue* queue = RenderQueue::GetInstance())
        queue->AddBackground(quad);
}
} // namespace Engine
