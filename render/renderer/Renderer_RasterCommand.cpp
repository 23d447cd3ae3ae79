#include "render/renderer/Renderer_RasterCommand.h"

#include <GL/gl.h>
#include <algorithm>

#include "render/renderer/Internal_OGLRenderer.h"

namespace Renderer
{
DrawSurfaceCommand::DrawSurfaceCommand(const Core::Pointer<Surface>& surface, int32_t destinationX,
                                       int32_t destinationY, int32_t sourceX, int32_t sourceY, int32_t width,
                                       int32_t height, bool flipHorizontally, bool flipVertically)
    : surface(surface), destinationX(destinationX), destinationY(destinationY), sourceX(sourceX),
      sourceY(sourceY), width(width), height(height), flipHorizontally(flipHorizontally),
      flipVertically(flipVertically)
{
}

void DrawSurfaceCommand::Execute(OGLRenderer& renderer)
{
    if (!surface)
        return;
    // The source rectangle stays inside the surface on all four sides, so
    // glDrawPixels never reads outside its pixels.
    int64_t x = destinationX, y = destinationY, sx = sourceX, sy = sourceY, w = width, h = height;
    if (sx < 0)
    {
        w += sx;
        x -= sx;
        sx = 0;
    }
    if (sy < 0)
    {
        h += sy;
        y -= sy;
        sy = 0;
    }
    w = std::min<int64_t>(w, int64_t(surface->GetWidth()) - sx);
    h = std::min<int64_t>(h, int64_t(surface->GetHeight()) - sy);
    if (w <= 0 || h <= 0)
        return;

    // Clip the destination against the viewport.
    const Viewport& viewport = renderer.GetStoredViewport();
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t bottom = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(x + w, viewport.width);
    const int64_t top = std::min<int64_t>(y + h, viewport.height);
    if (right <= left || top <= bottom)
        return;
    sx += left - x;
    sy += bottom - y;
    const int64_t clippedWidth = right - left;
    const int64_t clippedHeight = top - bottom;

    int64_t drawX = left, drawY = bottom;
    float zoomX = 1.0f, zoomY = 1.0f;
    if (flipHorizontally)
    {
        drawX = right;
        zoomX = -1.0f;
    }
    if (flipVertically)
    {
        drawY = top;
        zoomY = -1.0f;
    }

    GLint alignment, rowLength, skipPixels, skipRows;
    GLfloat savedZoomX, savedZoomY;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &skipPixels);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skipRows);
    glGetFloatv(GL_ZOOM_X, &savedZoomX);
    glGetFloatv(GL_ZOOM_Y, &savedZoomY);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->GetWidth());
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, static_cast<GLint>(sx));
    glPixelStorei(GL_UNPACK_SKIP_ROWS, static_cast<GLint>(sy));
    glPixelZoom(zoomX, zoomY);
    // The drawing position can lie on the viewport's right or top edge, where
    // a raster position may fall outside the clip volume by rounding; moving
    // a valid one from the origin by a zero-size bitmap keeps it valid.
    glRasterPos2i(0, 0);
    glBitmap(0, 0, 0.0f, 0.0f, static_cast<GLfloat>(drawX), static_cast<GLfloat>(drawY), nullptr);
    glDrawPixels(static_cast<GLsizei>(clippedWidth), static_cast<GLsizei>(clippedHeight), GL_RGBA,
                 GL_UNSIGNED_BYTE, surface->GetPixels());

    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipPixels);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, skipRows);
    glPixelZoom(savedZoomX, savedZoomY);
    glRasterPos2i(0, 0);
}
} // namespace Renderer
