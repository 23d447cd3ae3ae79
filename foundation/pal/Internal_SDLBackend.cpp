/*
 * Implements the platform backend on SDL2: windows, events, keyboard, pointer, message boxes and
 * process exit. Video starts on demand through EnsureVideo, which also registers an event watch.
 * The watch latches key and button presses as they arrive, and the polled input functions merge
 * those latches with the state held at the moment, so short taps are not lost. PollEvent passes on
 * only window and quit events. On X11, pointer and client area are asked of the X server first,
 * with SDL's own record as the fallback.
 */
#include "foundation/pal/Internal_SDLBackend.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/pal/Internal_SDLKeyMap.h"
#include "foundation/pal/PAL_CallCheck.h"

// Last: Xlib's macros must not meet the engine's headers.
#include <SDL2/SDL_syswm.h>

namespace PAL
{
namespace
{
// Call this straight after the failing SDL call, since a later failure would replace the message
// SDL keeps.
void ReportSDLError()
{
    SetLastError(kSDLErrorCode, SDL_GetError());
}

SDL_Window* AsSDL(WindowHandle window)
{
    return static_cast<SDL_Window*>(window);
}

// The backend set by SetBackend, or null for the built-in SDL one. It is not owned: nothing here
// deletes it.
Backend* installed = nullptr;

#if defined(SDL_VIDEO_DRIVER_X11)
// The Xlib entry points the backend asks the X server with, from the Xlib
// that SDL has loaded; null where it has none.
struct Xlib
{
    decltype(&XQueryPointer) queryPointer = nullptr;
    decltype(&XGetGeometry) getGeometry = nullptr;
    decltype(&XTranslateCoordinates) translateCoordinates = nullptr;
};

const Xlib& GetXlib()
{
    // Resolved once, on the first call. The library is not unloaded here, because the pointers are
    // used for as long as the process runs. If it cannot be loaded all three stay null, and the
    // queries below return false so that their callers turn to SDL.
    static const Xlib xlib = []
    {
        Xlib entries;
        if (void* library = SDL_LoadObject("libX11.so.6"))
        {
            entries.queryPointer =
                reinterpret_cast<decltype(&XQueryPointer)>(SDL_LoadFunction(library, "XQueryPointer"));
            entries.getGeometry =
                reinterpret_cast<decltype(&XGetGeometry)>(SDL_LoadFunction(library, "XGetGeometry"));
            entries.translateCoordinates = reinterpret_cast<decltype(&XTranslateCoordinates)>(
                SDL_LoadFunction(library, "XTranslateCoordinates"));
        }
        return entries;
    }();
    return xlib;
}

// The X display and window behind an SDL window, when it is on X11.
bool GetX11Window(SDL_Window* window, Display*& display, ::Window& xwindow)
{
    SDL_SysWMinfo info;
    // SDL reads the version from the structure to learn which layout the caller was built with, so
    // it has to be filled in before the query.
    SDL_VERSION(&info.version);
    // The subsystem must be checked before info.x11 is read, because that member shares a union
    // with the other window systems.
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}
#endif

// SDL's global mouse state on X11 is a cache that only raw input events
// refresh, and synthetic input (XTEST) or a query made before the first move
// leaves it stale. The pointer is asked for directly instead.
bool QueryX11Pointer(SDL_Window* window, int32_t& x, int32_t& y, uint32_t& buttons)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    const Xlib& xlib = GetXlib();
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!xlib.queryPointer || !GetX11Window(window, display, xwindow))
        return false;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    // Xlib answers False when the pointer is on another screen than the window. The outputs are
    // then untouched and the caller falls back to SDL.
    if (!xlib.queryPointer(display, xwindow, &root, &child, &rootX, &rootY, &windowX, &windowY, &mask))
        return false;
    x = rootX;
    y = rootY;
    buttons = 0;
    // X numbers the buttons left 1, middle 2, right 3; they become bits 0, 1 and 2. Left and right
    // held together give 1 | 4 = 5.
    if (mask & Button1Mask)
        buttons |= 1;
    if (mask & Button2Mask)
        buttons |= 2;
    if (mask & Button3Mask)
        buttons |= 4;
    return true;
#else
    (void)window;
    (void)x;
    (void)y;
    (void)buttons;
    return false;
#endif
}

