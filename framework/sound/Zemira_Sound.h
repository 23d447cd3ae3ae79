#pragma once

#include <cstdint>

#include "foundation/core/Core_String.h"
#include "framework/objects/Zemira_GameObject.h"
#include "framework/sound/Zemira_SoundLoad.h"

class SoundData;
class SoundSource;

namespace Zemira
{
// A game object that plays one sound file through the game's sound engine.
// The sound data comes from the engine's cache (or a stream of its own); the
// source is made by the first Play and handed back to the engine by the
// update after it stops, so a finished sound never holds an OpenAL source.
//
// The engine's streaming thread only ever clears a source's started flag and
// refills its buffers; the source itself is removed here, on the main
// thread, and by the engine's unloading at a level switch. A sound that
// outlives its level (a script keeps it) forgets the source and data of
// that level's load unread, and finds its file again in the current load
// when it is used.
class Sound : public GameObject
{
public:
    // Where the source is placed each update.
    enum Positioning : uint32_t
    {
        // Relative to the listener, never moved.
        kRelative = 0,
        // At the object's x and y and the depth of the active camera's layer.
        kAtCameraDepth = 1,
        // At the object's x and y and the depth of its own layer.
        kAtOwnDepth = 2,
    };

    // Sound data of this many bytes or more is streamed unless the file is
    // loaded whole or split.
    static constexpr uint32_t kStreamThreshold = 262144;

    // The class registry's sound: no data, no source, no file name.
    Sound() = default;
    // Looks the file up in the engine's cache, or loads it (see LoadData).
    Sound(const Core::String& fileName, uint32_t positioning, float intensity, bool looping, float split,
          bool loadWhole);
    // The source is the engine's: it is not removed here.
    ~Sound() override = default;

    // A fresh object playing the same file the same way, with this one's
    // volume, pitch, name and position; nothing else of the object is copied.
    Core::Object* Clone() const override;
    void PushToLua(lua_State* state) override;
    // The file's name, how it is loaded and placed, volume, pitch, intensity,
    // looping and whether it plays follow the game object's part. A load
    // finds the file again in the game's sounds folder and plays it when it
    // played; while a save game is read, that waits until its level runs.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zemira::Sound"; }
    uint32_t GetSize() const override { return sizeof(Sound); }
    // The object's removal, then the source stops.
    void Destroy() override;
    // The object's own update; then the source takes the intensity and the
    // position, and a source that has stopped goes back to the engine.
    void UpdateInternal(float dt) override;
    // Updates carry volume, pitch, intensity, looping and whether the sound
    // plays; a copy plays and stops with the host's.
    void NetworkSyncSend(Core::File& file) override;
    void NetworkSyncReceive(Core::File& file) override;

    // Makes the source on first use; with restart, a source already there is
    // stopped first, so it starts again from the beginning. A playing source
    // is not restarted without it.
    void Play(bool restart);
    void Stop();
    void Pause();
    void Rewind();
    bool IsPlaying() const;

    // Negative volumes are ignored.
    void SetVolume(float value);
    // Pitches of 0 or less are ignored.
    void SetPitch(float value);
    void SetLooping(bool on);
    // Taken by the source at the next update.
    void SetIntensity(float value) { intensity = value; }
    // The source's values while there is one, else the stored ones.
    float GetVolume() const;
    float GetPitch() const;
    float GetIntensity() const { return intensity; }
    bool GetLooping() const { return looping != 0; }
    uint32_t GetPositioning() const { return positioning; }
    float GetSplit() const { return split; }
    bool GetLoadWhole() const { return loadWhole != 0; }
    const Core::String& GetFileName() const { return fileName; }
    // Null once the engine has unloaded them.
    SoundData* GetSoundData() const { return load.IsCurrent() ? data : nullptr; }
    SoundSource* GetSource() const { return load.IsCurrent() ? source : nullptr; }

private:
    // Stores the file and the way it is played and finds its data; starts
    // without a source at volume and pitch 1.
    void LoadData(const Core::String& path, uint32_t positioningMode, float sourceIntensity, bool loop,
                  float splitFraction, bool whole);
    // The file's data in the engine's current load: cached for the file and
    // split, else loaded, whole when split or asked to, otherwise whole or
    // streamed by size. No source.
    void FindData();
    // After the engine has unloaded what this sound held: its data again.
    void FollowCurrentLoad();
    // The source's distance and, unless relative, its place from the object.
    void PlaceSource();

    SoundLoad load;
    SoundData* data = nullptr;
    SoundSource* source = nullptr;
    Core::String fileName;
    uint8_t looping = 0;
    float split = 0.0f;
    uint32_t positioning = kRelative;
    float volume = 1.0f;
    float pitch = 1.0f;
    float intensity = 0.0f;
    uint8_t loadWhole = 0;
};
} // namespace Zemira
