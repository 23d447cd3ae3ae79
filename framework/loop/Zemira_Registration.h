#pragma once

namespace Zemira
{
// Registers the framework's classes under their "Zemira::" names, for
// streams and scripts that create them by name.
void RegisterClasses();
} // namespace Zemira
