#pragma once

#include <cstdint>

namespace PAL
{
// Opaque handle of a platform window. On the SDL backend it is the
// SDL_Window*; on the fake backend a token that only the fake understands.
using WindowHandle = void*;

// What a window is made with. The OpenGL attributes must be known before the
// platform window exists (they cannot be changed afterwards), so the renderer's
// needs travel with the window's creation.
struct WindowCreateInfo
{
    int32_t x = 0, y = 0;          // client area's top-left corner, screen pixels
    int32_t width = 0, height = 0; // client area, pixels
    bool openGL = false;           // make the window usable for an OpenGL context
    int32_t colorBits = 32;        // only with openGL
    int32_t depthBits = 24;
    int32_t stencilBits = 8;
    int32_t multisampleCount = 0; // 0 = off
};

// Window events, in the order the platform delivered them.
enum class EventType
{
    Empty, // no event (not "None": X11 headers define that name)
    Quit,  // the quit message: ends the pump, later events stay queued
    Close, // the user asked to close the window
    Shown,
    Hidden,
    Exposed, // the window needs painting
    FocusGained,
    FocusLost,
    Maximized,
    Minimized,
    Restored,
    SizeChanged, // data1, data2: new client width and height
    Other
};

struct Event
{
    EventType type = EventType::Empty;
    WindowHandle window = nullptr;
    int32_t data1 = 0, data2 = 0;
};

// Engine answer codes of a message box.
enum MessageBoxAnswer : int32_t
{
    kAnswerAbort = 0,
    kAnswerCancel = 2,
    kAnswerContinue = 4,
    kAnswerIgnore = 8,
    kAnswerNo = 16,
    kAnswerOK = 32,
    kAnswerRetry = 64,
    kAnswerTryAgain = 128,
    kAnswerYes = 256
};

// Icon kinds of a message box; any other value shows no icon.
enum MessageBoxIcon : int32_t
{
    kIconInformation = 1,
    kIconWarning = 2,
    kIconError = 3,
    kIconQuestion = 4
};

// Everything the engine asks of the operating system's user interface. The
// SDL backend serves real runs; the fake backend serves tests with scripted
// events, keys, mouse and display, and captures boxes and exits.
class Backend
{
public:
    virtual ~Backend() = default;

    // Name of the video driver in use or about to be used ("x11", "wayland",
    // "offscreen", ...); empty when there is none.
    virtual const char* GetVideoDriverName() = 0;

    // Windows. Creation fails with null and an error in the PAL's error slot.
    virtual WindowHandle CreateWindow(const WindowCreateInfo& info) = 0;
    virtual bool DestroyWindow(WindowHandle window) = 0;
    // Unbinds the calling thread's OpenGL context when it is bound to this
    // window; true when nothing had to be done or the unbinding worked.
    virtual bool ReleaseGLContextOf(WindowHandle window) = 0;
    virtual void SetWindowTitle(WindowHandle window, const char* title) = 0;
    // Takes a decoded RGBA image (rows top first, 4 bytes per pixel).
    virtual void SetWindowIcon(WindowHandle window, const uint8_t* rgba, int32_t width, int32_t height) = 0;
    virtual void SetWindowBordered(WindowHandle window, bool bordered) = 0;
    virtual void SetWindowResizable(WindowHandle window, bool resizable) = 0;
    virtual void SetWindowTopMost(WindowHandle window, bool topMost) = 0;
    virtual void SetWindowVisible(WindowHandle window, bool visible) = 0;
    // Client area's top-left corner and size in screen pixels.
    virtual void SetWindowClientPosition(WindowHandle window, int32_t x, int32_t y) = 0;
    virtual void GetWindowClientPosition(WindowHandle window, int32_t& x, int32_t& y) = 0;
    virtual void SetWindowClientSize(WindowHandle window, int32_t width, int32_t height) = 0;
    virtual void GetWindowClientSize(WindowHandle window, int32_t& width, int32_t& height) = 0;
    // Frame thickness around the client area (0 without decoration).
    virtual void GetWindowBorders(WindowHandle window, int32_t& top, int32_t& left, int32_t& bottom,
                                  int32_t& right) = 0;
    // The area a window may cover on the main screen (without task bars).
    virtual void GetUsableScreenArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height) = 0;

    // Events: takes the next pending event, false when there is none.
    virtual bool PollEvent(Event& event) = 0;
    // Queues the quit message behind the events already waiting.
    virtual void PostQuit() = 0;

    // Input polling. keys[vk] has bit 0x80 set while virtual key vk is down
    // (the mouse buttons are virtual keys 1, 2 and 4; 16, 17 and 18 are down
    // when either side's Shift, Control or Alt is).
    virtual void GetKeyboardState(uint8_t keys[256]) = 0;
    virtual void GetLockStates(bool& capsLock, bool& numLock) = 0;
    // Cursor position in screen pixels and the buttons down now
    // (bit 0 left, bit 1 middle, bit 2 right). The read takes the button
    // presses latched since the last one: only the local mouse's update
    // makes it.
    virtual void GetCursorState(int32_t& x, int32_t& y, uint32_t& buttons) = 0;
    // The cursor position alone; the latched presses wait for the next
    // GetCursorState.
    virtual void GetCursorPosition(int32_t& x, int32_t& y) = 0;
    virtual void SetCursorPosition(int32_t x, int32_t y) = 0;
    virtual void SetCursorVisible(bool visible) = 0;
    virtual bool IsCursorVisible() = 0;

    // Blocks until answered; returns the engine answer code, 32 on failure.
    virtual int32_t ShowMessageBox(const char* caption, const char* text, int32_t icon,
                                   int32_t buttonSet) = 0;
    // Ends the process with the code (a test backend records it and returns).
    virtual void ExitProcess(int32_t code) = 0;
};

// The backend in use: the SDL backend unless a test installed another one.
Backend& GetBackend();
// Installs a backend (not owned); null goes back to the SDL backend.
void SetBackend(Backend* backend);
// Shuts the SDL backend's video down again (after the last window is gone).
void ShutdownBackend();
} // namespace PAL
