#include "game/StandInGame.h"

#include "foundation/app/Engine_RunApplication.h"
#include "foundation/core/Core_String.h"
#include "foundation/pal/PAL_FileSystem.h"

StandInGame::StandInGame(const Engine::ApplicationSettings& settings) : Engine::RenderingApplication(settings)
{
    GetWindow()->SetTitle("The_Varnok");
    Core::String icon = Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\GameIcon\\GameIcon.ico";
    GetWindow()->SetIcon(icon.c_str());
    SetDesiredFrameRate(60.0);
    LockFrameRate(true);
}

StandInGame::~StandInGame() = default;

void StandInGame::Step()
{
    GetMouse()->Update();
    GetKeyboard()->Update();
    if (Renderer::IRenderer* renderer = GetRenderer())
        renderer->Clear(Math::Vector4D(24 / 255.0f, 20 / 255.0f, 28 / 255.0f, 1.0f), 1.0f, 0);
    ++frames;
}

void StandInGame::Shutdown() {}

Core::Pointer<Engine::Application> CreateGame(const char*)
{
    Engine::ApplicationSettings settings;
    // Windowed until the game's own factory chooses the display.
    settings.fullScreen = false;
    return Core::Pointer<Engine::Application>(new (__FILE__, __LINE__) StandInGame(settings));
}
