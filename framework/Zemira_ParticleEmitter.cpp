#include "framework/Zemira_ParticleEmitter.h"

#include "foundation/core/Core_File.h"

namespace Zemira
{
ParticleEmitter::ParticleEmitter(const ParticleEmitter& source)
    : Core::Object(source), scriptEnabled(source.scriptEnabled), sourceScript(source.ownScript),
      scriptName(source.scriptName), scriptConstructed(source.scriptConstructed)
{
    // A source with a running script hands the copy its compiled script,
    // managed objects and "OnClone" hook once emitters have scripts.
}

ParticleEmitter::~ParticleEmitter()
{
    managed.DeleteAll();
}

void* ParticleEmitter::GetScriptEngine()
{
    return ownScript;
}

Core::Object* ParticleEmitter::Clone() const
{
    return new (__FILE__, __LINE__) ParticleEmitter(*this);
}

void ParticleEmitter::Save(Core::File& file)
{
    file.WriteBool(scriptConstructed != 0);
    Core::WriteCoreString(file, scriptName);
    file.WriteBool(scriptCloned != 0);
    file.WriteBool(scriptEnabled != 0);
    // The managed objects' data and the script's "Save" hook follow here
    // when the emitter's script has started: only the script bridge's
    // emitters have one.
}

void ParticleEmitter::Load(Core::File& file)
{
    scriptConstructed = file.ReadBool() ? 1 : 0;
    Core::ReadCoreString(file, scriptName);
    scriptCloned = file.ReadBool() ? 1 : 0;
    scriptEnabled = file.ReadBool() ? 1 : 0;
    sourceScript = nullptr;
    // A constructed, enabled script is started again here (and reads its
    // managed objects back) once emitters have scripts.
}

void ParticleEmitter::GetPositionAndDirection(float, Math::Point2D&, Math::Vector2D&)
{
    // Answered by the script's "GetPositionAndDirection" once emitters have
    // scripts; without one the caller's values stay.
}

void ParticleEmitter::Update(float)
{
    // Calls the script's "Update" once emitters have scripts.
}
} // namespace Zemira
