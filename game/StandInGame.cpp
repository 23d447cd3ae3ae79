/*
 * Runs a window with input and a steady frame rate, and no game content. The constructor ties the
 * mouse to the window's handle, so the window comes first. In each frame BeginFrame starts the
 * stopwatch, Step samples input and paints, and EndFrame sleeps for what is left, so the three
 * work only in that order.
 */
#include "game/StandInGame.h"

#include <SDL2/SDL.h>

#include "foundation/app/Engine_RunApplication.h"
#include "foundation/core/Core_String.h"
#include "foundation/core/Core_Time.h"
#include "foundation/input/Internal_Keyboard.h"
#include "foundation/input/Internal_Mouse.h"
#include "foundation/pal/Internal_SDLBackend.h"
#include "foundation/pal/PAL_FileSystem.h"

StandInGame::StandInGame(int32_t width, int32_t height) : window(width, height)
{
    window.SetResizable(false);
    window.SetMaximizeBox(false);
    window.SetVisible(true);
    window.SetCloseCallback(&StandInGame::OnClose);
    mouse = Input::MouseImp::CreateLocalMouse();
    mouse->SetWindow(window.GetHandle());
    keyboard = Input::KeyboardImp::CreateLocalKeyboard();
    window.SetTitle("The_Varnok");
    Core::String icon = Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\GameIcon\\GameIcon.ico";
    window.SetIcon(icon.c_str());
}

StandInGame::~StandInGame() = default;

void StandInGame::OnClose(PAL::Window*, bool&)
{
    Engine::Application::Exit();
}

void StandInGame::BeginFrame()
{
    frameWatch.Start();
}

void StandInGame::Step()
{
    mouse->Update();
    keyboard->Update();
    // Until the renderer draws here, show a plain dark window.
    SDL_Window* sdl = window.GetSDLWindow();
    // Painting through SDL's window surface applies only while the SDL backend is the active one;
    // otherwise the frame is just counted.
    if (sdl && dynamic_cast<PAL::SDLBackend*>(&PAL::GetBackend()))
    {
        if (SDL_Surface* surface = SDL_GetWindowSurface(sdl))
        {
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 24, 20, 28));
            SDL_UpdateWindowSurface(sdl);
        }
    }
    ++frames;
}

void StandInGame::EndFrame()
{
    constexpr double kMillisecondsPerFrame = 1000.0 / 60.0;
    double left = kMillisecondsPerFrame - frameWatch.GetElapsed();
    // A frame lasts about 16.67 ms: after 10 ms of work 6.67 are left, and the cast cuts the sleep
    // to 6. A late frame gives a negative rest and skips the sleep.
    if (left > 1.0)
        Core::SleepMilliseconds(uint32_t(left));
    frameWatch.Reset();
}

void StandInGame::Shutdown() {}

Core::Pointer<Engine::Application> CreateGame(const char*)
{
    return Core::Pointer<Engine::Application>(new (__FILE__, __LINE__) StandInGame(1024, 768));
}
