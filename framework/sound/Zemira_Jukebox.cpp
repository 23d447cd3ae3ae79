/*
 * Plays playlists through the sound engine, holding one current source and one fading source.
 * PlayMusic and Advance both create a source at gain 0 and set a ramp rate; Update, called each
 * frame, detects a track's end or the start of its cross-fade, moves along the list and then steps
 * both gains. Sources and sound data die with the engine's load, so methods that touch them first
 * call FollowCurrentLoad, which drops stale pointers and finds the data again by file name.
 */
#include "framework/sound/Zemira_Jukebox.h"

#include <algorithm>

#include "foundation/core/Core_Random.h"
#include "framework/objects/Zemira_EngineAccess.h"
#include "sound/Sound_Engine.h"

namespace Zemira
{
namespace
{
constexpr uint32_t kStreamThreshold = 262144;
}

JukeBox::JukeBox(const std::vector<Core::String>& fileNames)
{
    Init(fileNames);
}

SoundData* JukeBox::FindOrLoad(SoundEngine* engine, const Core::String& fileName)
{
    if (!engine)
        return nullptr;
    // A file already loaded whole is shared.
    SoundData* data = engine->FindSoundData(fileName.c_str(), 0.0f);
    return data ? data : engine->LoadSoundOrStream(fileName.c_str(), kStreamThreshold);
}

// soundFiles and sounds run in parallel, one entry for each name that loaded. With files a, b and
// c where b fails, both hold two entries and the list gets tracks for a and c.
void JukeBox::Init(const std::vector<Core::String>& fileNames)
{
    FollowCurrentLoad();
    SoundEngine* engine = load.Current();
    for (const Core::String& name : fileNames)
    {
        if (SoundData* data = FindOrLoad(engine, name))
        {
            soundFiles.push_back(name);
            sounds.push_back(data);
        }
    }
    // Cleared first so that CreatePlaylist makes the "Default" list the current one.
    currentPlaylist = nullptr;
    currentTrack = -1;
    repetitions = 0;
    Playlist* list = CreatePlaylist("Default");
    for (const Core::String& name : fileNames)
    {
        auto found = std::find(soundFiles.begin(), soundFiles.end(), name);
        if (found != soundFiles.end())
            list->AddTrack(Track{name, sounds[static_cast<size_t>(found - soundFiles.begin())], 0, false});
    }
    targetVolume = 1.0f;
    currentSource = nullptr;
    fadingSource = nullptr;
    fadeTime = 0.0f;
    playing = false;
    fadeInRate = 0.0f;
    repeat = false;
    shuffle = false;
    elapsed = 0.0f;
}

// Has to run before a source or a track's data is used, as the old pointers may refer to freed
// objects. Within the same load it returns at once.
void JukeBox::FollowCurrentLoad()
{
    if (load.IsCurrent())
        return;
    // Freed with the load they came from: forgotten, never looked at.
    currentSource = nullptr;
    fadingSource = nullptr;
    SoundEngine* engine = load.Take();
    for (size_t i = 0; i < soundFiles.size(); ++i)
        sounds[i] = FindOrLoad(engine, soundFiles[i]);
    for (const Core::Pointer<Playlist>& list : playlists)
    {
        // Tracks hold their own data pointers, so they are matched again by file name; a track
        // whose file is not in soundFiles ends up with null.
        for (uint32_t i = 0; i < list->GetTrackCount(); ++i)
        {
            Track* track = list->GetTrack(static_cast<int32_t>(i));
            auto found = std::find(soundFiles.begin(), soundFiles.end(), track->fileName);
            track->data =
                found != soundFiles.end() ? sounds[static_cast<size_t>(found - soundFiles.begin())] : nullptr;
        }
    }
}

const std::vector<SoundData*>& JukeBox::GetSounds()
{
    FollowCurrentLoad();
    return sounds;
}

Playlist* JukeBox::CreatePlaylist(const Core::String& name)
{
    Playlist* list = new (__FILE__, __LINE__) Playlist(name, this);
    playlists.emplace_back(list);
    if (!currentPlaylist)
        currentPlaylist = list;
    return list;
}

Playlist* JukeBox::FindPlaylist(const Core::String& name) const
{
    for (const Core::Pointer<Playlist>& list : playlists)
    {
        if (list->GetName() == name)
            return list.Get();
    }
    return nullptr;
}

bool JukeBox::SetCurrentPlaylist(const Core::String& name)
{
    Playlist* found = FindPlaylist(name);
    // Tested before anything changes, so an unknown name leaves the music playing. While held,
    // StopMusic would do nothing, so the list must not change either.
    if (!found || musicHeld)
        return false;
    StopMusic();
    // From -1, NextTrack begins the new list at track 0.
    currentTrack = -1;
    repetitions = 0;
    if (currentPlaylist)
        currentPlaylist->ClearPlayed();
    currentPlaylist = found;
    return true;
}

// Takes the pointer by reference and nulls it, so a second call for the same member does nothing.
void JukeBox::RemoveSource(SoundSource*& source)
{
    if (source)
    {
        if (SoundEngine* engine = CurrentSoundEngine())
            engine->RemoveSource(source);
    }
    source = nullptr;
}

// Draws again until it hits an unplayed track, so the AllPlayed test is what lets the loop end.
// With tracks 0 and 2 of four played, it draws until it gets 1 or 3.
int32_t JukeBox::RandomUnplayedTrack() const
{
    if (!currentPlaylist || currentPlaylist->AllPlayed())
        return -1;
    const int32_t count = static_cast<int32_t>(currentPlaylist->GetTrackCount());
    for (;;)
    {
        const int32_t index = Core::RandomNext() % count;
        if (!currentPlaylist->GetTrack(index)->played)
            return index;
    }
}

// repeatCount counts the extra plays: with 2, the track starts again at repetitions 0 and 1 and
// moves on at 2, three plays in all.
bool JukeBox::RepetitionPending()
{
    const Track* track = currentPlaylist ? currentPlaylist->GetTrack(currentTrack) : nullptr;
    return track && track->repeatCount > repetitions;
}

void JukeBox::StartFadingOut(float time)
{
    // There is room for one fading source, so an older one is cut off here, however loud it still
    // is.
    RemoveSource(fadingSource);
    fadingSource = currentSource;
    currentSource = nullptr;
    // A rate that is not negative removes the source at the next fade step.
    if (fadingSource)
        fadeOutRate = time > 0.0f ? -fadingSource->GetGain() / time : 0.0f;
}

bool JukeBox::PlayMusic(int32_t index)
{
    if (musicHeld)
        return false;
    FollowCurrentLoad();
    SoundEngine* engine = CurrentSoundEngine();
    if (!currentPlaylist || currentPlaylist->GetTrackCount() == 0 || !engine)
        return false;
    // Clearing a finished pass before the index is chosen leaves RandomUnplayedTrack something to
    // find.
    if (currentPlaylist->AllPlayed())
        currentPlaylist->ClearPlayed();
    if (index < 0 || static_cast<uint32_t>(index) >= currentPlaylist->GetTrackCount())
        index = shuffle ? RandomUnplayedTrack() : 0;
    Track* track = currentPlaylist->GetTrack(index);
    // The track counts as played only once Advance leaves it, so starting it again here makes it
    // unplayed.
    track->played = false;

    StartFadingOut(fadeTime);
    if (fadingSource && fadingSource->GetSoundData() == track->data)
        RemoveSource(fadingSource);

    currentSource = engine->CreateSource(track->data, true, false);
    if (!engine->Play(currentSource))
        return false;
    // The gain must be 0 before SetMusicVolume, which derives the rate from it: a target of 0.6
    // over 3 seconds gives 0.2 per second.
    currentSource->SetGain(0.0f);
    SetMusicVolume(targetVolume, fadeTime);
    currentTrack = index;
    elapsed = 0.0f;
    repetitions = 0;
    playing = true;
    return true;
}

// The source is not removed here but handed to the fade, which later Update calls carry out; with
// a fade time of 0 the next one removes it.
void JukeBox::StopMusic()
{
    if (musicHeld)
        return;
    FollowCurrentLoad();
    StartFadingOut(fadeTime);
    if (currentPlaylist)
        currentPlaylist->ClearPlayed();
    repetitions = 0;
    playing = false;
    elapsed = 0.0f;
    currentTrack = -1;
}

void JukeBox::Update(float dt)
{
    FollowCurrentLoad();
    SoundEngine* engine = CurrentSoundEngine();
    if (!engine)
        return;
    bool advance = false;
    if (currentSource && !engine->IsStarted(currentSource))
    {
        // The track has ended (or never started).
        if (!playing)
        {
            RemoveSource(currentSource);
            return;
        }
        if (RepetitionPending())
        {
            ++repetitions;
            // The same source plays again at full volume, with no ramp, and the return skips both
            // ramps for this frame.
            engine->Play(currentSource);
            currentSource->SetGain(targetVolume);
            elapsed = 0.0f;
            return;
        }
        repetitions = 0;
        RemoveSource(currentSource);
        elapsed = 0.0f;
        advance = true;
    }
    else if (currentSource)
    {
        // A paused track neither counts time nor moves on.
        if (engine->IsPlaying(currentSource) && playing)
        {
            elapsed += dt;
            const SoundData* data = currentSource->GetSoundData();
            // Time is counted from dt, not asked of the engine. With a duration of 180 and a fade
            // time of 3, the fade starts once elapsed reaches 177. A source without data counts as
            // length 0 and moves on at once.
            const float remaining = (data ? static_cast<float>(data->GetDuration()) : 0.0f) - elapsed;
            if (!RepetitionPending() && remaining <= fadeTime)
            {
                // The next track starts now, so that it has ramped up when
                // this one has faded to silence at its end.
                StartFadingOut(remaining);
                elapsed = 0.0f;
                repetitions = 0;
                advance = true;
            }
        }
    }
    else
    {
        elapsed = 0.0f;
    }
    if (advance && currentPlaylist)
        Advance();
    // Runs after Advance, so a track started in this frame already gets its first ramp step.
    RampCurrent(dt);
    FadeOut(dt);
}

void JukeBox::Advance()
{
    // currentTrack still names the track being left, and it must be marked before AllPlayed is
    // asked.
    if (Track* ended = currentPlaylist->GetTrack(currentTrack))
        ended->played = true;
    if (currentPlaylist->AllPlayed())
    {
        // The end of the list: playing stays on, with nothing current.
        if (!repeat)
            return;
        // The track just left becomes unplayed too, so shuffle may draw it again.
        currentPlaylist->ClearPlayed();
    }
    int32_t next = shuffle ? RandomUnplayedTrack() : currentTrack + 1;
    // Reached in list order when play began midway. Starting at track 2 of four, the list ends
    // after track 3 without repeat; with repeat it wraps to tracks 0 and 1.
    if (next >= static_cast<int32_t>(currentPlaylist->GetTrackCount()))
    {
        if (!repeat)
            return;
        next = 0;
    }
    Track* track = currentPlaylist->GetTrack(next);
    SoundEngine* engine = CurrentSoundEngine();
    if (!track || !engine)
        return;
    if (fadingSource && fadingSource->GetSoundData() == track->data)
        RemoveSource(fadingSource);
    currentSource = engine->CreateSource(track->data, true, false);
    if (engine->Play(currentSource))
    {
        currentSource->SetGain(0.0f);
        SetMusicVolume(targetVolume, fadeTime);
        elapsed = 0.0f;
        currentTrack = next;
    }
}

void JukeBox::RampCurrent(float dt)
{
    if (!currentSource)
        return;
    if (fadeInRate == 0.0f)
    {
        currentSource->SetGain(targetVolume);
        return;
    }
    float gain = currentSource->GetGain() + fadeInRate * dt;
    // The clamp depends on the direction, so the gain stops at the target: 0.9 rising at 0.5 per
    // second for 0.4 seconds would be 1.1 and becomes 1.0 for a target of 1. The rate stays set,
    // and later steps hold the target.
    gain = fadeInRate > 0.0f ? std::min(gain, targetVolume) : std::max(gain, targetVolume);
    currentSource->SetGain(gain);
}

void JukeBox::FadeOut(float dt)
{
    if (!fadingSource)
        return;
    if (currentSource && currentSource->GetSoundData() == fadingSource->GetSoundData())
    {
        RemoveSource(fadingSource);
        return;
    }
    // Covers the rate of 0 that StartFadingOut sets when there is no time left to fade, and a
    // source that was already silent.
    if (!(fadeOutRate < 0.0f))
    {
        RemoveSource(fadingSource);
        return;
    }
    const float gain = fadingSource->GetGain() + fadeOutRate * dt;
    fadingSource->SetGain(std::max(gain, 0.0f));
    if (gain <= 0.0f)
    {
        fadeOutRate = 0.0f;
        RemoveSource(fadingSource);
    }
}

void JukeBox::PauseMusic()
{
    if (musicHeld)
        return;
    FollowCurrentLoad();
    if (SoundEngine* engine = CurrentSoundEngine(); engine && currentSource)
        engine->Pause(currentSource);
}

void JukeBox::RewindMusic()
{
    if (musicHeld)
        return;
    FollowCurrentLoad();
    SoundEngine* engine = CurrentSoundEngine();
    if (!engine || !currentSource)
        return;
    engine->Rewind(currentSource);
    // Keeps the count in step with the source; otherwise the cross-fade would begin too early.
    elapsed = 0.0f;
}

bool JukeBox::IsPlaying() const
{
    SoundEngine* engine = load.Current();
    return engine && engine->IsPlaying(currentSource);
}

void JukeBox::SetMusicVolume(float volume, float time)
{
    if (musicHeld)
        return;
    FollowCurrentLoad();
    // Without a current source the target stays unchanged too, so a volume set while stopped is
    // not remembered.
    if (!currentSource)
        return;
    targetVolume = volume;
    // From gain 0.2 to 0.8 over 3 seconds the rate is 0.2 per second. A negative time flips the
    // sign, and the clamp in RampCurrent then jumps straight to the volume.
    fadeInRate = time == 0.0f ? 0.0f : (volume - currentSource->GetGain()) / time;
}

// During a ramp this is the gain reached so far, not the target.
float JukeBox::GetMusicVolume() const
{
    const SoundSource* current = GetCurrentSource();
    return current ? current->GetGain() : 0.0f;
}

void JukeBox::RestoreSettings(const Settings& settings)
{
    repeat = settings.repeat;
    shuffle = settings.shuffle;
    fadeTime = settings.fadeTime;
}

void JukeBox::NextTrack()
{
    // The bound is checked here because PlayMusic answers an index out of range with another track
    // instead of refusing it. The step follows list order even with shuffle, and repeat does not
    // make it wrap.
    if (currentPlaylist && currentTrack + 1 < static_cast<int32_t>(currentPlaylist->GetTrackCount()))
        PlayMusic(currentTrack + 1);
}

void JukeBox::PreviousTrack()
{
    if (currentPlaylist && currentTrack - 1 >= 0)
        PlayMusic(currentTrack - 1);
}
} // namespace Zemira
