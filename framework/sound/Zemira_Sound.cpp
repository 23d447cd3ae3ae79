/*
 * Plays one file through the running game's sound engine, holding data and a source that belong to
 * the engine. Loading or cloning finds the data, Play makes, sets up and starts the source, and
 * the update places it again and hands it back once it has stopped. Volume, pitch and looping are
 * also stored here, so they outlast the source and reach the next one. Before a source is touched,
 * its load is checked, so pointers from an unloaded level are dropped unread.
 */
#include "framework/sound/Zemira_Sound.h"

#include "framework/drawn/Zemira_Camera.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/objects/Zemira_EngineAccess.h"
#include "sound/Sound_Engine.h"

namespace Zemira
{
namespace
{
// The depth of a layer, 0 outside every layer.
float DepthOf(const GameObject* object)
{
    // A null object counts as outside every layer.
    const Layer* layer = object ? object->GetLayer() : nullptr;
    return layer ? layer->GetZOrder() : 0.0f;
}
} // namespace

Sound::Sound(const Core::String& path, uint32_t positioningMode, float sourceIntensity, bool loop,
             float splitFraction, bool whole)
{
    LoadData(path, positioningMode, sourceIntensity, loop, splitFraction, whole);
}

void Sound::LoadData(const Core::String& path, uint32_t positioningMode, float sourceIntensity, bool loop,
                     float splitFraction, bool whole)
{
    fileName = path;
    split = splitFraction;
    loadWhole = whole ? 1 : 0;
    // Needs the path, split and whole flag stored above, and may replace the file name with the
    // one the data reports.
    FindData();
    positioning = positioningMode;
    intensity = sourceIntensity;
    looping = loop ? 1 : 0;
    volume = 1.0f;
    pitch = 1.0f;
}

void Sound::FindData()
{
    // Forgotten without a call on either: they may belong to a load the engine has already freed.
    data = nullptr;
    source = nullptr;
    if (SoundEngine* engine = load.Take())
    {
        data = engine->FindSoundData(fileName.c_str(), split);
        // Cached data is taken even when whole loading is asked for. Failing that, a split of 0.5
        // loads whole, while a split of 0 without the flag leaves the choice to the threshold.
        if (!data)
            data = split != 0.0f || loadWhole ? engine->LoadSound(fileName.c_str(), split)
                                              : engine->LoadSoundOrStream(fileName.c_str(), kStreamThreshold);
    }
    if (data)
        fileName = data->GetFileName();
}

void Sound::FollowCurrentLoad()
{
    // Without an engine no load is current, so both pointers are simply cleared.
    if (!load.IsCurrent())
        FindData();
}

Core::Object* Sound::Clone() const
{
    Sound* copy = new (__FILE__, __LINE__) Sound();
    // The copy finds its own data and gets no source, so it is silent until played, even if this
    // one is playing.
    copy->LoadData(fileName, positioning, intensity, looping != 0, split, loadWhole != 0);
    // Must follow LoadData, which resets volume and pitch to 1.
    copy->SetVolume(volume);
    copy->SetPitch(pitch);
    copy->SetName(GetName());
    copy->SetPosition(GetPosition());
    // This object's own script hears of the copy (with this object, not the copy).
    if (IsScriptEnabled() && GetScript())
        CallOnCloneHook(*this);
    return copy;
}

void Sound::PushToLua(lua_State* state)
{
    PushToScriptAs(state, "Sound");
}

void Sound::Destroy()
{
    GameObject::Destroy();
    Stop();
}

void Sound::UpdateInternal(float dt)
{
    GameObject::UpdateInternal(dt);
    FollowCurrentLoad();
    SoundEngine* engine = CurrentSoundEngine();
    if (!source || !engine)
        return;
    PlaceSource();
    if (!engine->IsStarted(source))
    {
        // The pointer goes with the source, so the next Play makes a new one.
        engine->RemoveSource(source);
        source = nullptr;
    }
}

// Callers make sure there is a source. A relative one takes only the distance.
void Sound::PlaceSource()
{
    source->SetReferenceDistance(intensity);
    if (positioning == kAtCameraDepth)
        source->SetPosition(GetPositionX(), GetPositionY(), DepthOf(Camera::GetActiveListener()));
    else if (positioning == kAtOwnDepth)
        source->SetPosition(GetPositionX(), GetPositionY(), DepthOf(this));
}

void Sound::Play(bool restart)
{
    FollowCurrentLoad();
    SoundEngine* engine = CurrentSoundEngine();
    if (!engine)
        return;
    if (!source)
        source = engine->CreateSource(data, positioning == kRelative, looping != 0);
    else if (restart)
        engine->Stop(source);
    if (!source)
        return;
    // A source made just now knows nothing of values set while there was none, so the stored ones
    // are handed over before it starts.
    if (volume >= 0.0f)
        source->SetGain(volume);
    if (pitch > 0.0f)
        source->SetPitch(pitch);
    source->SetLooping(looping != 0);
    // Placed before it starts: the mixer runs on, and a new source would
    // otherwise be heard from the origin until the next update moves it.
    PlaceSource();
    engine->Play(source);
}

void Sound::Stop()
{
    FollowCurrentLoad();
    if (SoundEngine* engine = CurrentSoundEngine(); engine && source)
        engine->Stop(source);
}

void Sound::Pause()
{
    FollowCurrentLoad();
    if (SoundEngine* engine = CurrentSoundEngine(); engine && source)
        engine->Pause(source);
}

void Sound::Rewind()
{
    FollowCurrentLoad();
    if (SoundEngine* engine = CurrentSoundEngine(); engine && source)
        engine->Rewind(source);
}

bool Sound::IsPlaying() const
{
    // Being const, this cannot look the data up again: a source from an earlier load counts as not
    // playing.
    SoundEngine* engine = load.Current();
    return engine && engine->IsPlaying(source);
}

void Sound::SetVolume(float value)
{
    if (value < 0.0f)
        return;
    FollowCurrentLoad();
    // Kept even without a source, for the next Play to apply.
    volume = value;
    if (source)
        source->SetGain(value);
}

void Sound::SetPitch(float value)
{
    if (value <= 0.0f)
        return;
    FollowCurrentLoad();
    pitch = value;
    if (source)
        source->SetPitch(value);
}

void Sound::SetLooping(bool on)
{
    FollowCurrentLoad();
    looping = on ? 1 : 0;
    if (source)
        source->SetLooping(on);
}

float Sound::GetVolume() const
{
    const SoundSource* live = GetSource();
    return live ? live->GetGain() : volume;
}

float Sound::GetPitch() const
{
    const SoundSource* live = GetSource();
    return live ? live->GetPitch() : pitch;
}
} // namespace Zemira
