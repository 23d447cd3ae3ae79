#pragma once

#include <vector>

#include "render/renderer/Renderer_DisplayMode.h"

struct SDL_Window;

namespace Renderer
{
// What the adapter asks of the display: its modes and switching into and out
// of a full-screen mode. The SDL backend serves real runs; tests install a
// fake display with a mode list of their choosing.
class DisplayBackend
{
public:
    virtual ~DisplayBackend() = default;

    // Every mode of the main display, in the display's order.
    virtual std::vector<DisplayMode> ListModes() = 0;
    // The desktop's mode; false (with the platform's last error set) on failure.
    virtual bool GetDesktopMode(DisplayMode& mode) = 0;
    // Whether the display can be switched to the mode (nothing changes).
    virtual bool TestMode(const DisplayMode& mode) = 0;
    // Switches the display to the mode, full screen; true on success.
    virtual bool SetMode(const DisplayMode& mode) = 0;
    // Back to the desktop's own mode; true on success.
    virtual bool RestoreMode() = 0;
    // The window that goes full screen (a mode belongs to a window under SDL).
    virtual void SetTargetWindow(SDL_Window* window) = 0;
};

// The backend in use: the SDL one unless a test installed another.
DisplayBackend& GetDisplayBackend();
// Installs a backend (not owned); null goes back to the SDL backend.
void SetDisplayBackend(DisplayBackend* backend);
} // namespace Renderer
