/*
 * Stands in for the window system in tests by keeping windows, input and events in memory. Tests
 * post events and press keys, and the code under test reads them back through the Backend calls.
 * Presses go to separate latches for keyboard and pointer, and each read also stores what is held,
 * which the next PressKey or PressButton compares against. Window setters given an unknown handle
 * do nothing, and window getters give zeros. FakeBackendScope puts a backend in place and takes it
 * out again.
 */
#include "foundation/pal/PAL_FakeBackend.h"

#include <cstring>

#include "foundation/pal/PAL_CallCheck.h"
#include "foundation/pal/PAL_Cursor.h"
#include "foundation/pal/PAL_MessageBox.h"
#include "foundation/pal/PAL_Window.h"

namespace PAL
{
void FakeBackend::Post(EventType type, WindowHandle window, int32_t data1, int32_t data2)
{
    Event event;
    event.type = type;
    event.window = window;
    event.data1 = data1;
    event.data2 = data2;
    events.push_back(event);
}

void FakeBackend::PressKey(uint8_t virtualKey, bool down)
{
    // A key held at the last read and let go and pressed again before the
    // next is taken as held on: tests set the keys of the next frame so.
    if (down && !((keys[virtualKey] | keysAtLastRead[virtualKey]) & 0x80))
        keyPresses.Press(virtualKey);
    // Set last, since the test above needs the state from before this call; a repeated down finds
    // 0x80 here and adds no press.
    keys[virtualKey] = down ? 0x80 : 0;
}

void FakeBackend::PressButton(int32_t button, bool down)
{
    if (button < 0 || button > 2)
        return;
    const uint32_t bit = 1u << button;
    if (down && !((mouseButtons | buttonsAtLastKeyboardRead) & bit))
        keyboardButtonPresses.Press(static_cast<size_t>(button));
    // The pointer has its own snapshot: a button held at both last reads, let go before a keyboard
    // read and pressed after it is a new press for the keyboard, yet held on for a pointer not
    // read in between.
    if (down && !((mouseButtons | buttonsAtLastCursorRead) & bit))
        cursorButtonPresses.Press(static_cast<size_t>(button));
    mouseButtons = down ? (mouseButtons | bit) : (mouseButtons & ~bit);
}

FakeBackend::FakeWindow* FakeBackend::Find(WindowHandle window)
{
    auto found = windows.find(window);
    return found == windows.end() ? nullptr : &found->second;
}

WindowHandle FakeBackend::CreateWindow(const WindowCreateInfo& info)
{
    // Handles run 0x1000, 0x1010, 0x1020 and so on, so a destroyed window's handle does not come
    // back for a later window.
    WindowHandle handle = reinterpret_cast<WindowHandle>(nextHandle);
    nextHandle += 0x10;
    FakeWindow& window = windows[handle];
    window.created = info;
    window.x = info.x;
    window.y = info.y;
    window.width = info.width;
    window.height = info.height;
    return handle;
}

bool FakeBackend::DestroyWindow(WindowHandle window)
{
    // A simulated failure is used up by one call and leaves the window in the map; the error is
    // set so that CheckWin32Call(true) has a non-zero code to report.
    if (failDestroyWith)
    {
        SetLastError(failDestroyWith, "Invalid window handle.");
        failDestroyWith = 0;
        return false;
    }
    windows.erase(window);
    return true;
}

bool FakeBackend::ReleaseGLContextOf(WindowHandle)
{
    if (failReleaseWith)
    {
        SetLastError(failReleaseWith, "The requested resource is in use.");
        failReleaseWith = 0;
        return false;
    }
    glContextBound = false;
    return true;
}

void FakeBackend::SetWindowTitle(WindowHandle window, const char* title)
{
    if (FakeWindow* w = Find(window))
        w->title = title;
}

void FakeBackend::SetWindowIcon(WindowHandle window, const uint8_t*, int32_t width, int32_t height)
{
    if (FakeWindow* w = Find(window))
    {
        w->iconWidth = width;
        w->iconHeight = height;
    }
}

void FakeBackend::SetWindowBordered(WindowHandle window, bool bordered)
{
    // Like a real window manager, a frame change keeps the client size.
    if (FakeWindow* w = Find(window))
        w->bordered = bordered;
}

void FakeBackend::SetWindowResizable(WindowHandle window, bool resizable)
{
    if (FakeWindow* w = Find(window))
        w->resizable = resizable;
}

void FakeBackend::SetWindowTopMost(WindowHandle window, bool topMost)
{
    if (FakeWindow* w = Find(window))
        w->topMost = topMost;
}

void FakeBackend::SetWindowVisible(WindowHandle window, bool visible)
{
    if (FakeWindow* w = Find(window))
        w->visible = visible;
}

void FakeBackend::SetWindowClientPosition(WindowHandle window, int32_t x, int32_t y)
{
    if (FakeWindow* w = Find(window))
    {
        w->x = x;
        w->y = y;
    }
}

void FakeBackend::GetWindowClientPosition(WindowHandle window, int32_t& x, int32_t& y)
{
    x = y = 0;
    if (FakeWindow* w = Find(window))
    {
        x = w->x;
        y = w->y;
    }
}

void FakeBackend::SetWindowClientSize(WindowHandle window, int32_t width, int32_t height)
{
    if (FakeWindow* w = Find(window))
    {
        w->width = width;
        w->height = height;
    }
}

void FakeBackend::GetWindowClientSize(WindowHandle window, int32_t& width, int32_t& height)
{
    width = height = 0;
    if (FakeWindow* w = Find(window))
    {
        width = w->width;
        height = w->height;
    }
}

void FakeBackend::GetWindowBorders(WindowHandle window, int32_t& top, int32_t& left, int32_t& bottom,
                                   int32_t& right)
{
    top = left = bottom = right = 0;
    FakeWindow* w = Find(window);
    if (w && w->bordered)
    {
        top = kCaption;
        left = bottom = right = kBorder;
    }
}

void FakeBackend::GetUsableScreenArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height)
{
    x = screenX;
    y = screenY;
    width = screenWidth;
    height = screenHeight;
}

