// A level's part of a save game: layers, viewports, clear colour, name,
// jukebox, flags, the script file, then the ids of the objects each sprite's
// collision results name, then the script's part. Mount links must stay
// among the objects the level keeps. A loaded level stays out of the scene
// graph until the game joins it (see JoinScene).
#include <unordered_map>

#include "foundation/core/Core_File.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/objects/Zemira_ObjectLists.h"
#include "framework/scripting/Zemira_ScriptCalls.h"

namespace Zemira
{
namespace
{
// An object of the ending load in no layer and in no holder's list, which
// something besides the load holds (a script's value): whatever lets go of
// it last ends its links with it.
bool IsARiderAScriptKeeps(const Core::File& file, const GameObject* object)
{
    return !object->GetLayer() && !object->IsHeldByAScript() && !object->HasLeftTheWorld() &&
           file.IsOfTheEndingLoad(object) && file.IsHeldBeyondTheLoad(object);
}
} // namespace

void Level::Save(Core::File& file)
{
    WriteObjectList(file, layers);
    WriteObjectList(file, viewports);
    Math::WriteVector4D(file, clearColor);
    Core::WriteCoreString(file, name);
    file.WriteObject(jukebox.Get());
    file.WriteByte(unloaded);
    file.WriteByte(clearBackBuffer);
    Core::WriteCoreString(file, scriptEngine ? scriptFile : Core::String());

    std::vector<GameObject*> objects;
    GetGameObjects(objects);
    Sprite::LiveObjectIds live;
    for (GameObject* object : objects)
        live.emplace(object, object->GetID());
    for (GameObject* object : objects)
    {
        if (const Sprite* sprite = dynamic_cast<const Sprite*>(object))
            sprite->WriteCollidedSpriteIds(file, live);
    }
    // The script's part: its managed objects' own records, then its "Save".
    if (CarriesHandedOverRecords())
    {
        managed.SaveAll(file);
        ScriptCalls::CallHook(scriptEngine, "Save");
    }
}

bool Level::CarriesHandedOverRecords() const
{
    return ScriptCalls::IsRunning(scriptEngine);
}

void Level::Load(Core::File& file)
{
    // A load that fails ends the level at once, in the engines it was read
    // into: its script holds it, and so may a script's global.
    file.EndIfLoadFails(this,
                        [this]
                        {
                            unloaded = 0;
                            Unload();
                        });
    // A level the reader made has joined no scene graph: neither its end
    // after a failed read nor a layer a script adds to it as it is read
    // touches the one of the level that runs.
    if (layers.empty())
        sceneJoined = false;
    std::vector<Core::Pointer<Layer>> newLayers;
    ReadObjectList(file, newLayers);
    std::vector<Core::Pointer<Viewport>> newViewports;
    ReadObjectList(file, newViewports);
    Math::Vector4D newClearColor;
    Math::ReadVector4D(file, newClearColor);
    Core::String newName = name;
    Core::ReadCoreString(file, newName);
    Core::Pointer<JukeBox> newJukebox = file.ReadObjectAs<JukeBox>();
    const uint8_t newUnloaded = file.ReadByte();
    const uint8_t newClearBackBuffer = file.ReadByte();
    Core::String newScriptFile = scriptFile;
    Core::ReadCoreString(file, newScriptFile);
    if (file.HasFailed())
        return;

    // The layers join the scene graph only when the game swaps this level in.
    for (const Core::Pointer<Layer>& layer : newLayers)
    {
        layer->SetIndex(static_cast<uint32_t>(layers.size()));
        layers.push_back(layer);
    }
    for (const Core::Pointer<Viewport>& viewport : newViewports)
        AddViewport(viewport.Get());
    clearColor = newClearColor;
    name = newName;
    jukebox = newJukebox;
    unloaded = newUnloaded;
    clearBackBuffer = newClearBackBuffer;
    scriptFile = newScriptFile;
    // The file's viewports and jukebox, whatever the level's "Constructor"
    // sets meanwhile as the file is read (those it hands over are the ones
    // the file names).
    file.CompleteWhenLoadEnds(this,
                              [this, readViewports = viewports, readJukebox = jukebox]
                              {
                                  viewports = readViewports;
                                  jukebox = readJukebox;
                              });

    // Mount links stay among the objects the level keeps (those waiting to
    // join a layer and those scripts handed over included), or objects of
    // the file in no layer or holder's list that something besides the load
    // holds (a rider a script keeps, as it did when the level ran): an
    // object only a link names would be let go of with the load. Checked once the whole file is read, when
    // the objects the level's script hands over (which its objects' records may name already) have read their
    // records and their links are complete.
    file.CheckWhenLoadEnds(this,
                           [this, &file]
                           {
                               std::vector<GameObject*> kept;
                               GetEveryGameObject(kept);
                               return AreMountLinksWhole(kept, [&file](const GameObject* other)
                                                         { return IsARiderAScriptKeeps(file, other); });
                           });
    std::vector<GameObject*> objects;
    GetGameObjects(objects);
    for (GameObject* object : objects)
    {
        if (Sprite* sprite = dynamic_cast<Sprite*>(object))
            sprite->ReadCollidedSpriteIds(file, *this);
    }
    // The script runs again; only the objects its "Constructor" handed over
    // again read their records back, then its "Load" runs (see
    // ManagedObjects::ResumeAfterLoad).
    if (file.HasFailed() || scriptFile.empty())
        return;
    // A level whose script is not there cannot start it (the script bridge
    // would end the program): the file is refused, and the game goes on.
    if (!ScriptCalls::CanStart(ScriptCalls::GetScriptPath(scriptFile)))
    {
        file.SetFailed();
        return;
    }
    managed.ResumeAfterLoad(this, file,
                            [this]
                            {
                                RunScript();
                                return scriptEngine;
                            });
}
} // namespace Zemira
