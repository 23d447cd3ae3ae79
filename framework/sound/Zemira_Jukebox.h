#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "framework/sound/Zemira_Playlist.h"
#include "framework/sound/Zemira_SoundLoad.h"

class SoundData;
class SoundEngine;
class SoundSource;

namespace Zemira
{
// A level's background music: music files loaded once, grouped into named
// playlists and played one track at a time, with per-track repetitions, an
// optional repeat of the whole list, an optional shuffle, cross-fades of
// fade time seconds and a ramp to the target volume.
//
// Two sources at most, both the sound engine's (made with CreateSource, ended
// with RemoveSource): the current track, and the previous one while it fades
// out. A fading source of the same sound data as the new current one is
// removed at once instead of fading against itself.
//
// Sources and sound data go when the engine unloads (at every level
// switch), while a jukebox may outlive its level in a script. One that has
// forgets the sources and data of its level's load unread (it is stopped,
// as its level left it) and finds its files again in the current load when
// it is used.
class JukeBox : public Core::Object
{
public:
    // The class registry's jukebox: no files, no playlists.
    JukeBox() = default;
    explicit JukeBox(const std::vector<Core::String>& fileNames);
    // The playlists go; the sources stay with the sound engine, which removes
    // them all at the next level switch.
    ~JukeBox() override = default;

    void PushToLua(lua_State* state) override { PushToScriptAs(state, "JukeBox"); }
    // The files (from their "\Resources" folder on), the playlists, the
    // current one and the play state. A load runs Init over the files found
    // again under the game's directory, keeps the playlists read (the
    // "Default" one Init makes only when none was stored) and starts the
    // music: a loaded jukebox always plays. While a save game is read that
    // waits until its level runs.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    // Read, and waiting to run the rest of its load.
    bool IsLoadPending() const { return stored != nullptr; }

    const char* GetClassName() const override { return "Zemira::JukeBox"; }
    uint32_t GetSize() const override { return sizeof(JukeBox); }

    // Loads the files (a file that fails gets no track) and makes the
    // "Default" playlist of one track per name, in order; stopped, volume 1,
    // no fade, no repeat, no shuffle.
    void Init(const std::vector<Core::String>& fileNames);
    // Appended; it becomes the current playlist when there is none.
    Playlist* CreatePlaylist(const Core::String& name);
    // The first of that name, or null.
    Playlist* FindPlaylist(const Core::String& name) const;
    // Stops the music and starts the named list from scratch; false when
    // there is no such list.
    bool SetCurrentPlaylist(const Core::String& name);
    Playlist* GetCurrentPlaylist() const { return currentPlaylist; }
    const std::vector<Core::Pointer<Playlist>>& GetPlaylists() const { return playlists; }
    // The files that loaded when the jukebox was made, and the data of each
    // in the engine's current load (null for one that no longer loads).
    const std::vector<Core::String>& GetSoundFiles() const { return soundFiles; }
    const std::vector<SoundData*>& GetSounds();

    // Starts track index (out of range: a random unplayed one with shuffle,
    // else track 0), ramping up from silence over the fade time while the
    // previous track fades out. False without tracks or when the engine
    // cannot play it.
    bool PlayMusic(int32_t index);
    // The current track fades out; the list starts again from scratch.
    void StopMusic();
    // Once per frame: repetitions, the cross-fade into the next track, the
    // move along the list, then the two ramps.
    void Update(float dt);
    // There is no resume: PlayMusic starts a track afresh.
    void PauseMusic();
    void RewindMusic();
    bool IsPlaying() const;

