#pragma once

#include <cstdint>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "render/renderer/Renderer_Surface.h"

namespace Renderer
{
class OGLRenderer;

// A queued 2D drawing step, run by the renderer's 2D pass in Present.
class RasterCommand : public Core::Object
{
public:
    virtual void Execute(OGLRenderer& renderer) = 0;
};

// Draws a rectangle of a surface at a window position, optionally mirrored.
class DrawSurfaceCommand : public RasterCommand
{
public:
    DrawSurfaceCommand(const Core::Pointer<Surface>& surface, int32_t destinationX, int32_t destinationY,
                       int32_t sourceX, int32_t sourceY, int32_t width, int32_t height, bool flipHorizontally,
                       bool flipVertically);
    void Execute(OGLRenderer& renderer) override;

private:
    Core::Pointer<Surface> surface;
    int32_t destinationX, destinationY, sourceX, sourceY, width, height;
    bool flipHorizontally, flipVertically;
};
} // namespace Renderer
