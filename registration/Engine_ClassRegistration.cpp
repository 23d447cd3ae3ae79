#include "foundation/app/Engine_ClassRegistration.h"

#include "foundation/core/Core_ClassRegistry.h"
#include "framework/loop/Zemira_Registration.h"
#include "game/content/The_Varnok_Registration.h"
#include "gui/Gui_Registration.h"
#include "physics/Physics_Registration.h"
#include "render/scene/Engine_SceneRegistration.h"
#include "script/Script_Registration.h"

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
    // The script tables of the subsystems below the script bridge; before any
    // interpreter state is made.
    Script::RegisterScriptTables();
    Zemira::RegisterClasses();
    RegisterGameClasses();
}
} // namespace Engine
