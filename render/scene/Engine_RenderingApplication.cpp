/*
 * Sets up the window, input devices and renderer of a game, paces its frames and takes everything
 * down again. BeginFrame starts a stopwatch; EndFrame presents, waits out the frame when locked
 * and derives the frame rate from the same watch, so the two belong in pairs. The display mode
 * calls pass through to the renderer and do nothing, or answer false, without one.
 */
#include "render/scene/Engine_RenderingApplication.h"

#include <chrono>
#include <thread>

#include "foundation/core/Core_Time.h"
#include "foundation/input/Internal_Keyboard.h"
#include "foundation/input/Internal_Mouse.h"
#include "render/renderer/Renderer_DisplaySettings.h"

namespace Engine
{
namespace
{
// The application made last; the destructor clears it only if it still names the object being
// destroyed.
RenderingApplication* runningApplication = nullptr;

// The frame lock sleeps until this much of the frame is left, then yields.
constexpr double kYieldMilliseconds = 1.0;

PAL::WindowOptions OpenGLWindow()
{
    PAL::WindowOptions options;
    options.openGL = true;
    return options;
}
} // namespace

RenderingWindow::RenderingWindow(int32_t width, int32_t height) : PAL::Window(width, height, OpenGLWindow())
{
}

RenderingApplication::RenderingApplication(const ApplicationSettings& settings)
    : window(settings.width, settings.height)
{
    runningApplication = this;
    FontCache::SetInstance(&fontCache);

    if (settings.fullScreen)
    {
        // Full screen needs both halves: a borderless topmost window at the origin here, and the
        // mode passed to the renderer in display.fullScreen below.
        window.SetDecorated(false);
        window.SetPosition(0, 0);
        window.SetClientSize(settings.width, settings.height);
        window.SetTopMost(true);
    }
    window.SetResizable(false);
    window.SetMaximizeBox(false);
    window.SetVisible(true);
    window.SetCloseCallback(&RenderingApplication::OnClose);

    mouse = Input::MouseImp::CreateLocalMouse();
    mouse->SetWindow(window.GetHandle());
    keyboard = Input::KeyboardImp::CreateLocalKeyboard();

    Renderer::DisplaySettings display(settings.width, settings.height);
    display.refreshRate = settings.refreshRate;
    display.multisampleCount = settings.multisampleCount;
    display.fullScreen = settings.fullScreen;
    display.verticalSync = settings.verticalSync;
    display.window = &window;
    renderer = Renderer::IRenderer::Create(display);
}

RenderingApplication::~RenderingApplication()
{
    // Fonts hold textures, which need the renderer's context to go.
    fontCache.Clear();
    animationDirectory.clear();
    // The renderer was given a pointer to the window, so it is let go before the window is
    // destroyed.
    renderer = nullptr;
    keyboard = nullptr;
    mouse = nullptr;
    window.Destroy();
    if (FontCache::GetInstance() == &fontCache)
        FontCache::SetInstance(nullptr);
    if (runningApplication == this)
        runningApplication = nullptr;
}

// Leaves the cancel flag as it came and asks the application to exit.
void RenderingApplication::OnClose(PAL::Window*, bool&)
{
    Application::Exit();
}

RenderingApplication* RenderingApplication::GetInstance()
{
    return runningApplication;
}

void RenderingApplication::BeginFrame()
{
    frameWatch.Start();
}

void RenderingApplication::EndFrame()
{
    if (renderer)
        renderer->Present();
    // Time is counted from BeginFrame, so the game's work and Present are part of it. At 50 frames
    // per second a frame has 20 ms: with 8 gone, Rest gets 11 and Yield fills the last one.
    if (frameLock && desiredFrameRate > 0.0)
    {
        // Asleep for the bulk of what is left, so the wait takes no core;
        // a sleep may wake a little late, so the last millisecond is
        // yielded away and the frame still ends on time.
        for (double left = millisecondsPerFrame - frameWatch.GetElapsed(); left > 0.0;
             left = millisecondsPerFrame - frameWatch.GetElapsed())
        {
            if (left > kYieldMilliseconds)
                Rest(left - kYieldMilliseconds);
            else
                Yield();
        }
    }
    // Read after the wait, so a locked frame reports the paced rate: 20 ms gives 50.
    currentFrameRate = 1000.0 / frameWatch.GetElapsed();
    frameWatch.Reset();
}

void RenderingApplication::Yield()
{
    Core::SleepMilliseconds(0);
}

void RenderingApplication::Rest(double milliseconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(milliseconds));
}

void RenderingApplication::SetDesiredFrameRate(double framesPerSecond)
{
    desiredFrameRate = framesPerSecond;
    // A rate of 50 gives 20 ms. A rate of 0 gives infinity, which EndFrame does not wait for
    // because it tests the rate first.
    millisecondsPerFrame = 1000.0 / framesPerSecond;
}

void RenderingApplication::SetVSync(bool on)
{
    if (renderer)
        renderer->SetVSync(on);
}

bool RenderingApplication::IsVSync() const
{
    return renderer && renderer->GetVSync();
}

bool RenderingApplication::IsFullScreen() const
{
    return renderer && renderer->GetDisplaySettings().fullScreen;
}

void RenderingApplication::ToggleFullScreen(bool wanted)
{
    // The renderer's toggle takes no target mode, so the current one is compared first.
    if (renderer && IsFullScreen() != wanted)
        renderer->ToggleFullscreen();
}

void RenderingApplication::AutoToggleFullScreen()
{
    if (renderer)
        renderer->ToggleFullscreen();
}
} // namespace Engine
