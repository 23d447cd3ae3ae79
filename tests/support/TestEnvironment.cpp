#include "tests/support/TestEnvironment.h"

#include "foundation/core/Core_ClassRegistry.h"
#include "render/scene/Engine_SceneRegistration.h"

namespace Test
{
void PrepareTestProcess()
{
    Core::RegisterClasses();
    Engine::RegisterSceneClasses();
}
} // namespace Test
