#pragma once

namespace Physics2D
{
// Registers the physics classes that streams and scripts create by name.
void RegisterClasses();
} // namespace Physics2D
