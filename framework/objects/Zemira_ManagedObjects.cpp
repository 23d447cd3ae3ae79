#include "framework/objects/Zemira_ManagedObjects.h"

#include <utility>

#include "foundation/core/Core_File.h"
#include "foundation/core/Core_Pointer.h"
#include "framework/objects/Zemira_GameObject.h"
#include "framework/saves/Zemira_DeferredLoads.h"
#include "framework/scripting/Zemira_ScriptCalls.h"

namespace Zemira
{
ManagedObjects::ManagedObjects(ManagedObjects&& other) noexcept
    : objects(std::move(other.objects)), names(std::move(other.names))
{
    other.objects.clear();
    other.names.clear();
}

ManagedObjects& ManagedObjects::operator=(ManagedObjects&& other) noexcept
{
    if (this != &other)
    {
        ReleaseAll();
        objects = std::move(other.objects);
        names = std::move(other.names);
        other.objects.clear();
        other.names.clear();
    }
    return *this;
}

namespace
{
void NoteHold(Core::Object* object, int change)
{
    if (auto* gameObject = dynamic_cast<GameObject*>(object))
        gameObject->NoteScriptHold(change);
}
} // namespace

void ManagedObjects::Add(Core::Object* object, const Core::String& name)
{
    if (object)
    {
        object->AddReference();
        NoteHold(object, +1);
    }
    objects.push_back(object);
    names.push_back(name);
}

void ManagedObjects::ReleaseAll()
{
    // Emptied before anything is released: releasing may end objects whose
    // destructors reach this list's holder again.
    std::vector<Core::Object*> released;
    released.swap(objects);
    names.clear();
    for (Core::Object* object : released)
    {
        if (object)
        {
            NoteHold(object, -1);
            object->Release();
        }
    }
}

void ManagedObjects::EndAll()
{
    // Taken first, as in ReleaseAll: an object's end may reach the holder.
    ManagedObjects ending = std::move(*this);
    for (Core::Object* object : ending.objects)
    {
        if (auto* gameObject = dynamic_cast<GameObject*>(object))
            gameObject->Detach();
    }
    ending.ReleaseAll();
}

void ManagedObjects::CloneFrom(const ManagedObjects& source, LuaScript* script)
{
    for (size_t i = 0; i < source.objects.size(); ++i)
    {
        Core::Object* clone = source.objects[i] ? source.objects[i]->Clone() : nullptr;
        Add(clone, source.names[i]);
        if (clone)
            ScriptCalls::SetGlobal(script, source.names[i].c_str(), clone);
    }
}

void ManagedObjects::SaveAll(Core::File& file) const
{
    // Every object takes its place in the object table before any record
    // is written, so a link from one to another (or back to an object
    // written earlier) is written as a reference to it, never as a second
    // copy; the reader gives the same places to the objects the
    // "Constructor" hands over.
    for (Core::Object* object : objects)
        if (object)
            file.TakeTablePlace(object);
    for (Core::Object* object : objects)
        if (object)
            object->Save(file);
}

void ManagedObjects::LoadAll(Core::File& file) const
{
    // Held meanwhile: a record may run scripts that hand the holder more.
    const std::vector<Core::Pointer<Core::Object>> reading(objects.begin(), objects.end());
    for (const Core::Pointer<Core::Object>& object : reading)
    {
        if (!object)
            continue;
        file.JoinLoad(object.Get());
        file.TakeTablePlace(object.Get());
    }
    for (const Core::Pointer<Core::Object>& object : reading)
    {
        if (file.HasFailed())
            return;
        if (object)
            object->Load(file);
    }
}

void ManagedObjects::ResumeAfterLoad(Core::Object* holder, Core::File& file,
                                     const std::function<LuaScript*()>& start) const
{
    LuaScript* script = start();
    if (!ScriptCalls::IsRunning(script))
        return;
    // Only the objects the "Constructor" handed over again exist now.
    LoadAll(file);
    if (file.HasFailed())
        return;
    DeferredLoads::Add(
        holder,
        [holder] { ScriptCalls::CallHook(static_cast<LuaScript*>(holder->GetScriptEngine()), "Load"); });
}
} // namespace Zemira
