#pragma once

#include "foundation/app/Engine_Application.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_Stopwatch.h"
#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "foundation/pal/PAL_Window.h"

// The smallest game the run loop can turn until the framework's game takes
// its place: it opens the game's window, samples the mouse and keyboard each
// frame, fills the window with one colour and holds 60 frames per second.
class StandInGame : public Engine::Application
{
public:
    StandInGame(int32_t width, int32_t height);
    ~StandInGame() override;

    void BeginFrame() override;
    void Step() override;
    void EndFrame() override;
    void Shutdown() override;

    PAL::Window& GetWindow() { return window; }
    int32_t GetFrameCount() const { return frames; }

private:
    static void OnClose(PAL::Window*, bool& cancel);

    PAL::Window window;
    Core::Pointer<Input::Mouse> mouse;
    Core::Pointer<Input::Keyboard> keyboard;
    Core::Stopwatch frameWatch;
    int32_t frames = 0;
};
