// A sound's part of a save game.
#include "foundation/core/Core_File.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/saves/Zemira_DeferredLoads.h"
#include "framework/sound/Zemira_Sound.h"
#include "gui/Gui_ResourcePaths.h"

namespace Zemira
{
void Sound::Save(Core::File& file)
{
    GameObject::Save(file);
    // Only the bare name is stored. Load puts the current game directory before it, so the record
    // holds no path of this installation.
    Core::WriteCoreString(file, Core::GetFileName(fileName));
    file.WriteUInt32(positioning);
    file.WriteFloat(split);
    file.WriteByte(loadWhole);
    file.WriteFloat(GetVolume());
    file.WriteFloat(GetPitch());
    file.WriteFloat(intensity);
    file.WriteByte(looping);
    file.WriteBool(IsPlaying());
}

// Reads the fields in the order Save writes them, into locals, so a record that fails leaves the
// sound's own settings as they were.
void Sound::Load(Core::File& file)
{
    GameObject::Load(file);
    Core::String name;
    Core::ReadCoreString(file, name);
    const uint32_t storedPositioning = file.ReadUInt32();
    const float storedSplit = file.ReadFloat();
    const bool whole = file.ReadBool();
    const float storedVolume = file.ReadFloat();
    const float storedPitch = file.ReadFloat();
    const float storedIntensity = file.ReadFloat();
    const bool loop = file.ReadBool();
    const bool wasPlaying = file.ReadBool();
    // The name is joined into a path: it must stay inside the sounds folder.
    if (!name.empty() && !GUI::IsPlainResourceName(name))
        file.SetFailed();
    if (file.HasFailed())
        return;
    // A stored "step.wav" becomes "\Resources\Sounds\step.wav" under the game's directory.
    const Core::String path = Game::GetDirectory() + "\\Resources\\Sounds\\" + name;
    // The locals are captured by copy because the function may run after this method has returned.
    DeferredLoads::Add(this,
                       [=, this]
                       {
                           // LoadData sets volume and pitch back to 1, so the stored ones come
                           // after it, and Play comes last to start with them.
                           LoadData(path, storedPositioning, storedIntensity, loop, storedSplit, whole);
                           SetVolume(storedVolume);
                           SetPitch(storedPitch);
                           if (wasPlaying)
                               Play(false);
                       });
}
} // namespace Zemira
