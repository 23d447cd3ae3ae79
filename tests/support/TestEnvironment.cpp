#include "tests/support/TestEnvironment.h"

#include "foundation/core/Core_ClassRegistry.h"
#include "physics/Physics_Registration.h"

namespace Test
{
void PrepareTestProcess()
{
    Core::RegisterClasses();
    Physics2D::RegisterClasses();
}
} // namespace Test
