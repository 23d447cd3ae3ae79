// A level's part of a save game: layers, viewports, clear colour, name,
// jukebox, flags, the script file, then the ids of the objects each sprite's
// collision results name. A loaded level stays out of the scene graph until
// the game joins it (see JoinScene).
#include <unordered_map>

#include "foundation/core/Core_File.h"
#include "framework/Zemira_Level.h"
#include "framework/Zemira_Sprite.h"

namespace Zemira
{
namespace
{
template <class T> void WriteCountedList(Core::File& file, const std::vector<Core::Pointer<T>>& list)
{
    file.WriteUInt32(static_cast<uint32_t>(list.size()));
    for (const Core::Pointer<T>& entry : list)
        file.WriteObject(entry.Get());
}

// A count, then that many references of the class, none of them null; each
// reference takes at least its presence byte.
template <class T> void ReadCountedList(Core::File& file, std::vector<Core::Pointer<T>>& list)
{
    const uint32_t count = file.ReadUInt32();
    if (file.HasFailed() || !file.CanRead(count))
        return;
    for (uint32_t i = 0; i < count && !file.HasFailed(); ++i)
    {
        Core::Pointer<T> entry = file.ReadObjectAs<T>();
        if (!entry)
            file.SetFailed();
        list.push_back(entry);
    }
}
} // namespace

void Level::Save(Core::File& file)
{
    WriteCountedList(file, layers);
    WriteCountedList(file, viewports);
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
    // Levels get scripts, and with them managed objects, only from the
    // script words.
}

void Level::Load(Core::File& file)
{
    std::vector<Core::Pointer<Layer>> newLayers;
    ReadCountedList(file, newLayers);
    std::vector<Core::Pointer<Viewport>> newViewports;
    ReadCountedList(file, newViewports);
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
    sceneJoined = layers.empty() ? false : sceneJoined;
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

    std::vector<GameObject*> objects;
    GetGameObjects(objects);
    for (GameObject* object : objects)
    {
        if (Sprite* sprite = dynamic_cast<Sprite*>(object))
            sprite->ReadCollidedSpriteIds(file, *this);
    }
}
} // namespace Zemira
