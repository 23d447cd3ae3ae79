/*
 * Completes a requested size with the desktop's refresh rate and colour depth; the other settings
 * keep their defaults.
 */
#include "render/renderer/Renderer_DisplaySettings.h"

#include "render/renderer/Renderer_DisplayModes.h"

namespace Renderer
{
DisplaySettings::DisplaySettings(int32_t width, int32_t height) : width(width), height(height)
{
    const DisplayMode desktop = DisplayModes::GetCurrentDisplayMode();
    refreshRate = desktop.refreshRate;
    colorBits = desktop.colorBits;
}
} // namespace Renderer