bool FakeBackend::PollEvent(Event& event)
{
    if (events.empty())
        return false;
    event = events.front();
    events.pop_front();
    return true;
}

void FakeBackend::GetKeyboardState(uint8_t out[256])
{
    std::memcpy(out, keys, 256);
    // Stores what is truly held, before the latch adds to out, so a key tapped and let go is not
    // taken as held by the next PressKey.
    std::memcpy(keysAtLastRead, keys, 256);
    buttonsAtLastKeyboardRead = mouseButtons;
    keyPresses.Read(out, 256, 0x80);
    // The mouse buttons are keys too, as on the real backend.
    const uint32_t buttons = keyboardButtonPresses.Read(mouseButtons);
    // Windows numbers the right button 2 and the middle one 4, so bit 1 goes to key 4 and bit 2 to
    // key 2. An unset bit keeps whatever the test put in keys.
    out[1] = (buttons & 1) ? 0x80 : out[1];
    out[4] = (buttons & 2) ? 0x80 : out[4];
    out[2] = (buttons & 4) ? 0x80 : out[2];
    // The left and right Shift, Ctrl and Alt keys also set their common key, after the latch is
    // read so that a short tap counts for both.
    if ((out[160] | out[161]) & 0x80)
        out[16] = 0x80;
    if ((out[162] | out[163]) & 0x80)
        out[17] = 0x80;
    if ((out[164] | out[165]) & 0x80)
        out[18] = 0x80;
}

void FakeBackend::GetLockStates(bool& caps, bool& num)
{
    caps = capsLock;
    num = numLock;
}

void FakeBackend::GetCursorState(int32_t& x, int32_t& y, uint32_t& buttons)
{
    x = cursorX;
    y = cursorY;
    buttonsAtLastCursorRead = mouseButtons;
    buttons = cursorButtonPresses.Read(mouseButtons);
}

// Leaves the latch and the snapshot alone, so asking for the position does not use up a press.
void FakeBackend::GetCursorPosition(int32_t& x, int32_t& y)
{
    x = cursorX;
    y = cursorY;
}

void FakeBackend::SetCursorPosition(int32_t x, int32_t y)
{
    cursorX = x;
    cursorY = y;
}

int32_t FakeBackend::ShowMessageBox(const char* caption, const char* text, int32_t icon, int32_t buttonSet)
{
    boxes.push_back({caption, text, icon, buttonSet});
    return boxAnswer >= 0 ? boxAnswer : DefaultAnswer(buttonSet);
}

FakeBackendScope::FakeBackendScope()
{
    SetBackend(&backend);
    DiscardPendingMessages();
    ResetCursorCount();
}

FakeBackendScope::~FakeBackendScope()
{
    // Messages are dropped and the count reset while the fake is still installed; its pointer is
    // then withdrawn before the backend member is destroyed.
    DiscardPendingMessages();
    ResetCursorCount();
    SetBackend(nullptr);
}
} // namespace PAL