// SDL's record of a window's place and size can part from the window itself:
// in exclusive full screen it takes the display mode's size and the display's
// corner, which a window that nobody resizes or moves (no window manager, a
// screen larger than the mode asked for) never gets, and only a later change
// of the real window puts the record right. On X11 the client area is asked
// of the X server, so that the pointer maps into the window under it.
bool QueryX11ClientSize(SDL_Window* window, int32_t& width, int32_t& height)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    const Xlib& xlib = GetXlib();
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!xlib.getGeometry || !GetX11Window(window, display, xwindow))
        return false;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    // The x and y returned here are relative to the parent window, which may be a window manager's
    // frame, so they are dropped; the position comes from QueryX11ClientPosition. Width and height
    // leave out the border.
    if (!xlib.getGeometry(display, xwindow, &root, &x, &y, &w, &h, &border, &depth))
        return false;
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

bool QueryX11ClientPosition(SDL_Window* window, int32_t& x, int32_t& y)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    const Xlib& xlib = GetXlib();
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!xlib.translateCoordinates || !GetX11Window(window, display, xwindow))
        return false;
    ::Window child = 0;
    int rootX = 0, rootY = 0;
    // Translates the client area's corner (0, 0) into root window coordinates, which holds however
    // deeply a window manager has nested the window.
    if (!xlib.translateCoordinates(display, xwindow, DefaultRootWindow(display), 0, 0, &rootX, &rootY,
                                   &child))
        return false;
    x = rootX;
    y = rootY;
    return true;
#else
    (void)window;
    (void)x;
    (void)y;
    return false;
#endif
}
} // namespace

// The SDL backend is a function static, built on the first call made while nothing is installed
// and kept until the process ends.
Backend& GetBackend()
{
    if (installed)
        return *installed;
    static SDLBackend sdl;
    return sdl;
}

// The caller keeps ownership, and the object must outlive its use here. Null brings back the SDL
// backend.
void SetBackend(Backend* backend)
{
    installed = backend;
}

void ShutdownBackend()
{
    // The cast is null for an installed backend of another type, which is then left alone.
    if (auto* sdl = dynamic_cast<SDLBackend*>(&GetBackend()))
        sdl->Shutdown();
}

static_assert(SDL_NUM_SCANCODES <= 512, "a key press latch entry per scancode");

SDLBackend::~SDLBackend()
{
    // SDL holds a raw pointer to this object. Left registered, the watch would be called with a
    // destroyed backend on the next event.
    SDL_DelEventWatch(&SDLBackend::WatchEvent, this);
}

// Runs when SDL adds an event to its queue, before PollEvent takes it out, so presses are seen
// even though PollEvent discards them. Key repeats are skipped because a held key is not a new
// press.
int SDLBackend::WatchEvent(void* backend, SDL_Event* event)
{
    auto& self = *static_cast<SDLBackend*>(backend);
    if (event->type == SDL_KEYDOWN && !event->key.repeat)
    {
        self.keyPresses.Press(static_cast<size_t>(event->key.keysym.scancode));
    }
    else if (event->type == SDL_MOUSEBUTTONDOWN && event->button.button >= 1)
    {
        // SDL counts buttons from 1 and the latches from 0, so left is index 0. The test for at
        // least 1 keeps the subtraction from wrapping round.
        const size_t index = event->button.button - 1u;
        // Each press goes into two latches because the keyboard and the cursor read the buttons
        // separately; with one latch, whichever read first would take the tap from the other.
        self.keyboardButtonPresses.Press(index);
        self.cursorButtonPresses.Press(index);
    }
    return 1;
}

