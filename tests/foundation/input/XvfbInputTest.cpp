// A real SDL window on the X display the test runner provides (a private
// Xvfb), with keys and mouse moves injected through xdotool.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Internal_Keyboard.h"
#include "foundation/input/Internal_Mouse.h"
#include "foundation/pal/PAL_Window.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Patience.h"

namespace
{
bool OnPath(const char* tool)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size())
    {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + tool;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

int Xdotool(std::vector<std::string> args, std::string* output = nullptr)
{
    args.insert(args.begin(), "xdotool");
    return Test::RunTool(args, output);
}

// Pumps the window and samples the devices until the condition holds.
bool PumpUntil(const std::function<bool()>& condition, Input::Mouse& mouse, Input::Keyboard& keyboard)
{
    const double deadline = Test::MonotonicMilliseconds() + Test::kPatienceMs;
    while (Test::MonotonicMilliseconds() < deadline)
    {
        if (!PAL::PumpMessages())
            return false;
        mouse.Update();
        keyboard.Update();
        if (condition())
            return true;
        usleep(5000);
    }
    return false;
}

// The window's client area as the X server has it (xdotool's own query, not
// the code under test): origin in screen pixels and size.
struct RealGeometry
{
    int x = -1, y = -1, width = 0, height = 0;
};

RealGeometry GeometryOf(const std::string& windowId)
{
    std::string shell;
    Xdotool({"getwindowgeometry", "--shell", windowId}, &shell);
    RealGeometry geometry;
    auto field = [&shell](const char* name)
    {
        const std::string key = std::string(name) + "=";
        const size_t at = shell.find(key);
        return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + key.size());
    };
    geometry.x = field("X");
    geometry.y = field("Y");
    geometry.width = field("WIDTH");
    geometry.height = field("HEIGHT");
    return geometry;
}

class XvfbInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no X display";
        if (!OnPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        savedDriver = driver ? driver : "";
        hadDriver = driver != nullptr;
        PAL::ShutdownBackend();
        setenv("SDL_VIDEODRIVER", "x11", 1); // this test only
    }
    void TearDown() override
    {
        PAL::DiscardPendingMessages();
        PAL::ShutdownBackend();
        if (hadDriver)
            setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
    std::string savedDriver;
    bool hadDriver = false;
};

