// A game object's script: running it, the hooks with their guards, the
// managed objects and the script part of the save record.
//
// Guards: OnStart, Update and OnEnd need the enabled flag and a running
// script; Destroy only a running script; Save, Load and the network hooks an
// enabled, constructed and running script; OnClone is each copy
// constructor's business.
#include <algorithm>

#include "foundation/core/Core_File.h"
#include "framework/objects/Zemira_GameObject.h"
#include "framework/saves/Zemira_ConstructorRuns.h"
#include "framework/scripting/Zemira_ScriptCalls.h"
#include "script/Lua_ScriptEngine.h"

namespace Zemira
{
namespace
{
// A script that a copy was made from may have ended since.
LuaScript* LiveScript(LuaScript* script)
{
    const std::vector<LuaScript*>& scripts = GetScripts();
    return std::find(scripts.begin(), scripts.end(), script) != scripts.end() ? script : nullptr;
}
} // namespace

bool GameObject::IsScriptRunning() const
{
    return ScriptCalls::IsRunning(script);
}

void GameObject::RunScript(bool skipConstructor)
{
    if (!script)
    {
        script = CreateScript();
        if (!script)
            return;
        // The object's own hold; the script list holds the other.
        script->AddReference();
    }
    const Core::String path = ScriptCalls::GetScriptPath(scriptFileName);
    sourceScript = path.empty() ? nullptr : FindScript(path.c_str());
    ScriptCalls::SetSelf(script, this);
    ranAConstructor = true;
    const ConstructorRuns::Scope run(*this);
    ScriptCalls::Start(script, sourceScript, path);
    scriptConstructed = 1;
    if (!skipConstructor)
        ScriptCalls::CallHook(script, "Constructor");
}

void GameObject::StartCopiedScript()
{
    if (!script)
        return;
    ScriptCalls::SetSelf(script, this);
    ScriptCalls::Start(script, LiveScript(sourceScript), Core::String());
}

void GameObject::TakeOverScriptOf(GameObject& other)
{
    if (script || !other.IsScriptRunning())
        return;
    script = other.script;
    other.script = nullptr;
    sourceScript = other.sourceScript;
    other.sourceScript = nullptr;
    scriptFileName = other.scriptFileName;
    scriptEnabled = other.scriptEnabled;
    scriptConstructed = other.scriptConstructed;
    scriptCloned = other.scriptCloned;
    managed.TakeOver(other.managed);
    ScriptCalls::SetSelf(script, this);
}

void GameObject::AddManagedObject(Core::Object* object, const Core::String& globalName)
{
    managed.Add(object, globalName);
}

void GameObject::OnStart()
{
    if (scriptEnabled && IsScriptRunning())
        ScriptCalls::CallHook(script, "OnStart");
}

void GameObject::OnEnd()
{
    if (scriptEnabled && IsScriptRunning())
        ScriptCalls::CallHook(script, "OnEnd");
}

void GameObject::Update(float dt)
{
    if (scriptEnabled && IsScriptRunning())
        ScriptCalls::CallHook(script, "Update", dt);
}

// Unlike the other hooks, this one runs whether the script is enabled or not.
void GameObject::CallDestroyHook()
{
    if (IsScriptRunning())
        ScriptCalls::CallHook(script, "Destroy");
}

void GameObject::CallOnCloneHook(const GameObject& source) const
{
    ScriptCalls::CallHookWithObject(script, "OnClone", const_cast<GameObject*>(&source));
}

void GameObject::CallNetworkHook(const char* name, bool enabled, bool constructed)
{
    if (enabled && constructed && IsScriptRunning())
        ScriptCalls::CallHook(script, name);
}

bool GameObject::ScriptResumesOnLoad(uint8_t enabled, const Core::String& fileName, uint8_t constructed) const
{
    // An object that ended has no script any more; it comes back ended.
    return enabled && !fileName.empty() && constructed && !detached;
}

bool GameObject::CarriesHandedOverRecords() const
{
    return ScriptResumesOnLoad(scriptEnabled, scriptFileName, scriptConstructed) && IsScriptRunning();
}

void GameObject::WriteScriptRecord(Core::File& file)
{
    // The reader decides from the bytes written here whether the script
    // starts again and the managed objects' records follow, so the records
    // follow exactly then. A script that would start again on reading but
    // does not run now (a copy whose script never started) is written as
    // not constructed: no records follow, and none are looked for.
    const bool resumes = ScriptResumesOnLoad(scriptEnabled, scriptFileName, scriptConstructed);
    const bool recordsFollow = CarriesHandedOverRecords();
    file.WriteByte(scriptEnabled);
    Core::WriteCoreString(file, scriptFileName);
    file.WriteByte(scriptCloned);
    file.WriteByte(resumes && !recordsFollow ? 0 : scriptConstructed);
    if (recordsFollow)
    {
        managed.SaveAll(file);
        ScriptCalls::CallHook(script, "Save");
    }
}

void GameObject::ReadScriptRecord(Core::File& file)
{
    const uint8_t enabled = file.ReadByte();
    Core::String fileName = scriptFileName;
    Core::ReadCoreString(file, fileName);
    const uint8_t cloned = file.ReadByte();
    const uint8_t constructed = file.ReadByte();
    if (file.HasFailed())
        return;
    scriptEnabled = enabled;
    scriptFileName = fileName;
    scriptCloned = cloned;
    scriptConstructed = constructed;
    sourceScript = nullptr;
}

void GameObject::ResumeScriptAfterLoad(Core::File& file)
{
    if (file.HasFailed() || !ScriptResumesOnLoad(scriptEnabled, scriptFileName, scriptConstructed))
        return;
    // A script that runs already (a "Constructor" read with the file made
    // the object and started its script, or copied one that runs) is not
    // started again: a read runs each "Constructor" once, and what that one
    // handed over reads the records.
    if (IsScriptRunning())
    {
        managed.ResumeAfterLoad(this, file, [this] { return script; });
        return;
    }
    // A script that cannot start (its file is not there) is not made: made
    // only to fail, it would hold the object as its "self" until the
    // scripts' collector runs. The object comes back without a script, as
    // its next save says (not constructed).
    if (!ScriptCalls::CanStart(ScriptCalls::GetScriptPath(scriptFileName)))
        return;
    managed.ResumeAfterLoad(this, file,
                            [this]
                            {
                                RunScript(false);
                                return script;
                            });
    // One that did not start all the same is let go; one whose file does
    // not compile lets go of the object at once.
    if (!IsScriptRunning())
    {
        ScriptCalls::LetGoOfSelf(script, this);
        ScriptCalls::Release(script);
    }
}
} // namespace Zemira