bool SDLBackend::EnsureVideo()
{
    // The flag alone is not enough: SDL may have been shut down elsewhere since, and video must
    // then be started again.
    if (videoStarted && SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    // The close button must reach the window's close callback, which may
    // cancel; SDL would otherwise post a quit of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        ReportSDLError();
        return false;
    }
    videoStarted = true;
    // Key and button presses are latched as they arrive (a fresh start of
    // SDL's events has forgotten the watch).
    SDL_DelEventWatch(&SDLBackend::WatchEvent, this);
    // With the removal before it, this leaves a single registration. A second one would run
    // WatchEvent twice for each event.
    SDL_AddEventWatch(&SDLBackend::WatchEvent, this);
    return true;
}

void SDLBackend::Shutdown()
{
    SDL_DelEventWatch(&SDLBackend::WatchEvent, this);
    // SDL counts the starts of a subsystem, so only a start made by EnsureVideo is undone.
    // Clearing the flag makes a repeated Shutdown harmless to that count and lets EnsureVideo
    // start video again.
    if (videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted = false;
}

// Answers without starting video. While it is not running, the name is worked out from environment
// variables, and one that is set but empty counts as unset.
const char* SDLBackend::GetVideoDriverName()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        const char* name = SDL_GetCurrentVideoDriver();
        return name ? name : "";
    }
    // The driver SDL would choose when started.
    if (const char* forced = std::getenv("SDL_VIDEODRIVER"); forced && *forced)
        return forced;
    if (const char* display = std::getenv("WAYLAND_DISPLAY"); display && *display)
        return "wayland";
    if (const char* display = std::getenv("DISPLAY"); display && *display)
        return "x11";
    return "";
}

WindowHandle SDLBackend::CreateWindow(const WindowCreateInfo& info)
{
    if (!EnsureVideo())
        return nullptr;
    // Windows begin hidden, so the caller can set title, size and borders first and then call
    // SetWindowVisible.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    int32_t samples = info.multisampleCount;
    // Runs at most twice: a failed OpenGL window with multisampling is tried once more with
    // samples at 0, and a second failure is reported.
    for (;;)
    {
        if (info.openGL)
        {
            flags |= SDL_WINDOW_OPENGL;
            // GL attributes are global to SDL and are read when the window is created, so values
            // left by an earlier window are cleared and all are set again before each attempt.
            SDL_GL_ResetAttributes();
            // A colorBits of 16 asks for 5 bits per channel, 24 for 8 without alpha, and 32 for 8
            // with 8 bits of alpha.
            int channel = info.colorBits >= 24 ? 8 : 5;
            SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
            SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
            SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
            SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, info.colorBits >= 32 ? 8 : 0);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, info.depthBits);
            SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, info.stencilBits);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
            // Fixed-function drawing: a 2.1 context without profile.
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
        }
        SDL_Window* window = SDL_CreateWindow("", info.x, info.y, info.width, info.height, flags);
        if (window)
        {
            // ReadPointer uses this window to reach the X display. Only an empty slot is filled,
            // so later windows do not replace it.
            if (!firstWindow)
                firstWindow = window;
            return window;
        }
        if (info.openGL && samples > 0)
        {
            samples = 0; // no multisampled visual: take a plain one
            continue;
        }
        ReportSDLError();
        return nullptr;
    }
}

bool SDLBackend::DestroyWindow(WindowHandle window)
{
    if (!window)
        return true;
    // Cleared before the window goes, or ReadPointer would query a destroyed one. Until another
    // window is created, the pointer comes from SDL's global state.
    if (firstWindow == window)
        firstWindow = nullptr;
    SDL_DestroyWindow(AsSDL(window));
    return true;
}

bool SDLBackend::ReleaseGLContextOf(WindowHandle window)
{
    // The current context belongs to the calling thread, so this releases it only there. A window
    // that is null or not current needs nothing and counts as success. The context itself is
    // detached, not deleted.
    if (!window || SDL_GL_GetCurrentWindow() != AsSDL(window))
        return true;
    if (SDL_GL_MakeCurrent(AsSDL(window), nullptr) != 0)
    {
        ReportSDLError();
        return false;
    }
    return true;
}