TEST_F(XvfbInput, RealWindowReceivesInjectedKeysAndMouse)
{
    PAL::Window window(320, 240);
    ASSERT_NE(window.GetHandle(), nullptr) << SDL_GetError();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    window.SetTitle("PAL Input Test");
    window.SetVisible(true);

    Core::Pointer<Input::Mouse> mouse = Input::MouseImp::CreateLocalMouse();
    mouse->SetWindow(window.GetHandle());
    Core::Pointer<Input::Keyboard> keyboard = Input::KeyboardImp::CreateLocalKeyboard();

    // Title and size as the X server sees them.
    std::string found;
    const double deadline = ::Test::MonotonicMilliseconds() + ::Test::kPatienceMs;
    while (found.empty() && ::Test::MonotonicMilliseconds() < deadline)
    {
        PAL::PumpMessages();
        Xdotool({"search", "--name", "^PAL Input Test$"}, &found);
    }
    std::string windowId = found.substr(0, found.find('\n'));
    ASSERT_FALSE(windowId.empty()) << "window not found by its title";
    EXPECT_EQ(found, windowId + "\n") << "exactly one window";
    int32_t width = 0, height = 0;
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    std::string geometry;
    Xdotool({"getwindowgeometry", windowId}, &geometry);
    EXPECT_NE(geometry.find("320x240"), std::string::npos) << geometry;

    // Mouse moves reach the mouse, bottom-up in client pixels.
    int32_t originX = 0, originY = 0;
    SDL_GetWindowPosition(window.GetSDLWindow(), &originX, &originY);
    ASSERT_EQ(Xdotool({"mousemove", "--sync", std::to_string(originX + 40), std::to_string(originY + 30)}),
              0);
    EXPECT_TRUE(PumpUntil([&]
                          { return mouse->GetPositionX() == 40 && mouse->GetPositionY() == 240 - 1 - 30; },
                          *mouse, *keyboard))
        << mouse->GetPositionX() << "," << mouse->GetPositionY();
    EXPECT_TRUE(mouse->IsInWindow());

    ASSERT_EQ(Xdotool({"mousedown", "1"}), 0);
    EXPECT_TRUE(PumpUntil([&] { return mouse->IsPressed(Input::Mouse::kLeft); }, *mouse, *keyboard));
    ASSERT_EQ(Xdotool({"mouseup", "1"}), 0);
    EXPECT_TRUE(PumpUntil([&] { return mouse->IsUp(Input::Mouse::kLeft); }, *mouse, *keyboard));

    // Warping lands on the bottom-left client pixel.
    mouse->SetPosition(0, 0);
    std::string location;
    Xdotool({"getmouselocation"}, &location);
    EXPECT_EQ(location.rfind("x:" + std::to_string(originX) + " y:" + std::to_string(originY + 239) + " ", 0),
              0u)
        << location;

    // Keys reach the keyboard once the window has the focus.
    Xdotool({"windowfocus", "--sync", windowId});
    ASSERT_EQ(Xdotool({"keydown", "a"}), 0);
    bool sawA = PumpUntil([&] { return keyboard->IsPressed(Input::kKeyA); }, *mouse, *keyboard);
    EXPECT_TRUE(sawA);
    ASSERT_EQ(Xdotool({"keyup", "a"}), 0);
    if (sawA)
    {
        EXPECT_TRUE(PumpUntil([&] { return keyboard->IsUp(Input::kKeyA); }, *mouse, *keyboard));
    }
    ASSERT_EQ(Xdotool({"keydown", "shift"}), 0);
    EXPECT_TRUE(PumpUntil([&]
                          { return keyboard->IsPressed(Input::kKeyLeftShift) && keyboard->IsPressed(10); },
                          *mouse, *keyboard));
    ASSERT_EQ(Xdotool({"keyup", "shift"}), 0);
    EXPECT_TRUE(PumpUntil([&] { return !keyboard->IsPressed(10); }, *mouse, *keyboard));

    // A tap that goes down and up between two updates counts once: a press
    // in the next update, the release in the one after.
    struct Releases
    {
        int keys = 0;
        int buttons = 0;
    } releases;
    auto countReleases = [](void* data, SDL_Event* event)
    {
        auto* seen = static_cast<Releases*>(data);
        seen->keys += event->type == SDL_KEYUP ? 1 : 0;
        seen->buttons += event->type == SDL_MOUSEBUTTONUP ? 1 : 0;
        return 1;
    };
    SDL_AddEventWatch(countReleases, &releases);
    auto tapThenWait = [&](const std::vector<std::string>& tap, const int& counter)
    {
        const int before = counter;
        ASSERT_EQ(Xdotool(tap), 0);
        // Messages only (the devices are not read) until SDL has the release.
        const double limit = ::Test::MonotonicMilliseconds() + ::Test::kPatienceMs;
        while (counter == before && ::Test::MonotonicMilliseconds() < limit && PAL::PumpMessages())
            usleep(2000);
        ASSERT_GT(counter, before) << "the release never came";
    };
    tapThenWait({"key", "Down"}, releases.keys);
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsTriggered(Input::kKeyDown));
    keyboard->Update();
    EXPECT_FALSE(keyboard->IsPressed(Input::kKeyDown));
    EXPECT_TRUE(keyboard->IsUp(Input::kKeyDown));
    tapThenWait({"click", "1"}, releases.buttons);
    mouse->Update();
    EXPECT_TRUE(mouse->IsTriggered(Input::Mouse::kLeft));
    mouse->Update();
    EXPECT_TRUE(mouse->IsUp(Input::Mouse::kLeft));
    SDL_DelEventWatch(countReleases, &releases);

    // The loop turns until asked to stop.
    for (int frame = 0; frame < 60; ++frame)
        ASSERT_TRUE(PAL::PumpMessages()) << frame;
    PAL::RequestQuit();
    EXPECT_FALSE(PAL::PumpMessages());
    window.Destroy();
}

