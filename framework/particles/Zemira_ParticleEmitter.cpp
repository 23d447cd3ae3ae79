/*
 * Runs a particle emitter's script, which starts from a script name, from a clone's source or from
 * a save record, and then answers position, direction and update calls. Starting by name and
 * loading both go through StartScript; a clone goes through TakeScriptFrom, which calls "OnClone"
 * and not "Constructor". The emitter takes its own reference on ownScript, and scriptConstructed
 * gates the later calls.
 */
#include "framework/particles/Zemira_ParticleEmitter.h"

#include "foundation/core/Core_File.h"
#include "framework/saves/Zemira_ConstructorRuns.h"
#include "framework/scripting/Zemira_ScriptCalls.h"
#include "script/Lua_ScriptEngine.h"

namespace Zemira
{
// The running script is not shared: the source's ownScript becomes the copy's sourceScript. The
// copied scriptConstructed is what later lets TakeScriptFrom go on.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& source)
    : Core::Object(source), scriptEnabled(source.scriptEnabled), sourceScript(source.ownScript),
      scriptName(source.scriptName), scriptConstructed(source.scriptConstructed)
{
}

ParticleEmitter::~ParticleEmitter()
{
    ConstructorRuns::HolderEnds(this);
    managed.EndAll();
    ScriptCalls::Release(ownScript);
}

void* ParticleEmitter::GetScriptEngine()
{
    return ownScript;
}

Core::Object* ParticleEmitter::Clone() const
{
    return CloneOf(*this);
}

void ParticleEmitter::TakeScriptFrom(const ParticleEmitter& source)
{
    if (!scriptConstructed || !source.ownScript)
        return;
    scriptCloned = 1;
    ownScript = CreateScript();
    if (!ownScript)
        return;
    ownScript->AddReference();
    ScriptCalls::SetSelf(ownScript, this);
    ScriptCalls::Start(ownScript, source.ownScript, Core::String());
    // The cloned objects become script globals before "OnClone" runs, so the hook can already use
    // them.
    managed.CloneFrom(source.managed, ownScript);
    ScriptCalls::CallHookWithObject(ownScript, "OnClone", const_cast<ParticleEmitter*>(&source));
}

void ParticleEmitter::StartScript()
{
    // A second run keeps the script object and its one reference, but looks up the source again
    // and repeats "Constructor".
    if (!ownScript)
    {
        ownScript = CreateScript();
        if (!ownScript)
            return;
        ownScript->AddReference();
    }
    const Core::String path = ScriptCalls::GetScriptPath(scriptName);
    sourceScript = path.empty() ? nullptr : FindScript(path.c_str());
    ScriptCalls::SetSelf(ownScript, this);
    const ConstructorRuns::Scope run(*this);
    ScriptCalls::Start(ownScript, sourceScript, path);
    ScriptCalls::CallHook(ownScript, "Constructor");
    // Set only after "Constructor" returns, so on an emitter not yet constructed, Update and
    // GetPositionAndDirection do nothing when called from inside it.
    scriptConstructed = 1;
}

void ParticleEmitter::RunScript()
{
    StartScript();
}

void ParticleEmitter::AddManagedObject(Core::Object* object, const Core::String& globalName)
{
    managed.Add(object, globalName);
}

bool ParticleEmitter::CarriesHandedOverRecords() const
{
    return scriptConstructed && scriptEnabled && ScriptCalls::IsRunning(ownScript);
}

void ParticleEmitter::Save(Core::File& file)
{
    file.WriteBool(scriptConstructed != 0);
    Core::WriteCoreString(file, scriptName);
    file.WriteBool(scriptCloned != 0);
    file.WriteBool(scriptEnabled != 0);
    // The four fields above are written in every case, in the order Load reads them; the object
    // records, then whatever the hook writes, follow only for a running, enabled script.
    if (CarriesHandedOverRecords())
    {
        managed.SaveAll(file);
        ScriptCalls::CallHook(ownScript, "Save");
    }
}

void ParticleEmitter::Load(Core::File& file)
{
    // A load that fails ends the script at once: it holds the emitter.
    file.EndIfLoadFails(this,
                        [this]
                        {
                            ScriptCalls::Release(ownScript);
                            managed.EndAll();
                        });
    scriptConstructed = file.ReadBool() ? 1 : 0;
    Core::ReadCoreString(file, scriptName);
    scriptCloned = file.ReadBool() ? 1 : 0;
    scriptEnabled = file.ReadBool() ? 1 : 0;
    sourceScript = nullptr;
    // A record without a constructed, named and enabled script restores the fields alone and
    // starts nothing.
    if (file.HasFailed() || !scriptConstructed || scriptName.empty() || !scriptEnabled)
        return;
    managed.ResumeAfterLoad(this, file,
                            [this]
                            {
                                StartScript();
                                return ownScript;
                            });
}

void ParticleEmitter::GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction)
{
    if (scriptConstructed && ownScript)
        ScriptCalls::CallPositionAndDirection(ownScript, dt, position, direction);
}

void ParticleEmitter::Update(float dt)
{
    if (scriptConstructed && ownScript)
        ScriptCalls::CallHook(ownScript, "Update", dt);
}
} // namespace Zemira
