#pragma once

#include <SDL.h>

#include "foundation/pal/PAL_Window.h"

// The application's kind of window, made for OpenGL (its attributes are set
// before the window exists).
class GLTestWindow : public PAL::Window
{
public:
    GLTestWindow(int width, int height) : PAL::Window(width, height, Options()) {}

    static PAL::WindowOptions Options()
    {
        PAL::WindowOptions options;
        options.openGL = true;
        return options;
    }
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
