#pragma once

// The framework's script tables, one function per file;
// Zemira::RegisterScriptTables calls them all.
namespace Zemira
{
namespace ScriptWords
{
void AddGameObjectTable();
void AddSpriteTable();
void AddTextTable();
void AddCameraTable();
void AddViewportTable();
void AddSpriteAnimationTable();
void AddLevelTable();
void AddLayerTable();
void AddSoundTable();
void AddParticleSystemTable();
void AddEmitterTables();
void AddJukeBoxTable();
void AddGameTable();
} // namespace ScriptWords
} // namespace Zemira
