#include "tests/support/TestEnvironment.h"

#include "foundation/app/Engine_ClassRegistration.h"
#include "foundation/pal/PAL_MessageBox.h"

namespace Test
{
void PrepareTestProcess()
{
    PAL::SetMessageBoxMode(PAL::MessageBoxMode::Stderr);
    // The same registration the run function makes at start-up.
    Engine::RegisterAllClasses();
}
} // namespace Test
