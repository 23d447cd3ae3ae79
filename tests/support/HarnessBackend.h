#pragma once

// The game harness's platform backend: windows, their OpenGL contexts and
// their events come from SDL (the offscreen driver under the test
// environment, so OpenGL draws with llvmpipe); keyboard, mouse, message boxes
// and exits from the fake backend's fields. The fuzz targets that run a game
// use it too.
//
// With one-pixel windows (the default) every real window is a single pixel,
// while the game is told and keeps the size it asked for: OpenGL works as
// ever (contexts, textures, states, every draw call), but rasterising a
// frame costs next to nothing, and pixels read back mean nothing. Full
// windows are for the tests that read pixels.

#include <cstdint>
#include <map>
#include <utility>

#include "foundation/pal/Internal_SDLBackend.h"
#include "foundation/pal/PAL_FakeBackend.h"

namespace Test
{
class HarnessBackend : public PAL::FakeBackend
{
public:
    explicit HarnessBackend(bool onePixelWindows = true) : onePixel(onePixelWindows)
    {
        if (onePixel)
            ++onePixelBackends;
    }
    ~HarnessBackend() override
    {
        if (onePixel)
            --onePixelBackends;
    }
    // Whether a backend with one-pixel windows is alive (frames read now
    // would be meaningless).
    static bool AnyDrawsOnePixel() { return onePixelBackends > 0; }

    const char* GetVideoDriverName() override { return video.GetVideoDriverName(); }
    PAL::WindowHandle CreateWindow(const PAL::WindowCreateInfo& info) override
    {
        PAL::WindowCreateInfo real = info;
        if (onePixel)
            real.width = real.height = 1;
        PAL::WindowHandle window = video.CreateWindow(real);
        if (window && onePixel)
            sizes[window] = {info.width, info.height};
        return window;
    }
    bool DestroyWindow(PAL::WindowHandle window) override
    {
        sizes.erase(window);
        return video.DestroyWindow(window);
    }
    bool ReleaseGLContextOf(PAL::WindowHandle window) override { return video.ReleaseGLContextOf(window); }
    void SetWindowTitle(PAL::WindowHandle window, const char* title) override
    {
        video.SetWindowTitle(window, title);
    }
    void SetWindowIcon(PAL::WindowHandle window, const uint8_t* rgba, int32_t width, int32_t height) override
    {
        video.SetWindowIcon(window, rgba, width, height);
    }
    void SetWindowBordered(PAL::WindowHandle window, bool bordered) override
    {
        video.SetWindowBordered(window, bordered);
    }
    void SetWindowResizable(PAL::WindowHandle window, bool resizable) override
    {
        video.SetWindowResizable(window, resizable);
    }
    void SetWindowTopMost(PAL::WindowHandle window, bool topMost) override
    {
        video.SetWindowTopMost(window, topMost);
    }
    void SetWindowVisible(PAL::WindowHandle window, bool visible) override
    {
        video.SetWindowVisible(window, visible);
    }
    void SetWindowClientPosition(PAL::WindowHandle window, int32_t x, int32_t y) override
    {
        video.SetWindowClientPosition(window, x, y);
    }
    void GetWindowClientPosition(PAL::WindowHandle window, int32_t& x, int32_t& y) override
    {
        video.GetWindowClientPosition(window, x, y);
    }
    void SetWindowClientSize(PAL::WindowHandle window, int32_t width, int32_t height) override
    {
        if (onePixel)
            sizes[window] = {width, height};
        else
            video.SetWindowClientSize(window, width, height);
    }
    void GetWindowClientSize(PAL::WindowHandle window, int32_t& width, int32_t& height) override
    {
        if (!onePixel)
            return video.GetWindowClientSize(window, width, height);
        const auto found = sizes.find(window);
        width = found != sizes.end() ? found->second.first : 0;
        height = found != sizes.end() ? found->second.second : 0;
    }
    void GetWindowBorders(PAL::WindowHandle window, int32_t& top, int32_t& left, int32_t& bottom,
                          int32_t& right) override
    {
        video.GetWindowBorders(window, top, left, bottom, right);
    }
    void GetUsableScreenArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height) override
    {
        video.GetUsableScreenArea(x, y, width, height);
    }
    // SDL's own events are taken and dropped (they would pile up); the
    // scripted ones are delivered.
    bool PollEvent(PAL::Event& event) override
    {
        PAL::Event dropped;
        while (video.PollEvent(dropped))
        {
        }
        return FakeBackend::PollEvent(event);
    }

private:
    static inline int32_t onePixelBackends = 0;
    bool onePixel;
    // The sizes the game asked for, of one-pixel windows.
    std::map<PAL::WindowHandle, std::pair<int32_t, int32_t>> sizes;
    PAL::SDLBackend video;
};
} // namespace Test