void SDLBackend::SetWindowTitle(WindowHandle window, const char* title)
{
    SDL_SetWindowTitle(AsSDL(window), title);
}

void SDLBackend::SetWindowIcon(WindowHandle window, const uint8_t* rgba, int32_t width, int32_t height)
{
    // The surface borrows the caller's pixels without copying; SDL_SetWindowIcon makes its own
    // copy, so rgba need only live until this returns. Rows must be tightly packed: 32 pixels take
    // 128 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    SDL_SetWindowIcon(AsSDL(window), surface);
    SDL_FreeSurface(surface);
}

void SDLBackend::SetWindowBordered(WindowHandle window, bool bordered)
{
    SDL_SetWindowBordered(AsSDL(window), bordered ? SDL_TRUE : SDL_FALSE);
}

void SDLBackend::SetWindowResizable(WindowHandle window, bool resizable)
{
    SDL_SetWindowResizable(AsSDL(window), resizable ? SDL_TRUE : SDL_FALSE);
}

void SDLBackend::SetWindowTopMost(WindowHandle window, bool topMost)
{
    SDL_SetWindowAlwaysOnTop(AsSDL(window), topMost ? SDL_TRUE : SDL_FALSE);
}

void SDLBackend::SetWindowVisible(WindowHandle window, bool visible)
{
    if (visible)
        SDL_ShowWindow(AsSDL(window));
    else
        SDL_HideWindow(AsSDL(window));
}

void SDLBackend::SetWindowClientPosition(WindowHandle window, int32_t x, int32_t y)
{
    SDL_SetWindowPosition(AsSDL(window), x, y);
}

void SDLBackend::GetWindowClientPosition(WindowHandle window, int32_t& x, int32_t& y)
{
    // A failed query leaves x and y unset, and SDL's record fills them. The same pattern serves
    // the client size below.
    if (!QueryX11ClientPosition(AsSDL(window), x, y))
        SDL_GetWindowPosition(AsSDL(window), &x, &y);
}

void SDLBackend::SetWindowClientSize(WindowHandle window, int32_t width, int32_t height)
{
    SDL_SetWindowSize(AsSDL(window), width, height);
}

void SDLBackend::GetWindowClientSize(WindowHandle window, int32_t& width, int32_t& height)
{
    if (!QueryX11ClientSize(AsSDL(window), width, height))
        SDL_GetWindowSize(AsSDL(window), &width, &height);
}

void SDLBackend::GetWindowBorders(WindowHandle window, int32_t& top, int32_t& left, int32_t& bottom,
                                  int32_t& right)
{
    // Without a window manager there is no frame, and SDL says so by failing.
    if (SDL_GetWindowBordersSize(AsSDL(window), &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
}

// Reports the first display, less the areas the desktop reserves, and starts video if necessary.
// All four values are 0 when that fails.
void SDLBackend::GetUsableScreenArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height)
{
    x = y = width = height = 0;
    SDL_Rect area;
    if (EnsureVideo() && SDL_GetDisplayUsableBounds(0, &area) == 0)
    {
        x = area.x;
        y = area.y;
        width = area.w;
        height = area.h;
    }
}

// Delivers one event per call, so callers repeat it until it returns false. Events of other kinds
// are taken off the queue and dropped on the way.
bool SDLBackend::PollEvent(Event& event)
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl))
    {
        event = Event();
        if (sdl.type == SDL_QUIT)
        {
            event.type = EventType::Quit;
            return true;
        }
        if (sdl.type != SDL_WINDOWEVENT)
            continue; // keys and mouse are polled, not queued
        // Null when no window has that ID any more, as for an event still queued when its window
        // was destroyed.
        event.window = SDL_GetWindowFromID(sdl.window.windowID);
        event.data1 = sdl.window.data1;
        event.data2 = sdl.window.data2;
        switch (sdl.window.event)
        {
        case SDL_WINDOWEVENT_CLOSE:
            event.type = EventType::Close;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            event.type = EventType::Shown;
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            event.type = EventType::Hidden;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            event.type = EventType::Exposed;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            event.type = EventType::FocusGained;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            event.type = EventType::FocusLost;
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            event.type = EventType::Maximized;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            event.type = EventType::Minimized;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            event.type = EventType::Restored;
            break;
        // SDL sends this for every change of size, whether made by the program or the user, with
        // the new width and height in data1 and data2. The separate resized event falls to Other.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            event.type = EventType::SizeChanged;
            break;
        default:
            event.type = EventType::Other;
            break;
        }
        return true;
    }
    return false;
}

