#include "foundation/core/Core_File.h"
#include "framework/sound/Zemira_Sound.h"

// A sound's update record: the game object's, then volume, pitch and
// intensity, looping, and whether it plays. Read whole before it is applied.
namespace Zemira
{
void Sound::NetworkSyncSend(Core::File& file)
{
    GameObject::NetworkSyncSend(file);
    file.WriteFloat(GetVolume());
    file.WriteFloat(GetPitch());
    file.WriteFloat(intensity);
    file.WriteByte(looping);
    file.WriteByte(IsPlaying() ? 1 : 0);
}

void Sound::NetworkSyncReceive(Core::File& file)
{
    GameObject::NetworkSyncReceive(file);
    const float newVolume = file.ReadFloat();
    const float newPitch = file.ReadFloat();
    const float newIntensity = file.ReadFloat();
    const uint8_t newLooping = file.ReadByte();
    const uint8_t senderPlays = file.ReadByte();
    if (file.HasFailed())
        return;
    SetLooping(newLooping != 0);
    SetIntensity(newIntensity);
    // Through the setters' rules: out-of-range values are passed over.
    SetVolume(newVolume);
    SetPitch(newPitch);
    if (senderPlays && !IsPlaying())
        Play(true);
    else if (!senderPlays && source)
        Stop();
}
} // namespace Zemira
