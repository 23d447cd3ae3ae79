#include "framework/objects/Zemira_ManagedObjects.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "foundation/core/Core_File.h"
#include "foundation/core/Core_Pointer.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/objects/Zemira_GameObject.h"
#include "framework/saves/Zemira_DeferredLoads.h"
#include "framework/scripting/Zemira_ScriptCalls.h"

namespace Zemira
{
ManagedObjects::ManagedObjects(ManagedObjects&& other) noexcept
    : owner(other.owner), objects(std::move(other.objects)), names(std::move(other.names))
{
    other.objects.clear();
    other.names.clear();
}

ManagedObjects& ManagedObjects::operator=(ManagedObjects&& other) noexcept
{
    if (this != &other)
    {
        ReleaseAll();
        owner = other.owner;
        objects = std::move(other.objects);
        names = std::move(other.names);
        other.objects.clear();
        other.names.clear();
    }
    return *this;
}

namespace
{
// The holders of every object a list keeps (main thread only).
std::unordered_multimap<const Core::Object*, const Core::Object*>& Holders()
{
    static auto* holders = new std::unordered_multimap<const Core::Object*, const Core::Object*>();
    return *holders;
}

void NoteHold(Core::Object* object, const Core::Object* owner, int change)
{
    if (auto* gameObject = dynamic_cast<GameObject*>(object))
        gameObject->NoteScriptHold(change);
    if (change > 0)
    {
        Holders().emplace(object, owner);
        return;
    }
    auto [first, last] = Holders().equal_range(object);
    for (auto entry = first; entry != last; ++entry)
    {
        if (entry->second == owner)
        {
            Holders().erase(entry);
            return;
        }
    }
}
} // namespace

void ManagedObjects::Add(Core::Object* object, const Core::String& name)
{
    if (object)
    {
        object->AddReference();
        NoteHold(object, owner, +1);
    }
    objects.push_back(object);
    names.push_back(name);
}

const Core::Object* ManagedObjects::HolderOf(const Core::Object* object)
{
    const auto entry = Holders().find(object);
    return entry == Holders().end() ? nullptr : entry->second;
}

size_t ManagedObjects::IndexOf(const Core::Object* object) const
{
    return static_cast<size_t>(std::find(objects.begin(), objects.end(), object) - objects.begin());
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
            NoteHold(object, owner, -1);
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

void ManagedObjects::TakeOver(ManagedObjects& other)
{
    std::vector<Core::Object*> taken;
    taken.swap(other.objects);
    std::vector<Core::String> takenNames;
    takenNames.swap(other.names);
    for (size_t i = 0; i < taken.size(); ++i)
    {
        if (taken[i])
        {
            NoteHold(taken[i], other.owner, -1);
            NoteHold(taken[i], owner, +1);
        }
        objects.push_back(taken[i]);
        names.push_back(takenNames[i]);
    }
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

bool ManagedObjects::TakeNamedObject(size_t index, Core::Object* named, LuaScript* script)
{
    Core::Object* handed = objects[index];
    if (!handed || std::strcmp(handed->GetClassName(), named->GetClassName()) != 0)
        return false;
    named->AddReference();
    NoteHold(named, owner, +1);
    objects[index] = named;
    ScriptCalls::SetGlobal(script, names[index].c_str(), named);
    // The one handed over ends: the file's links and the script's global
    // name the other. A script it runs goes on in the one named, whose
    // record reads what that script handed over: a read runs each
    // "Constructor" once.
    NoteHold(handed, owner, -1);
    if (auto* gameObject = dynamic_cast<GameObject*>(handed))
    {
        static_cast<GameObject*>(named)->TakeOverScriptOf(*gameObject);
        gameObject->Detach();
    }
    handed->Release();
    return true;
}

void ManagedObjects::LoadAll(Core::File& file, LuaScript* script)
{
    for (size_t i = 0; i < objects.size(); ++i)
    {
        Core::Object* named = objects[i] ? file.TakeStandIn(owner, static_cast<uint32_t>(i)) : nullptr;
        if (named && !TakeNamedObject(i, named, script))
        {
            file.SetFailed();
            return;
        }
    }
    // Held meanwhile: a record may run scripts that hand the holder more.
    const std::vector<Core::Pointer<Core::Object>> reading(objects.begin(), objects.end());
    std::vector<GameObject*> gameObjects;
    for (const Core::Pointer<Core::Object>& object : reading)
    {
        if (auto* gameObject = dynamic_cast<GameObject*>(object.Get()))
        {
            gameObject->LetGoOfMountLinks();
            gameObjects.push_back(gameObject);
        }
    }
    // While a save game is read, the records name parts of the file's
    // worlds, never those the "Constructor" gave the objects: those go now,
    // in the order the objects were made (the collision world hands out its
    // free places first in, first out), so its free places come back as
    // they were and the next save writes them alike.
    const Game* game = Game::GetInstance();
    if (game && game->IsReadingSaveGame())
    {
        std::sort(gameObjects.begin(), gameObjects.end(),
                  [](const GameObject* a, const GameObject* b) { return a->GetID() < b->GetID(); });
        for (GameObject* gameObject : gameObjects)
            gameObject->LetGoOfEngineParts();
    }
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
                                     const std::function<LuaScript*()>& start)
{
    LuaScript* script = start();
    if (!ScriptCalls::IsRunning(script))
        return;
    // Only the objects the "Constructor" handed over exist now.
    LoadAll(file, script);
    if (file.HasFailed())
        return;
    DeferredLoads::Add(
        holder,
        [holder] { ScriptCalls::CallHook(static_cast<LuaScript*>(holder->GetScriptEngine()), "Load"); });
}
} // namespace Zemira
