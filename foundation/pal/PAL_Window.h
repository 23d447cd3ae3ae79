#pragma once

#include <cstdint>
#include <string>

#include "foundation/pal/PAL_Backend.h"

struct SDL_Window;

namespace PAL
{
class Window;

// Window callbacks; each is called only when set, with the window first.
// Request callbacks set the cancel flag to stop what was asked.
struct WindowCallbacks
{
    void (*create)(Window*) = nullptr;
    void (*destroy)(Window*) = nullptr;
    void (*maximized)(Window*) = nullptr;
    void (*minimized)(Window*) = nullptr;
    void (*restored)(Window*) = nullptr;
    void (*activate)(Window*, bool active) = nullptr;
    void (*paint)(Window*) = nullptr;
    void (*close)(Window*, bool& cancel) = nullptr;
    void (*show)(Window*, bool shown) = nullptr;
    void (*maximizeRequest)(Window*, bool& cancel) = nullptr;
    void (*minimizeRequest)(Window*, bool& cancel) = nullptr;
    void (*restoreRequest)(Window*, bool& cancel) = nullptr;
    void (*sizing)(Window*, int32_t clientWidth, int32_t clientHeight) = nullptr;
};

// Options a renderer fixes when the window is made. The OpenGL attributes of
// a window cannot change after it exists, so a window meant for OpenGL gets
// them here; the renderer then makes its context on GetSDLWindow().
struct WindowOptions
{
    bool openGL = false;
    int32_t colorBits = 32;
    int32_t depthBits = 24;
    int32_t stencilBits = 8;
    int32_t multisampleCount = 0;
};

// The single top-level window the engine draws into. It is made hidden,
// centred in the usable screen area when it fits (else at the top-left
// corner), with a caption, a sizing border and minimize and maximize boxes.
//
// For the renderer:
//   PAL::WindowOptions gl; gl.openGL = true; gl.multisampleCount = n;
//   PAL::Window window(1024, 768, gl);          // GL attributes set, then created
//   SDL_GL_CreateContext(window.GetSDLWindow());
// Destroy() unbinds the calling thread's context when it is bound to this
// window, but never deletes it: the renderer deletes its context first.
class Window
{
public:
    Window(int32_t clientWidth, int32_t clientHeight, const WindowOptions& options = WindowOptions());
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Tears the platform window down; the object stays usable as an empty shell.
    void Destroy();

    WindowHandle GetHandle() const { return handle; }
    // The SDL window behind the handle (only meaningful on the SDL backend).
    SDL_Window* GetSDLWindow() const { return static_cast<SDL_Window*>(handle); }
    const WindowOptions& GetOptions() const { return options; }

    void SetTitle(const char* text);
    const char* GetTitle() const { return title.c_str(); }
    // Loads the icon from an ".ico" (or any image) file; a file that cannot be
    // read leaves the window without icon and reports nothing.
    void SetIcon(const char* path);
    const char* GetIconFile() const { return iconFile.c_str(); }
    // Stores the pixel-format index the renderer chose (formats are fixed at
    // creation on this platform); always succeeds.
    bool SetPixelFormat(int32_t index);
    int32_t GetPixelFormat() const { return pixelFormat; }

    void SetDecorated(bool on);
    void SetMaximizeBox(bool on);
    void SetResizable(bool on);
    void SetVisible(bool on);
    void SetTopMost(bool on);
    bool IsDecorated() const { return decorated; }
    bool HasMaximizeBox() const { return maximizeBox; }
    bool HasMinimizeBox() const { return minimizeBox; }
    bool HasCaption() const { return caption; }
    bool IsResizable() const { return resizable; }
    bool IsVisible() const { return visible; }
    bool IsTopMost() const { return topMost; }

    // Keeps the outer top-left corner; changes only the client area.
    void SetClientSize(int32_t width, int32_t height);
    void GetClientSize(int32_t& width, int32_t& height) const;
    // Outer top-left corner in screen coordinates.
    void SetPosition(int32_t x, int32_t y);
    void GetPosition(int32_t& x, int32_t& y) const;

    void SetCloseCallback(void (*callback)(Window*, bool& cancel)) { callbacks.close = callback; }
    const WindowCallbacks& GetCallbacks() const { return callbacks; }

    // Routes one event of this window to its callbacks (the window procedure).
    void HandleEvent(const Event& event);
    // The window object of a platform handle, or null.
    static Window* FromHandle(WindowHandle handle);

    static const char* const kClassName;

protected:
    WindowCallbacks callbacks;

private:
    void ApplyStyle();

    WindowHandle handle = nullptr;
    std::string title;
    std::string iconFile;
    bool minimizeBox = true;
    bool maximizeBox = true;
    bool caption = true;
    bool decorated = true;
    bool visible = false;
    bool resizable = true;
    bool topMost = false;
    int32_t pixelFormat = 0;
    WindowOptions options;
};

// Takes the pending window events and routes them to their windows. Returns
// false at the quit message (the events behind it stay queued), true once no
// event is left.
bool PumpMessages();
// Posts the quit message.
void RequestQuit();
// Drops every event the pump holds (tests).
void DiscardPendingMessages();
} // namespace PAL
