#pragma once

// The game harness's platform backend: windows, their OpenGL contexts and
// their events come from SDL (the offscreen driver under the test
// environment, so OpenGL draws with llvmpipe); keyboard, mouse, message boxes
// and exits from the fake backend's fields. The fuzz targets that run a game
// use it too.

#include "foundation/pal/Internal_SDLBackend.h"
#include "foundation/pal/PAL_FakeBackend.h"

namespace Test
{
class HarnessBackend : public PAL::FakeBackend
{
public:
    const char* GetVideoDriverName() override { return video.GetVideoDriverName(); }
    PAL::WindowHandle CreateWindow(const PAL::WindowCreateInfo& info) override
    {
        return video.CreateWindow(info);
    }
    bool DestroyWindow(PAL::WindowHandle window) override { return video.DestroyWindow(window); }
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
        video.SetWindowClientSize(window, width, height);
    }
    void GetWindowClientSize(PAL::WindowHandle window, int32_t& width, int32_t& height) override
    {
        video.GetWindowClientSize(window, width, height);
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
    PAL::SDLBackend video;
};
} // namespace Test
