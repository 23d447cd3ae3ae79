#pragma once

#include <cstdint>

#include "foundation/app/Engine_Application.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_Stopwatch.h"
#include "foundation/core/Core_String.h"
#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "foundation/pal/PAL_Window.h"
#include "render/renderer/Renderer_AdapterInformation.h"
#include "render/renderer/Renderer_IRenderer.h"
#include "render/scene/Engine_FontCache.h"

namespace Engine
{
// What the game asks of its window and display.
struct ApplicationSettings
{
    int32_t width = 1024;
    int32_t height = 768;
    int32_t refreshRate = 85;
    int32_t multisampleCount = 0;
    bool fullScreen = true;
    bool verticalSync = true;
};

// The application's window: a platform window made for OpenGL.
class RenderingWindow : public PAL::Window
{
public:
    RenderingWindow(int32_t width, int32_t height);
};

// The application games derive from: it owns the window, the renderer, the
// mouse, the keyboard and the font cache, presents every frame and holds the
// frame rate with the frame lock.
class RenderingApplication : public Application
{
public:
    explicit RenderingApplication(const ApplicationSettings& settings);
    ~RenderingApplication() override;

    // Starts the frame stopwatch.
    void BeginFrame() override;
    // Presents, waits out the rest of the frame when locked, measures the rate.
    void EndFrame() override;
    // Gives up the rest of the time slice while the frame lock waits out its
    // last millisecond.
    virtual void Yield();
    // Sleeps for the time given (milliseconds) while the frame lock waits;
    // the lock wakes a millisecond before the frame ends.
    virtual void Rest(double milliseconds);

    static RenderingApplication* GetInstance();

    PAL::Window* GetWindow() { return &window; }
    Renderer::IRenderer* GetRenderer() const { return renderer.Get(); }
    Input::Keyboard* GetKeyboard() const { return keyboard.Get(); }
    Input::Mouse* GetMouse() const { return mouse.Get(); }
    FontCache& GetFontCache() { return fontCache; }

    void LockFrameRate(bool on) { frameLock = on; }
    bool IsFrameRateLocked() const { return frameLock; }
    // Stores the rate as given; a rate of 0 or less makes the lock wait for nothing.
    void SetDesiredFrameRate(double framesPerSecond);
    double GetDesiredFrameRate() const { return desiredFrameRate; }
    double GetMillisecondsPerFrame() const { return millisecondsPerFrame; }
    double GetCurrentFrameRate() const { return currentFrameRate; }

    void SetVSync(bool on);
    bool IsVSync() const;
    bool IsFullScreen() const;
    // Switches only when the renderer's mode differs from the one wanted.
    void ToggleFullScreen(bool wanted);
    void AutoToggleFullScreen();

    const Core::String& GetAnimationDirectory() const { return animationDirectory; }
    void SetAnimationDirectory(const Core::String& directory) { animationDirectory = directory; }

private:
    static void OnClose(PAL::Window*, bool& cancel);

    Renderer::AdapterHolder adapter;
    Core::Stopwatch frameWatch;
    RenderingWindow window;
    FontCache fontCache;
    Core::Pointer<Input::Mouse> mouse;
    Core::Pointer<Input::Keyboard> keyboard;
    Core::Pointer<Renderer::IRenderer> renderer;
    Core::String animationDirectory;
    double millisecondsPerFrame = 1.0;
    double desiredFrameRate = 1000.0;
    double currentFrameRate = 0.0;
    bool frameLock = false;
};
} // namespace Engine
