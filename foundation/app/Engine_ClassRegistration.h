#pragma once

namespace Engine
{
// Registers the classes of every subsystem, so that any registered name can
// be created from a stream, a message or a script. The run function calls it
// at start-up, and every test, fuzz and benchmark program calls it before it
// runs, so all of them see the same registry. Registering twice is harmless.
//
// Defined by the top-level registration library (registration/), which sits
// above every subsystem and is linked by every program: foundation only
// declares it, as it declares the game's factory.
void RegisterAllClasses();
} // namespace Engine
