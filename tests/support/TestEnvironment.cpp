#include "tests/support/TestEnvironment.h"

#include "foundation/core/Core_ClassRegistry.h"
#include "foundation/pal/PAL_MessageBox.h"
#include "physics/Physics_Registration.h"
#include "render/scene/Engine_SceneRegistration.h"
#include "script/Script_Registration.h"

namespace Test
{
void PrepareTestProcess()
{
    PAL::SetMessageBoxMode(PAL::MessageBoxMode::Stderr);
    Core::RegisterClasses();
    Engine::RegisterSceneClasses();
    Physics2D::RegisterClasses();
    Script::RegisterScriptTables();
}
} // namespace Test