    // Nothing without a current track. The current track's gain moves to
    // volume over time seconds (at once for 0).
    void SetMusicVolume(float volume, float time);
    // The current track's gain, 0 without one.
    float GetMusicVolume() const;
    void SetRepeat(bool on) { repeat = on; }
    bool GetRepeat() const { return repeat; }
    void SetShuffle(bool on) { shuffle = on; }
    bool GetShuffle() const { return shuffle; }
    // Negative times give 0.
    void SetFadeTime(float seconds) { fadeTime = seconds < 0.0f ? 0.0f : seconds; }
    float GetFadeTime() const { return fadeTime; }
    // Within the list only: no wrap.
    void NextTrack();
    void PreviousTrack();
    int32_t GetCurrentTrack() const { return currentTrack; }

    // While held, the words that change the music (PlayMusic, StopMusic,
    // PauseMusic, RewindMusic, NextTrack, PreviousTrack, SetMusicVolume,
    // SetCurrentPlaylist) do nothing: the running level's music plays on as
    // it did while a save game is read (what the read's scripts do to the
    // running game is taken back).
    void HoldMusic(bool on) { musicHeld = on; }
    // What the other words change: repeat, shuffle and fade time, to put
    // back as they were.
    struct Settings
    {
        bool repeat = false;
        bool shuffle = false;
        float fadeTime = 0.0f;
    };
    Settings GetSettings() const { return {repeat, shuffle, fadeTime}; }
    void RestoreSettings(const Settings& settings);

    // Music is running (set by PlayMusic, cleared by StopMusic).
    bool IsMusicOn() const { return playing; }
    int32_t GetRepetitionsPlayed() const { return repetitions; }
    float GetTargetVolume() const { return targetVolume; }
    float GetElapsed() const { return elapsed; }
    // Null once the engine has unloaded them.
    SoundSource* GetCurrentSource() const { return load.IsCurrent() ? currentSource : nullptr; }
    SoundSource* GetFadingSource() const { return load.IsCurrent() ? fadingSource : nullptr; }

private:
    // After the engine has unloaded what this jukebox held: no sources, and
    // the data of its files (and of their tracks) from the current load.
    void FollowCurrentLoad();
    // The file's data in the current load, cached or loaded (null when it
    // fails).
    static SoundData* FindOrLoad(SoundEngine* engine, const Core::String& fileName);
    // The current track still has repetitions to play.
    bool RepetitionPending();
    // A track not played in this pass, drawn raw from the engine generator;
    // -1 when there is none.
    int32_t RandomUnplayedTrack() const;
    // The current source starts fading out at a rate that silences it in
    // time seconds (0 or less: it goes at the next fade step).
    void StartFadingOut(float time);
    // Moves on from the current track (just ended or fading out).
    void Advance();
    void RampCurrent(float dt);
    void FadeOut(float dt);
    static void RemoveSource(SoundSource*& source);
    // The rest of a load: the files, playlists and state read.
    struct StoredState
    {
        std::vector<Core::String> files;
        std::vector<Core::Pointer<Playlist>> playlists;
        Playlist* current = nullptr;
        int32_t currentTrack = -1;
        int32_t repetitions = 0;
        bool playing = false;
        bool repeat = false;
        bool shuffle = false;
        float targetVolume = 1.0f;
        float fadeTime = 0.0f;
        float fadeInRate = 0.0f;
        float fadeOutRate = 0.0f;
        float elapsed = 0.0f;
    };
    void CompleteLoad();
    std::unique_ptr<StoredState> stored;

    SoundLoad load;
    std::vector<Core::String> soundFiles;
    std::vector<SoundData*> sounds;
    std::vector<Core::Pointer<Playlist>> playlists;
    Playlist* currentPlaylist = nullptr;
    int32_t currentTrack = -1;
    int32_t repetitions = 0;
    SoundSource* currentSource = nullptr;
    SoundSource* fadingSource = nullptr;
    bool playing = false;
    bool repeat = false;
    bool shuffle = false;
    float targetVolume = 1.0f;
    float fadeTime = 0.0f;
    float fadeInRate = 0.0f;
    float fadeOutRate = 0.0f;
    float elapsed = 0.0f;
    bool musicHeld = false;
};
} // namespace Zemira
