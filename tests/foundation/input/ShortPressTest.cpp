// Taps shorter than a frame: a key or button pressed and let go between two
// updates of the devices counts once, as a press in the next update and a
// release in the one after, on the fake backend and on SDL's own events,
// and whatever other mice are made meanwhile.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Internal_Keyboard.h"
#include "foundation/input/Internal_Mouse.h"
#include "foundation/pal/PAL_FakeBackend.h"
#include "foundation/pal/PAL_Window.h"

namespace
{
using Input::InputRecord;

struct Tap
{
    std::string name;
    // Presses and lets go of the key or button, between two updates.
    std::function<void()> tap;
    // The engine key code that must see it (-1: none) and the mouse button
    // (-1: none).
    int32_t key;
    int32_t button;
};

// The devices after a tap: one update sees the press, the next the release.
void ExpectOnePressThenOneRelease(const Tap& tap, Input::Keyboard& keyboard, Input::Mouse& mouse)
{
    SCOPED_TRACE(tap.name);
    tap.tap();
    mouse.Update();
    keyboard.Update();
    if (tap.key >= 0)
    {
        EXPECT_TRUE(keyboard.IsPressed(tap.key));
        EXPECT_TRUE(keyboard.IsTriggered(tap.key));
        std::vector<uint8_t> indices;
        std::vector<InputRecord> records;
        ASSERT_TRUE(keyboard.GetChanges(indices, records));
        const auto vk = static_cast<uint8_t>(Input::VirtualKeyOf(tap.key));
        ASSERT_EQ(std::count(indices.begin(), indices.end(), vk), 1);
    }
    if (tap.button >= 0)
    {
        EXPECT_TRUE(mouse.IsPressed(tap.button));
        EXPECT_TRUE(mouse.IsTriggered(tap.button));
    }

    mouse.Update();
    keyboard.Update();
    if (tap.key >= 0)
    {
        EXPECT_FALSE(keyboard.IsPressed(tap.key));
        EXPECT_FALSE(keyboard.IsTriggered(tap.key));
        EXPECT_TRUE(keyboard.IsUp(tap.key)) << "the release follows in the next update";
    }
    if (tap.button >= 0)
    {
        EXPECT_FALSE(mouse.IsPressed(tap.button));
        EXPECT_TRUE(mouse.IsUp(tap.button));
    }

    // Nothing is left over for a third update.
    mouse.Update();
    keyboard.Update();
    std::vector<uint8_t> indices;
    std::vector<InputRecord> records;
    EXPECT_FALSE(keyboard.GetChanges(indices, records));
    for (int32_t button = 0; button < 3; ++button)
        EXPECT_FALSE(mouse.IsPressed(button) || mouse.IsUp(button)) << button;
}

// What the host does for a player who joins: a remote mouse, fed later from
// the network.
void MakeRemoteMouse()
{
    Core::Pointer<Input::Mouse> remote = Input::MouseImp::CreateNetworkMouse();
    ASSERT_NE(remote.Get(), nullptr);
}

// Devices on a window of the backend in use, past their first wait.
struct Devices
{
    explicit Devices(PAL::Window& window)
    {
        Input::MouseImp::ResetWaitPosition();
        mouse = Input::MouseImp::CreateLocalMouse();
        mouse->SetWindow(window.GetHandle());
        keyboard = Input::KeyboardImp::CreateLocalKeyboard();
        mouse->Update();
        keyboard->Update();
    }
    Core::Pointer<Input::Mouse> mouse;
    Core::Pointer<Input::Keyboard> keyboard;
};

TEST(ShortPressTest, ATapBetweenTwoUpdatesCountsOnceOnTheFakeBackend)
{
    PAL::FakeBackendScope fake;
    PAL::Window window(200, 100);
    Devices devices(window);
    auto key = [&](uint8_t vk)
    {
        return [&fake, vk]
        {
            fake->PressKey(vk, true);
            fake->PressKey(vk, false);
        };
    };
    auto button = [&](int32_t b)
    {
        return [&fake, b]
        {
            fake->PressButton(b, true);
            fake->PressButton(b, false);
        };
    };
    const Tap taps[] = {
        {"Down", key(40), Input::kKeyDown, -1},
        {"Enter", key(13), Input::kKeyEnter, -1},
        // The generic Shift key follows either side.
        {"left Shift", key(160), Input::kKeyLeftShift, -1},
        {"left Shift as Shift", key(160), 10, -1},
        // A button is a key too (virtual keys 1 and 2).
        {"left button", button(Input::Mouse::kLeft), 0, Input::Mouse::kLeft},
        {"right button", button(Input::Mouse::kRight), 1, Input::Mouse::kRight},
        {"middle button", button(Input::Mouse::kMiddle), 3, Input::Mouse::kMiddle},
        // A player who joins in the frame gets a remote mouse: making it
        // leaves the local mouse's presses alone.
        {"left button, then a remote mouse made",
         [&]
         {
             button(Input::Mouse::kLeft)();
             MakeRemoteMouse();
         },
         0, Input::Mouse::kLeft},
        {"right button with a remote mouse made while it is down",
         [&]
         {
             fake->PressButton(Input::Mouse::kRight, true);
             MakeRemoteMouse();
             fake->PressButton(Input::Mouse::kRight, false);
         },
         1, Input::Mouse::kRight},
    };
    for (const Tap& tap : taps)
        ExpectOnePressThenOneRelease(tap, *devices.keyboard, *devices.mouse);

    // A key pressed before one update and held through the next is one
    // press, as before: the latch does not count it again.
    fake->PressKey(40, true);
    devices.keyboard->Update();
    EXPECT_TRUE(devices.keyboard->IsTriggered(Input::kKeyDown));
    devices.keyboard->Update();
    EXPECT_TRUE(devices.keyboard->IsPressed(Input::kKeyDown));
    EXPECT_FALSE(devices.keyboard->IsTriggered(Input::kKeyDown));
    fake->PressKey(40, false);
    devices.keyboard->Update();
    EXPECT_TRUE(devices.keyboard->IsUp(Input::kKeyDown));
}

void Push(Uint32 type, SDL_Scancode scancode)
{
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushButton(Uint32 type, Uint8 button)
{
    SDL_Event event{};
    event.type = type;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.button = button;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// SDL's key array changes only with events from the window system, which
// pushed events are not: it never sees these taps. The backend sees them as
// SDL queues them.
TEST(ShortPressTest, ATapBetweenTwoUpdatesCountsOnceFromSDLEvents)
{
    PAL::Window window(200, 100);
    ASSERT_NE(window.GetHandle(), nullptr) << SDL_GetError();
    Devices devices(window);
    auto key = [](SDL_Scancode scancode)
    {
        return [scancode]
        {
            Push(SDL_KEYDOWN, scancode);
            Push(SDL_KEYUP, scancode);
        };
    };
    auto button = [](Uint8 sdlButton)
    {
        return [sdlButton]
        {
            PushButton(SDL_MOUSEBUTTONDOWN, sdlButton);
            PushButton(SDL_MOUSEBUTTONUP, sdlButton);
        };
    };
    const Tap taps[] = {
        {"Up", key(SDL_SCANCODE_UP), Input::kKeyUp, -1},
        {"Space", key(SDL_SCANCODE_SPACE), Input::kKeySpace, -1},
        {"right Shift as Shift", key(SDL_SCANCODE_RSHIFT), 10, -1},
        {"left button", button(SDL_BUTTON_LEFT), 0, Input::Mouse::kLeft},
        {"middle button", button(SDL_BUTTON_MIDDLE), 3, Input::Mouse::kMiddle},
        {"right button", button(SDL_BUTTON_RIGHT), 1, Input::Mouse::kRight},
        {"left button, then a remote mouse made",
         [&]
         {
             button(SDL_BUTTON_LEFT)();
             MakeRemoteMouse();
         },
         0, Input::Mouse::kLeft},
    };
    for (const Tap& tap : taps)
        ExpectOnePressThenOneRelease(tap, *devices.keyboard, *devices.mouse);

    // The window system's key repeats are no new presses.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.repeat = 1;
    repeat.key.keysym.scancode = SDL_SCANCODE_A;
    ASSERT_EQ(SDL_PushEvent(&repeat), 1);
    devices.keyboard->Update();
    EXPECT_FALSE(devices.keyboard->IsPressed(Input::kKeyA));
    PAL::DiscardPendingMessages();
    window.Destroy();
}
} // namespace
