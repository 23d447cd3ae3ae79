// The jukebox's and the playlists' parts of a save game.
#include <algorithm>

#include "foundation/core/Core_File.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/saves/Zemira_DeferredLoads.h"
#include "framework/sound/Zemira_Jukebox.h"
#include "sound/Sound_Engine.h"

namespace Zemira
{
namespace
{
// A file's name as stored: from its "\resources" (else "\Resources") folder
// on, so that it is found again under another installation's directory;
// without either, the name after its last separator.
Core::String StoredSoundName(const Core::String& fileName)
{
    size_t at = fileName.find("\\resources");
    if (at == Core::String::npos)
        at = fileName.find("\\Resources");
    return at == Core::String::npos ? Core::GetFileName(fileName) : Core::String(fileName.substr(at));
}

// Stored names are joined to the game's directory: they may not climb out
// of it or name a path of their own.
bool IsStoredSoundName(const Core::String& name)
{
    return name.find("..") == Core::String::npos && name.find('/') == Core::String::npos &&
           name.find('\0') == Core::String::npos;
}

Core::String SoundPath(const Core::String& stored)
{
    const Core::String directory = Game::GetDirectory();
    return !stored.empty() && stored[0] == '\\' ? directory + stored : directory + "\\" + stored;
}
} // namespace

void JukeBox::Save(Core::File& file)
{
    file.WriteUInt32(static_cast<uint32_t>(soundFiles.size()));
    for (const Core::String& fileName : soundFiles)
        Core::WriteCoreString(file, StoredSoundName(fileName));
    file.WriteUInt32(static_cast<uint32_t>(playlists.size()));
    for (const Core::Pointer<Playlist>& list : playlists)
        file.WriteObject(list.Get());
    file.WriteObject(currentPlaylist);
    file.WriteInt32(currentTrack);
    file.WriteInt32(repetitions);
    file.WriteBool(playing);
    file.WriteBool(repeat);
    file.WriteBool(shuffle);
    for (float value : {targetVolume, fadeTime, fadeInRate, fadeOutRate, elapsed})
        file.WriteFloat(value);
    file.WriteBool(IsPlaying());
}

void JukeBox::Load(Core::File& file)
{
    auto state = std::make_unique<StoredState>();
    const uint32_t fileCount = file.ReadUInt32();
    // Each name holds at least its length.
    if (file.HasFailed() || !file.CanRead(fileCount, 4))
        return;
    for (uint32_t i = 0; i < fileCount && !file.HasFailed(); ++i)
    {
        Core::String name;
        Core::ReadCoreString(file, name);
        if (!IsStoredSoundName(name))
            file.SetFailed();
        state->files.push_back(name);
    }
    const uint32_t listCount = file.ReadUInt32();
    if (file.HasFailed() || !file.CanRead(listCount))
        return;
    // The current list is kept until the load completes: until then it must
    // be one of those read, which hold it.
    stored = std::move(state);
    for (uint32_t i = 0; i < listCount && !file.HasFailed(); ++i)
    {
        Core::Pointer<Playlist> list = file.ReadObjectAs<Playlist>();
        if (!list)
            file.SetFailed();
        stored->playlists.push_back(list);
    }
    stored->current = file.ReadObjectAs<Playlist>();
    stored->currentTrack = file.ReadInt32();
    stored->repetitions = file.ReadInt32();
    stored->playing = file.ReadBool();
    stored->repeat = file.ReadBool();
    stored->shuffle = file.ReadBool();
    for (float* value : {&stored->targetVolume, &stored->fadeTime, &stored->fadeInRate, &stored->fadeOutRate,
                         &stored->elapsed})
        *value = file.ReadFloat();
    // The device's state when saved is not used.
    file.ReadBool();
    const auto& lists = stored->playlists;
    // Lists name their owner without counting it, and the jukebox its
    // current list: each must be one the other holds.
    const bool sound =
        std::all_of(lists.begin(), lists.end(),
                    [this](const Core::Pointer<Playlist>& list)
                    { return !list || !list->GetOwner() || list->GetOwner() == this; }) &&
        (!stored->current || std::find(lists.begin(), lists.end(), stored->current) != lists.end());
    if (!sound)
        file.SetFailed();
    if (file.HasFailed())
    {
        stored = nullptr;
        return;
    }
    DeferredLoads::Add(this, [this] { CompleteLoad(); });
}

void JukeBox::CompleteLoad()
{
    if (!stored)
        return;
    std::unique_ptr<StoredState> state = std::move(stored);
    std::vector<Core::String> paths;
    for (const Core::String& name : state->files)
        paths.push_back(SoundPath(name));
    Init(paths);
    // The lists read replace the fresh "Default" one rather than follow it:
    // a saved jukebox always holds its own "Default" list (Init made it), so
    // keeping the fresh one too would give every load one more list, and a
    // game saved and loaded over and over would carry an ever longer file.
    // Replaced, a loaded jukebox writes back the very record it was read
    // from, its lists in their saved order.
    if (!state->playlists.empty())
        playlists = state->playlists;
    for (const Core::Pointer<Playlist>& list : playlists)
        list->ResolveStoredTracks();
    currentPlaylist = state->current;
    currentTrack = state->currentTrack;
    repetitions = state->repetitions;
    playing = state->playing;
    repeat = state->repeat;
    shuffle = state->shuffle;
    targetVolume = state->targetVolume;
    fadeTime = state->fadeTime;
    fadeInRate = state->fadeInRate;
    fadeOutRate = state->fadeOutRate;
    elapsed = state->elapsed;
    PlayMusic(currentTrack);
}

void Playlist::Save(Core::File& file)
{
    Core::WriteCoreString(file, name);
    file.WriteObject(owner);
    file.WriteUInt32(static_cast<uint32_t>(tracks.size()));
    for (const Track& track : tracks)
    {
        Core::WriteCoreString(file, track.fileName);
        file.WriteInt32(track.repeatCount);
    }
}

void Playlist::Load(Core::File& file)
{
    Core::String newName = name;
    Core::ReadCoreString(file, newName);
    JukeBox* newOwner = file.ReadObjectAs<JukeBox>();
    const uint32_t count = file.ReadUInt32();
    // A track holds its name's length and its repeat count.
    if (file.HasFailed() || !file.CanRead(count, 8))
        return;
    std::vector<std::pair<Core::String, int32_t>> read;
    for (uint32_t i = 0; i < count && !file.HasFailed(); ++i)
    {
        Core::String fileName;
        Core::ReadCoreString(file, fileName);
        read.emplace_back(fileName, file.ReadInt32());
    }
    if (file.HasFailed())
        return;
    name = newName;
    owner = newOwner;
    // Not counted: a failed load must not leave it naming a freed jukebox.
    file.ForgetLinkIfLoadFails(this, [this] { owner = nullptr; });
    storedTracks.insert(storedTracks.end(), read.begin(), read.end());
    // An owner still loading matches them when it has found its files.
    if (!owner || !owner->IsLoadPending())
        ResolveStoredTracks();
}

void Playlist::ResolveStoredTracks()
{
    std::vector<std::pair<Core::String, int32_t>> read;
    read.swap(storedTracks);
    if (!owner)
        return;
    const std::vector<SoundData*>& sounds = owner->GetSounds();
    const std::vector<Core::String>& files = owner->GetSoundFiles();
    for (const auto& stored : read)
    {
        const Core::String& fileName = stored.first;
        auto found = std::find(files.begin(), files.end(), fileName);
        // Tracks name their files whole. Saved under another game folder (a
        // moved installation), they find them as the jukebox's own files do:
        // from their "\Resources" folder on.
        if (found == files.end())
        {
            const Core::String storedName = StoredSoundName(fileName);
            found = std::find_if(files.begin(), files.end(),
                                 [&storedName](const Core::String& file)
                                 { return StoredSoundName(file) == storedName; });
        }
        const size_t index = static_cast<size_t>(found - files.begin());
        if (found != files.end() && sounds[index])
            tracks.push_back(Track{*found, sounds[index], std::max(stored.second, 0), false});
    }
}
} // namespace Zemira
