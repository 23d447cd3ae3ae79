#pragma once

namespace Test
{
// Puts the process into its test mode before any test runs: message boxes go
// to stderr, the engine's classes are registered. Each subsystem adds its
// step to TestEnvironment.cpp as it lands.
void PrepareTestProcess();
} // namespace Test