void SDLBackend::PostQuit()
{
    // Needs only the events subsystem, so a quit can be posted before any window exists. PollEvent
    // later returns it as Quit.
    if (!SDL_WasInit(SDL_INIT_EVENTS) && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

void SDLBackend::GetKeyboardState(uint8_t keys[256])
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
    {
        for (int i = 0; i < 256; ++i)
            keys[i] = 0;
        return;
    }
    // Has to come before the reads: pumping refreshes SDL's key array and runs the watch that
    // fills the latches.
    SDL_PumpEvents();
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    // What is held now, with the presses since the last read: a tap between
    // two reads shows as down once.
    uint8_t scancodes[kScancodeCount] = {};
    // The copy is bounded on both sides: a negative count copies nothing, and entries past
    // kScancodeCount are cut off. Scancodes SDL does not report stay 0.
    std::copy_n(state, std::min<size_t>(static_cast<size_t>(std::max(count, 0)), kScancodeCount), scancodes);
    keyPresses.Read(scancodes, kScancodeCount, 1);
    int32_t x = 0, y = 0;
    uint32_t buttons = 0;
    ReadPointer(x, y, buttons);
    // Turns ReadPointer's bits into SDL's masks, so that the mouse buttons can enter the key table
    // along with the scancodes.
    Uint32 sdlButtons = ((buttons & 1) ? SDL_BUTTON_LMASK : 0) | ((buttons & 2) ? SDL_BUTTON_MMASK : 0) |
                        ((buttons & 4) ? SDL_BUTTON_RMASK : 0);
    sdlButtons = keyboardButtonPresses.Read(sdlButtons);
    BuildVirtualKeyState(scancodes, static_cast<int32_t>(kScancodeCount), sdlButtons, keys);
}

void SDLBackend::GetLockStates(bool& capsLock, bool& numLock)
{
    SDL_Keymod mods = SDL_GetModState();
    // These flags tell whether the lock is switched on, not whether its key is held down.
    capsLock = (mods & KMOD_CAPS) != 0;
    numLock = (mods & KMOD_NUM) != 0;
}

void SDLBackend::GetCursorState(int32_t& x, int32_t& y, uint32_t& buttons)
{
    ReadPointer(x, y, buttons);
    // Left, middle and right are SDL's buttons 1 to 3, at bits 0 to 2.
    buttons = cursorButtonPresses.Read(buttons);
}

// Leaves the press latches alone, so asking for the position does not use up a click that
// GetCursorState has yet to report.
void SDLBackend::GetCursorPosition(int32_t& x, int32_t& y)
{
    uint32_t buttons = 0;
    ReadPointer(x, y, buttons);
}

// Gives screen coordinates and the buttons held now, without latched presses; the callers merge
// those. Before video starts everything stays 0. The X server is asked first, and SDL answers when
// there is no first window or it is not on X11.
void SDLBackend::ReadPointer(int32_t& x, int32_t& y, uint32_t& buttons)
{
    x = y = 0;
    buttons = 0;
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    if (QueryX11Pointer(AsSDL(firstWindow), x, y, buttons))
        return;
    Uint32 sdl = SDL_GetGlobalMouseState(&x, &y);
    if (sdl & SDL_BUTTON_LMASK)
        buttons |= 1;
    if (sdl & SDL_BUTTON_MMASK)
        buttons |= 2;
    if (sdl & SDL_BUTTON_RMASK)
        buttons |= 4;
}

void SDLBackend::SetCursorPosition(int32_t x, int32_t y)
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_WarpMouseGlobal(x, y);
}