// Full screen on and off, the way the renderer switches: SDL's exclusive full
// screen in the display's one mode, which on a screen larger than the window
// and without a window manager leaves the window as it was, while SDL's record
// of it takes the mode's size. The pointer must still map to the pixel of the
// window under it, bottom-up, after every switch.
TEST_F(XvfbInput, ThePointerMapsIntoTheRealWindowAfterEveryFullScreenSwitch)
{
    constexpr int32_t kWidth = 640, kHeight = 480;
    PAL::Window window(kWidth, kHeight);
    ASSERT_NE(window.GetHandle(), nullptr) << SDL_GetError();
    SDL_Window* sdl = window.GetSDLWindow();
    window.SetTitle("PAL Full Screen Test");
    window.SetResizable(false);
    window.SetVisible(true);
    Core::Pointer<Input::Mouse> mouse = Input::MouseImp::CreateLocalMouse();
    mouse->SetWindow(window.GetHandle());
    Core::Pointer<Input::Keyboard> keyboard = Input::KeyboardImp::CreateLocalKeyboard();

    std::string found;
    const double deadline = ::Test::MonotonicMilliseconds() + ::Test::kPatienceMs;
    while (found.empty() && ::Test::MonotonicMilliseconds() < deadline)
    {
        PAL::PumpMessages();
        Xdotool({"search", "--name", "^PAL Full Screen Test$"}, &found);
    }
    const std::string windowId = found.substr(0, found.find('\n'));
    ASSERT_FALSE(windowId.empty()) << "window not found by its title";
    SDL_DisplayMode screen;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &screen), 0) << SDL_GetError();
    ASSERT_TRUE(screen.w > kWidth && screen.h > kHeight) << "the screen must be larger than the window";

    // Points at a few pixels of the window as the X server places it, and
    // checks the size and position the game would map them with.
    auto pointerLandsOnItsPixel = [&](const char* when)
    {
        SCOPED_TRACE(when);
        PAL::PumpMessages();
        const RealGeometry real = GeometryOf(windowId);
        ASSERT_GT(real.width, 0);
        int32_t width = 0, height = 0;
        window.GetClientSize(width, height);
        EXPECT_EQ(width, real.width);
        EXPECT_EQ(height, real.height);
        for (const std::pair<int, int>& pixel : {std::pair{40, 30}, {real.width - 20, real.height - 10}})
        {
            const int column = pixel.first, row = pixel.second;
            ASSERT_EQ(Xdotool({"mousemove", "--sync", std::to_string(real.x + column),
                               std::to_string(real.y + row)}),
                      0);
            // Once the mouse has the pointer's screen position, the mapping
            // is judged.
            Input::MouseChangeHeader seen;
            std::vector<uint8_t> indices;
            std::vector<Input::InputRecord> records;
            ASSERT_TRUE(PumpUntil(
                [&]
                {
                    mouse->GetChanges(seen, indices, records);
                    return seen.x == real.x + column && seen.y == real.y + row;
                },
                *mouse, *keyboard));
            EXPECT_EQ(mouse->GetPositionX(), column) << "pixel " << column << "," << row;
            EXPECT_EQ(mouse->GetPositionY(), real.height - 1 - row)
                << "pixel " << column << "," << row << " of a " << real.width << " x " << real.height
                << " window";
            EXPECT_TRUE(mouse->IsInWindow());
        }
    };
    pointerLandsOnItsPixel("before any switch");

    SDL_DisplayMode mode = screen;
    int32_t savedX = 0, savedY = 0;
    for (int round = 1; round <= 3; ++round)
    {
        const std::string on = "full screen, switch " + std::to_string(2 * round - 1);
        window.GetPosition(savedX, savedY);
        window.SetVisible(false);
        ASSERT_EQ(SDL_SetWindowDisplayMode(sdl, &mode), 0) << SDL_GetError();
        ASSERT_EQ(SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN), 0) << SDL_GetError();
        window.SetDecorated(false);
        window.SetPosition(0, 0);
        window.SetClientSize(kWidth, kHeight);
        window.SetVisible(true);
        pointerLandsOnItsPixel(on.c_str());

        const std::string off = "windowed, switch " + std::to_string(2 * round);
        ASSERT_EQ(SDL_SetWindowFullscreen(sdl, 0), 0) << SDL_GetError();
        window.SetDecorated(true);
        window.SetClientSize(kWidth, kHeight);
        window.SetPosition(savedX, savedY);
        window.SetVisible(true);
        pointerLandsOnItsPixel(off.c_str());
    }
    window.Destroy();
}
} // namespace
