#pragma once

namespace Test
{
// Puts the process into its test mode before any test runs: message boxes go
// to stderr, every subsystem's classes are registered as at start-up
// (Engine::RegisterAllClasses; subsystems add their registration there).
void PrepareTestProcess();
} // namespace Test
