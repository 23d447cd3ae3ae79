#pragma once

#include "foundation/app/Engine_Application.h"
#include "foundation/core/Core_Pointer.h"

namespace Engine
{
// Makes the application object (one reference held by the returned pointer).
using GameFactory = Core::Pointer<Application> (*)(const char* commandLine);
} // namespace Engine

// The game's factory, defined by the game.
Core::Pointer<Engine::Application> CreateGame(const char* commandLine);

namespace Engine
{
// Starts the foundation, registers every subsystem's classes
// (RegisterAllClasses), asks the factory for the application and turns the
// frames (BeginFrame, Step, EndFrame) until the message pump meets the quit
// message; then Shutdown once, releases the application and stops the
// foundation. Returns 0. Tests hand in a factory of their own.
int RunApplication(const char* commandLine, GameFactory factory = &CreateGame);
} // namespace Engine
