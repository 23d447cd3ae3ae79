/*
 * Lists, checks and applies the screen modes of display 0 through SDL, and hands out the display
 * backend in use. Listing and desktop queries start SDL's video part just for their own duration.
 * Setting a mode first checks it against the listed ones, then acts on the window given by
 * SetTargetWindow, so that call has to come first. A backend installed from outside takes the
 * place of the SDL one.
 */
#include <SDL.h>
#include <algorithm>

#include "foundation/pal/PAL_CallCheck.h"
#include "render/renderer/Renderer_DisplayBackend.h"

namespace Renderer
{
namespace
{
int32_t ColorBitsOf(uint32_t format)
{
    // 24-bit colour in a 32-bit pixel is reported as 24 by SDL; Windows says 32.
    const int32_t bits = SDL_BITSPERPIXEL(format);
    // TestMode compares colour bits exactly, so this decides which modes match: 24 bits in 4 bytes
    // becomes 32, while 24 bits in 3 bytes stays 24.
    return bits == 24 && SDL_BYTESPERPIXEL(format) == 4 ? 32 : bits;
}

DisplayMode FromSdl(const SDL_DisplayMode& mode)
{
    return {mode.w, mode.h, ColorBitsOf(mode.format), mode.refresh_rate};
}

// SDL's display functions need its video part; it is counted, so each user
// starts and stops it on its own.
class VideoUse
{
public:
    // Only a successful start is undone in the destructor; otherwise the count would drop for a
    // use never taken.
    VideoUse() : started(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~VideoUse()
    {
        if (started)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Started() const { return started; }

private:
    bool started;
};

class SDLDisplayBackend : public DisplayBackend
{
public:
    // Returns an empty list if video cannot start. A negative count, SDL's sign of failure, skips
    // the loop, and a mode that cannot be read ends the list with those found so far.
    std::vector<DisplayMode> ListModes() override
    {
        VideoUse video;
        std::vector<DisplayMode> modes;
        if (!video.Started())
            return modes;
        const int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i)
        {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(0, i, &mode) != 0)
                break;
            // Some drivers (offscreen) list a 0 x 0 mode: that is no mode.
            if (mode.w > 0 && mode.h > 0)
                modes.push_back(FromSdl(mode));
        }
        return modes;
    }

    // The output is written only on success; on failure SDL's message is passed on as the last
    // error.
    bool GetDesktopMode(DisplayMode& desktop) override
    {
        VideoUse video;
        SDL_DisplayMode mode;
        if (!video.Started() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        {
            PAL::SetLastError(PAL::kSDLErrorCode, SDL_GetError());
            return false;
        }
        desktop = FromSdl(mode);
        return true;
    }

    // A refresh rate of 0 on either side matches any rate. A listed 60 Hz mode accepts a wanted 60
    // or 0 but not 75.
    bool TestMode(const DisplayMode& wanted) override
    {
        if (wanted.width <= 0 || wanted.height <= 0)
            return false;
        const std::vector<DisplayMode> modes = ListModes();
        return std::any_of(modes.begin(), modes.end(),
                           [&](const DisplayMode& m)
                           {
                               return m.width == wanted.width && m.height == wanted.height &&
                                      m.colorBits == wanted.colorBits &&
                                      (m.refreshRate == wanted.refreshRate || m.refreshRate == 0 ||
                                       wanted.refreshRate == 0);
                           });
    }

    bool SetMode(const DisplayMode& wanted) override
    {
        if (!window || !TestMode(wanted))
            return false;
        SDL_DisplayMode mode{};
        SDL_DisplayMode closest{};
        mode.w = wanted.width;
        mode.h = wanted.height;
        mode.refresh_rate = wanted.refreshRate;
        if (!SDL_GetClosestDisplayMode(0, &mode, &closest))
            return false;
        // The display mode goes first because SDL_WINDOW_FULLSCREEN switches the screen to the
        // mode stored in the window.
        return SDL_SetWindowDisplayMode(window, &closest) == 0 &&
               SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
    }

    bool RestoreMode() override { return window && SDL_SetWindowFullscreen(window, 0) == 0; }

    void SetTargetWindow(SDL_Window* target) override { window = target; }

private:
    // Borrowed, not destroyed here; while it is null, SetMode and RestoreMode return false.
    SDL_Window* window = nullptr;
};

SDLDisplayBackend sdlBackend;
DisplayBackend* installed = nullptr;
} // namespace

DisplayBackend& GetDisplayBackend()
{
    return installed ? *installed : static_cast<DisplayBackend&>(sdlBackend);
}

// Null brings back the SDL backend. The pointer is not owned, so the object must outlive its use
// here.
void SetDisplayBackend(DisplayBackend* backend)
{
    installed = backend;
}
} // namespace Renderer
