#include "tests/support/TestEnvironment.h"

#include "foundation/core/Core_ClassRegistry.h"

namespace Test
{
void PrepareTestProcess()
{
    Core::RegisterClasses();
}
} // namespace Test
