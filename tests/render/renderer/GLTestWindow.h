#pragma once

#include <SDL.h>
#include <string>
#include <vector>

#include "render/renderer/Renderer_RenderWindow.h"

// A hidden SDL window with OpenGL attributes set before it is made, as the
// application's window makes it; it records the style calls the renderer makes.
class GLTestWindow : public Renderer::RenderWindow
{
public:
    GLTestWindow(int width, int height);
    ~GLTestWindow() override;
    GLTestWindow(const GLTestWindow&) = delete;
    GLTestWindow& operator=(const GLTestWindow&) = delete;

    SDL_Window* GetSDLWindow() const override { return window; }
    bool SetPixelFormat(int32_t index) override
    {
        pixelFormat = index;
        return true;
    }
    void SetDecorated(bool on) override;
    void SetVisible(bool on) override;
    void SetTopMost(bool on) override;
    void SetClientSize(int32_t width, int32_t height) override;
    void SetPosition(int32_t x, int32_t y) override;
    void GetPosition(int32_t& x, int32_t& y) const override;

    int32_t pixelFormat = -1;
    bool decorated = true;
    bool visible = false;
    bool topMost = false;
    int32_t x = 0, y = 0;
    std::vector<std::string> calls;

private:
    SDL_Window* window = nullptr;
};

// Starts SDL's video part for the lifetime of the object.
class VideoSession
{
public:
    VideoSession() : started(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~VideoSession()
    {
        if (started)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Started() const { return started; }

private:
    bool started;
};
