// Shared start of every fuzz target: the classes are registered as the game's
// start-up registers them, so streams name the same classes they would in play.
#include <cstdint>

#include "foundation/app/Engine_ClassRegistration.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Engine::RegisterAllClasses();
    return 0;
}