void SDLBackend::SetCursorVisible(bool visible)
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool SDLBackend::IsCursorVisible()
{
    // SDL_QUERY reads the setting without changing it. Before video starts the cursor counts as
    // visible.
    return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE : true;
}

int32_t SDLBackend::ShowMessageBox(const char* caption, const char* text, int32_t icon, int32_t buttonSet)
{
    struct Button
    {
        int32_t answer;
        const char* label;
    };
    static const Button kOK[] = {{kAnswerOK, "OK"}};
    static const Button kOKCancel[] = {{kAnswerOK, "OK"}, {kAnswerCancel, "Cancel"}};
    static const Button kRetryCancel[] = {{kAnswerRetry, "Retry"}, {kAnswerCancel, "Cancel"}};
    static const Button kAbortRetryIgnore[] = {
        {kAnswerAbort, "Abort"}, {kAnswerRetry, "Retry"}, {kAnswerIgnore, "Ignore"}};
    static const Button kYesNo[] = {{kAnswerYes, "Yes"}, {kAnswerNo, "No"}};
    static const Button kYesNoCancel[] = {{kAnswerYes, "Yes"}, {kAnswerNo, "No"}, {kAnswerCancel, "Cancel"}};
    static const Button kCancelTryContinue[] = {
        {kAnswerCancel, "Cancel"}, {kAnswerTryAgain, "Try Again"}, {kAnswerContinue, "Continue"}};

    // A buttonSet not listed below keeps this single OK button.
    const Button* set = kOK;
    int count = 1;
    switch (buttonSet)
    {
    case 34:
        set = kOKCancel;
        count = 2;
        break;
    case 66:
        set = kRetryCancel;
        count = 2;
        break;
    case 72:
        set = kAbortRetryIgnore;
        count = 3;
        break;
    case 272:
        set = kYesNo;
        count = 2;
        break;
    case 274:
        set = kYesNoCancel;
        count = 3;
        break;
    case 134:
        set = kCancelTryContinue;
        count = 3;
        break;
    default:
        break;
    }
    SDL_MessageBoxButtonData buttons[3];
    // The answer code doubles as SDL's button ID, so the chosen ID can be returned without
    // translation. The first button of a set is the one the Return key presses.
    for (int i = 0; i < count; ++i)
        buttons[i] = {i == 0 ? Uint32(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) : 0u, set[i].answer,
                      set[i].label};

    Uint32 flags = 0;
    switch (icon)
    {
    case kIconInformation:
    case kIconQuestion:
        flags = SDL_MESSAGEBOX_INFORMATION;
        break;
    case kIconWarning:
        flags = SDL_MESSAGEBOX_WARNING;
        break;
    case kIconError:
        flags = SDL_MESSAGEBOX_ERROR;
        break;
    default:
        break;
    }
    SDL_MessageBoxData data{flags, nullptr, caption, text, count, buttons, nullptr};
    int chosen = -1;
    // A box that cannot be shown, or is closed without choosing a button, counts as OK whatever
    // the set.
    if (SDL_ShowMessageBox(&data, &chosen) != 0 || chosen < 0)
        return kAnswerOK;
    return chosen;
}

void SDLBackend::ExitProcess(int32_t code)
{
    // _exit skips stdio's own flush, exit handlers and static destructors, so buffered output must
    // be written first. As for the code, 259 ends as 3, while 0 and 256 both end as 1.
    std::fflush(nullptr);
    // Only the low byte reaches the parent; a code that would read as
    // success still ends as a failure.
    _exit((code & 0xFF) != 0 ? (code & 0xFF) : 1);
}
} // namespace PAL
