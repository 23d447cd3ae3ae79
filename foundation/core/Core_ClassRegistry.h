#pragma once

#include <vector>

namespace Core
{
class Object;

using ClassFactory = Object* (*)();

// Map from registered class name to factory. Each subsystem registers its
// classes through one explicit function (static registrars would be dropped
// by the linker in static libraries); registering is idempotent.
class ClassRegistry
{
public:
    // The first registration of a name stays; later ones are ignored.
    static void Register(const char* name, ClassFactory factory);
    // A new object (count 0), or null for a name nobody registered.
    static Object* Create(const char* name);
    static bool IsRegistered(const char* name);
    // Every registered name, in the registry's order (strcmp).
    static std::vector<const char*> GetNames();
    // Test seam: forgets every registration, so a test can watch the start-up
    // path fill the registry again.
    static void UnregisterAll();
};

// Registers the foundation's classes ("Object").
void RegisterClasses();
} // namespace Core
