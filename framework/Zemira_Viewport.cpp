#include "framework/Zemira_Viewport.h"

#include <algorithm>

namespace Zemira
{
Viewport::Viewport(int32_t x, int32_t y, int32_t width, int32_t height)
    : viewport(new (__FILE__, __LINE__) Engine::Viewport(x, y, std::max(width, 0), std::max(height, 0), 0))
{
}

int32_t Viewport::GetWidth() const
{
    return viewport->width;
}

int32_t Viewport::GetHeight() const
{
    return viewport->height;
}

void Viewport::Render(float)
{
    // The drawn-objects issue renders the scene graph through the camera's
    // scene node here.
}
} // namespace Zemira
