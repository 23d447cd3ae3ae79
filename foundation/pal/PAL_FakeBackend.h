#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "foundation/pal/PAL_Backend.h"
#include "foundation/pal/PAL_PressLatch.h"

namespace PAL
{
// An in-memory backend for tests: windows are records, events are a scripted
// queue, keys, cursor and lock states are plain fields the test sets before
// each update, and message boxes and process exits are captured.
class FakeBackend : public Backend
{
public:
    struct FakeWindow
    {
        WindowCreateInfo created;
        int32_t x = 0, y = 0, width = 0, height = 0; // client area, screen pixels
        std::string title;
        int32_t iconWidth = 0, iconHeight = 0;
        bool bordered = true, resizable = true, topMost = false, visible = false;
    };
    struct CapturedBox
    {
        std::string caption, text;
        int32_t icon = 0, buttonSet = 0;
    };

    // Frame thickness of a bordered fake window (client inside the outer rectangle).
    static constexpr int32_t kCaption = 30, kBorder = 4;

    std::string videoDriver = "fake";
    int32_t screenX = 0, screenY = 0, screenWidth = 1920, screenHeight = 1080;
    std::map<WindowHandle, FakeWindow> windows;
    std::deque<Event> events;
    uint8_t keys[256] = {};
    bool capsLock = false, numLock = false;
    int32_t cursorX = 0, cursorY = 0;
    uint32_t mouseButtons = 0; // bit 0 left, 1 middle, 2 right
    bool cursorVisible = true;
    std::vector<CapturedBox> boxes;
    int32_t boxAnswer = -1; // -1: answer with the set's first button
    std::vector<int32_t> exits;
    // Failures to simulate: the error code (with its text) of the next
    // window destruction or context release.
    int32_t failDestroyWith = 0;
    int32_t failReleaseWith = 0;
    bool glContextBound = false;

    // Test helpers. Keys and buttons that go down through these are seen as
    // the SDL backend sees them: each press once, even when let go before
    // the next read (PAL::PressLatch), except that one held at the last read
    // and let go and pressed again before the next counts as held on. The
    // fields set directly are a plain snapshot.
    void PressKey(uint8_t virtualKey, bool down);
    void PressButton(int32_t button, bool down); // 0 left, 1 middle, 2 right
    void Post(EventType type, WindowHandle window = nullptr, int32_t data1 = 0, int32_t data2 = 0);
    FakeWindow* Find(WindowHandle window);

    const char* GetVideoDriverName() override { return videoDriver.c_str(); }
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
    void PostQuit() override { Post(EventType::Quit); }
    void GetKeyboardState(uint8_t out[256]) override;
    void GetLockStates(bool& caps, bool& num) override;
    void GetCursorState(int32_t& x, int32_t& y, uint32_t& buttons) override;
    void GetCursorPosition(int32_t& x, int32_t& y) override;
    void SetCursorPosition(int32_t x, int32_t y) override;
    void SetCursorVisible(bool visible) override { cursorVisible = visible; }
    bool IsCursorVisible() override { return cursorVisible; }
    int32_t ShowMessageBox(const char* caption, const char* text, int32_t icon, int32_t buttonSet) override;
    void ExitProcess(int32_t code) override { exits.push_back(code); }

private:
    uintptr_t nextHandle = 0x1000;
    // What was held at the last reads.
    uint8_t keysAtLastRead[256] = {};
    uint32_t buttonsAtLastKeyboardRead = 0;
    uint32_t buttonsAtLastCursorRead = 0;
    // Presses since the keyboard's last read (virtual keys, then buttons)
    // and since the pointer's.
    PressLatch keyPresses{256};
    PressLatch keyboardButtonPresses{3};
    PressLatch cursorButtonPresses{3};
};

// Installs a fresh fake backend for the scope's life and restores the real
// one afterwards, dropping whatever the message pump still holds.
class FakeBackendScope
{
public:
    FakeBackendScope();
    ~FakeBackendScope();
    FakeBackendScope(const FakeBackendScope&) = delete;
    FakeBackendScope& operator=(const FakeBackendScope&) = delete;
    FakeBackend& operator*() { return backend; }
    FakeBackend* operator->() { return &backend; }

private:
    FakeBackend backend;
};
} // namespace PAL
