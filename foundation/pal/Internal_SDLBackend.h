#pragma once

#include "foundation/pal/PAL_Backend.h"
#include "foundation/pal/PAL_PressLatch.h"

union SDL_Event;

namespace PAL
{
// The backend of real runs, over SDL2. Video starts on first use.
class SDLBackend : public Backend
{
public:
    ~SDLBackend() override;

    const char* GetVideoDriverName() override;
    WindowHandle CreateWindow(const WindowCreateInfo& info) override;
    bool DestroyWindow(WindowHandle window) override;
    bool ReleaseGLContextOf(WindowHandle window) override;
    void SetWindowTitle(WindowHandle window, const char* title) override;
    void SetWindowIcon(WindowHandle window, const uint8_t* rgba, int32_t width, int32_t height) override;
    void SetWindowBordered(WindowHandle window, bool bordered) override;
    void SetWindowResizable(WindowHandle window, bool resizable) override;
    void SetWindowTopMost(WindowHandle window, bool topMost) override;
    void SetWindowVisible(WindowHandle window, bool visible) override;
    void SetWindowClientPosition(WindowHandle window, int32_t x, int32_t y) override;
    void GetWindowClientPosition(WindowHandle window, int32_t& x, int32_t& y) override;
    void SetWindowClientSize(WindowHandle window, int32_t width, int32_t height) override;
    void GetWindowClientSize(WindowHandle window, int32_t& width, int32_t& height) override;
    void GetWindowBorders(WindowHandle window, int32_t& top, int32_t& left, int32_t& bottom,
                          int32_t& right) override;
    void GetUsableScreenArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height) override;
    bool PollEvent(Event& event) override;
    void PostQuit() override;
    void GetKeyboardState(uint8_t keys[256]) override;
    void GetLockStates(bool& capsLock, bool& numLock) override;
    void GetCursorState(int32_t& x, int32_t& y, uint32_t& buttons) override;
    void GetCursorPosition(int32_t& x, int32_t& y) override;
    void SetCursorPosition(int32_t x, int32_t y) override;
    void SetCursorVisible(bool visible) override;
    bool IsCursorVisible() override;
    int32_t ShowMessageBox(const char* caption, const char* text, int32_t icon, int32_t buttonSet) override;
    void ExitProcess(int32_t code) override;

    // Starts SDL's video (false with the PAL's last error set on failure).
    bool EnsureVideo();
    void Shutdown();

private:
    // Sees every event as SDL queues it (on the pumping thread, or on the
    // thread that pushed it), before anyone takes it from the queue.
    static int WatchEvent(void* backend, SDL_Event* event);
    static constexpr size_t kScancodeCount = 512;
    static constexpr size_t kMouseButtonCount = 5;
    // The pointer and the buttons held now, without the latched presses.
    void ReadPointer(int32_t& x, int32_t& y, uint32_t& buttons);

    bool videoStarted = false;
    WindowHandle firstWindow = nullptr; // asked for the pointer on X11
    // Presses since the last keyboard read: per SDL scancode, and per SDL
    // mouse button (button n at n - 1, its bit in SDL's button mask) ...
    PressLatch keyPresses{kScancodeCount};
    PressLatch keyboardButtonPresses{kMouseButtonCount};
    // ... and since the last read of the pointer: left, middle, right.
    PressLatch cursorButtonPresses{3};
};
} // namespace PAL
