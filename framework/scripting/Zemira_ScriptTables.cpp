/*
 * Builds the framework's script tables by calling each Add function of the table list in turn.
 * Nothing here discovers tables by itself, so a new Add function has to get its own call.
 */
#include "framework/scripting/Zemira_ScriptTables.h"

#include "framework/scripting/Zemira_ScriptTableLists.h"

namespace Zemira
{
void RegisterScriptTables()
{
    ScriptWords::AddGameObjectTable();
    ScriptWords::AddSpriteTable();
    ScriptWords::AddTextTable();
    ScriptWords::AddCameraTable();
    ScriptWords::AddViewportTable();
    ScriptWords::AddSpriteAnimationTable();
    ScriptWords::AddLevelTable();
    ScriptWords::AddLayerTable();
    ScriptWords::AddSoundTable();
    ScriptWords::AddParticleSystemTable();
    ScriptWords::AddEmitterTables();
    ScriptWords::AddJukeBoxTable();
    ScriptWords::AddGameTable();
}
} // namespace Zemira
