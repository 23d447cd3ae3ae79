#pragma once

namespace Zemira
{
// Registers the script tables of the framework's classes with the script
// bridge. Part of the framework's registration at start-up, which runs
// before a host makes its script state. Registering twice does nothing more.
void RegisterScriptTables();
} // namespace Zemira
