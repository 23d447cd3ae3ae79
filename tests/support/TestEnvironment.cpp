#include "tests/support/TestEnvironment.h"

namespace Test
{
void PrepareTestProcess()
{
}
} // namespace Test
