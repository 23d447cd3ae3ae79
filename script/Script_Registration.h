#pragma once

namespace Script
{
// Registers the script tables of every subsystem below script/ (math, input,
// collision, physics; later network and gui). Part of the engine-wide
// registration at start-up: it must run before a host makes its shared state.
// Registering twice does nothing more.
void RegisterScriptTables();
} // namespace Script
