#include "foundation/app/Engine_ClassRegistration.h"

#include "foundation/core/Core_ClassRegistry.h"
#include "framework/Zemira_Registration.h"
#include "gui/Gui_Registration.h"
#include "physics/Physics_Registration.h"
#include "render/scene/Engine_SceneRegistration.h"

namespace Engine
{
void RegisterAllClasses()
{
    // One call per subsystem, lowest first. A subsystem that makes classes by
    // name adds its own registration function here.
    Core::RegisterClasses();
    Engine::RegisterSceneClasses();
    Physics2D::RegisterClasses();
    GUI::RegisterClasses();
    Zemira::RegisterClasses();
}
} // namespace Engine
