/*
 * Keeps track of the process's one renderer and sizes the buffer for reading pixels back. Create
 * builds the OpenGL renderer and records it, GetInstance hands it out, and the destructor
 * withdraws it.
 */
#include "render/renderer/Renderer_IRenderer.h"

#include "render/renderer/Internal_OGLRenderer.h"

namespace Renderer
{
namespace
{
// The process's renderer; holds no reference. Set when an OpenGL renderer is
// made, cleared when it dies.
IRenderer* rendererInstance = nullptr;
} // namespace

void IRenderer::SetInstance(IRenderer* renderer)
{
    rendererInstance = renderer;
}

// Compares first, so a dying renderer cannot clear the entry of another made since, and a second
// call does nothing.
void IRenderer::ClearInstance(const IRenderer* renderer)
{
    if (rendererInstance == renderer)
        rendererInstance = nullptr;
}

Core::Pointer<IRenderer> IRenderer::Create(const DisplaySettings& settings)
{
    Core::Pointer<IRenderer> renderer = new (__FILE__, __LINE__) OGLRenderer(settings);
    rendererInstance = renderer.Get();
    return renderer;
}

// Gives null when no renderer is registered; otherwise the caller's pointer holds a reference.
Core::Pointer<IRenderer> IRenderer::GetInstance()
{
    return rendererInstance;
}

IRenderer::~IRenderer()
{
    ClearInstance(this);
}

size_t GetReadPixelsSize(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return 0;
    // Rounds the row up to a multiple of 4: width 5 needs 15 bytes, and (15 + 3) / 4 * 4 gives 16.
    // Widening to size_t first keeps the product from overflowing int32_t.
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    return rowBytes * static_cast<size_t>(height);
}
} // namespace Renderer
