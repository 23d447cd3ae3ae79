#pragma once

#include <cstdint>

struct SDL_Window;

namespace Renderer
{
// What the renderer needs of the window it draws into: the SDL window its
// OpenGL context lives on, and the few style changes of full-screen switching.
// The application's window provides it.
class RenderWindow
{
public:
    virtual ~RenderWindow() = default;
    virtual SDL_Window* GetSDLWindow() const = 0;
    // Records the pixel format chosen for the window (fixed at creation here).
    virtual bool SetPixelFormat(int32_t index) = 0;
    virtual void SetDecorated(bool on) = 0;
    virtual void SetVisible(bool on) = 0;
    virtual void SetTopMost(bool on) = 0;
    virtual void SetClientSize(int32_t width, int32_t height) = 0;
    virtual void SetPosition(int32_t x, int32_t y) = 0;
    virtual void GetPosition(int32_t& x, int32_t& y) const = 0;
};
} // namespace Renderer
