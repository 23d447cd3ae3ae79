/*
 * Owns the OpenAL device and context, the list of sources, the loaded sound data and a thread that
 * refills streamed sources. Initialize brings up the locks, the thread, the device and the context
 * in that order, and takes them down again if a step fails. The thread walks the source list in
 * each pass, so the list is changed under engineLock while the thread runs; the destructor ends
 * the thread first and then needs no lock. Setters store a value only after OpenAL has accepted
 * it.
 */
#include "sound/Sound_Engine.h"

#include <atomic>
#include <cstring>

#include "sound/Sound_ALError.h"
#include "sound/Sound_VorbisEntryPoints.h"

namespace
{
// Indexed by the number given to SetDistanceModel, 0 to 6, so the order matters to callers: 2
// selects AL_INVERSE_DISTANCE_CLAMPED.
constexpr ALenum kDistanceModels[7] = {
    AL_NONE,
    AL_INVERSE_DISTANCE,
    AL_INVERSE_DISTANCE_CLAMPED,
    AL_LINEAR_DISTANCE,
    AL_LINEAR_DISTANCE_CLAMPED,
    AL_EXPONENT_DISTANCE,
    AL_EXPONENT_DISTANCE_CLAMPED,
};

Core::String ALText(ALenum name)
{
    const ALchar* text = alGetString(name);
    return Core::String(text ? text : "");
}

// The counter is shared by all engines in the process and first gives 1, so two engines, or one
// engine before and after UnloadAll, have different numbers.
uint64_t NextLoadNumber()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}
} // namespace

SoundEngine::SoundEngine() : loadNumber(NextLoadNumber())
{
    // The device list is a run of zero-ended names, ended by an empty name.
    const ALCchar* names = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
    const ALCchar* defaultName = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    while (names && *names)
    {
        // The list size before the name is added is the index the name will get.
        if (defaultName && std::strcmp(names, defaultName) == 0)
            defaultDevice = static_cast<int32_t>(deviceNames.size());
        deviceNames.emplace_back(names);
        names += std::strlen(names) + 1;
    }
    LoadVorbisEntryPoints();
}

SoundEngine::~SoundEngine()
{
    // Sources and buffers go while the context still exists.
    StopStreamThread();
    RemoveAllSources();
    FreeSoundData();
    UnloadVorbisEntryPoints();
    Shutdown();
    DestroyLockObjects();
}

bool SoundEngine::Initialize(int deviceIndex, int intervalMs)
{
    if (initialized)
        return false;
    streamInterval = intervalMs;

    engineLock = threads.CreateMutex(0);
    stopMutex = threads.CreateMutex(0);
    exitCondition = threads.CreateCondition();
    bool ok = engineLock && stopMutex && exitCondition;
    if (ok)
    {
        // Must come before the thread starts: set later, it could overwrite the thread's own true
        // and leave StopStreamThread waiting.
        threadExited = false;
        streamThread = threads.CreateThread(&SoundEngine::StreamThread, nullptr, this,
                                            PAL::ThreadPriority::Normal(), false);
        ok = streamThread != nullptr;
    }

    if (ok)
    {
        const bool chosen = deviceIndex >= 0 && static_cast<size_t>(deviceIndex) < deviceNames.size();
        // A number outside the list selects the default device. If that index does not fit the
        // list either, name is null and OpenAL opens its own default.
        const int32_t index = chosen ? deviceIndex : defaultDevice;
        const char* name =
            static_cast<size_t>(index) < deviceNames.size() ? deviceNames[index].c_str() : nullptr;
        device = alcOpenDevice(name);
        ok = device != nullptr;
    }
    if (ok)
    {
        context = alcCreateContext(device, nullptr);
        ok = context != nullptr && alcMakeContextCurrent(context) == ALC_TRUE;
    }
    // The stream thread is already running, so even this first source is added under the lock.
    if (ok && PAL::ThreadManager::LockMutex(engineLock))
    {
        sources.emplace_back();
        reservedSource = &sources.back();
        ok = reservedSource->Create(true, false);
        if (!ok)
        {
            sources.pop_back();
            reservedSource = nullptr;
        }
        PAL::ThreadManager::UnlockMutex(engineLock);
    }
    else
    {
        ok = false;
    }
    if (ok)
    {
        ALfloat speed = 0.0f;
        ClearALError();
        alGetFloatv(AL_SPEED_OF_SOUND, &speed);
        ok = ALSucceeded();
        if (ok)
            speedOfSound = speed;
        // A new context starts with OpenAL's own model, so the stored one is applied to it.
        ok = ok && SetDistanceModel(distanceModel);
    }

    if (!ok)
    {
        // Undo in reverse order; the engine is as constructed again.
        if (reservedSource && PAL::ThreadManager::LockMutex(engineLock))
        {
            for (auto it = sources.begin(); it != sources.end(); ++it)
            {
                if (&*it == reservedSource)
                {
                    RemoveSourceLocked(it);
                    break;
                }
            }
            PAL::ThreadManager::UnlockMutex(engineLock);
        }
        reservedSource = nullptr;
        speedOfSound = 0.0f;
        CloseDevice();
        StopStreamThread();
        DestroyLockObjects();
        return false;
    }

    vendor = ALText(AL_VENDOR);
    version = ALText(AL_VERSION);
    renderer = ALText(AL_RENDERER);
    initialized = true;
    return true;
}

// Asks the thread to end, waits for its exit flag and then joins it. Must not be called with
// engineLock held, since the thread may need that lock to finish its pass.
void SoundEngine::StopStreamThread()
{
    if (!streamThread)
        return;
    // The thread signals once, after its loop, under stopMutex: waiting on
    // that flag cannot miss the signal or wake early.
    if (PAL::ThreadManager::LockMutex(stopMutex))
    {
        threads.StopThread(streamThread, false);
        while (!threadExited)
        {
            if (!PAL::ThreadManager::WaitCondition(exitCondition, stopMutex))
                break;
        }
        PAL::ThreadManager::UnlockMutex(stopMutex);
    }
    else
    {
        threads.StopThread(streamThread, false);
    }
    threads.JoinThread(streamThread);
    streamThread = nullptr;
}

void SoundEngine::DestroyLockObjects()
{
    if (engineLock)
        threads.DestroyMutex(engineLock);
    if (stopMutex)
        threads.DestroyMutex(stopMutex);
    if (exitCondition)
        threads.DestroyCondition(exitCondition);
    engineLock = nullptr;
    stopMutex = nullptr;
    exitCondition = nullptr;
}

// The context is released as current before it is destroyed, and the device is closed only after
// its context is gone. Either pointer may be null after a start that failed early.
void SoundEngine::CloseDevice()
{
    alcMakeContextCurrent(nullptr);
    if (context)
        alcDestroyContext(context);
    if (device)
        alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
}

// The thread goes first because its passes use both the lock and the context. Without a finished
// Initialize this does nothing.
void SoundEngine::Shutdown()
{
    if (!initialized)
        return;
    StopStreamThread();
    DestroyLockObjects();
    vendor.clear();
    version.clear();
    renderer.clear();
    speedOfSound = 0.0f;
    CloseDevice();
    initialized = false;
}

// The lock is given up during the sleep, so that other threads can get at the sources between
// passes. A negative interval counts as 0.
void SoundEngine::StreamThread(PAL::Thread* thread)
{
    SoundEngine* engine = static_cast<SoundEngine*>(thread->GetArgument());
    while (thread->KeepRunning())
    {
        if (PAL::ThreadManager::LockMutex(engine->engineLock))
        {
            engine->RunStreamingPass();
            PAL::ThreadManager::UnlockMutex(engine->engineLock);
        }
        PAL::SleepThread(static_cast<uint32_t>(engine->streamInterval > 0 ? engine->streamInterval : 0),
                         thread);
    }
    PAL::ThreadManager::LockMutex(engine->stopMutex);
    engine->threadExited = true;
    PAL::ThreadManager::SignalCondition(engine->exitCondition, false);
    PAL::ThreadManager::UnlockMutex(engine->stopMutex);
}

// The caller holds engineLock, which keeps the list from changing during the walk.
void SoundEngine::RunStreamingPass()
{
    for (SoundSource& source : sources)
        source.UpdateStream();
}

bool SoundEngine::SetListenerPosition(float x, float y, float z)
{
    ClearALError();
    alListener3f(AL_POSITION, x, y, z);
    if (!ALSucceeded())
        return false;
    listenerPosition[0] = x;
    listenerPosition[1] = y;
    listenerPosition[2] = z;
    return true;
}

bool SoundEngine::SetListenerGain(float gain)
{
    ClearALError();
    alListenerf(AL_GAIN, gain);
    if (!ALSucceeded())
        return false;
    listenerGain = gain;
    return true;
}

bool SoundEngine::SetDistanceModel(int model)
{
    if (model < 0 || model > 6)
        return false;
    ClearALError();
    alDistanceModel(kDistanceModels[model]);
    if (!ALSucceeded())
        return false;
    distanceModel = model;
    return true;
}

// True only when this call started the source. One that is already playing gives false and is left
// alone, because alSourcePlay would start it again from the beginning. If the state cannot be
// read, playing is still tried.
bool SoundEngine::Play(SoundSource* source)
{
    if (!source || !PAL::ThreadManager::LockMutex(engineLock))
        return false;
    bool result = false;
    ALint state = 0;
    ClearALError();
    alGetSourcei(source->GetALSource(), AL_SOURCE_STATE, &state);
    const bool readOk = ALSucceeded();
    if (!(readOk && state == AL_PLAYING))
    {
        ClearALError();
        alSourcePlay(source->GetALSource());
        if (ALSucceeded())
        {
            source->SetPlayingFlag(true);
            result = true;
        }
    }
    PAL::ThreadManager::UnlockMutex(engineLock);
    return result;
}

// Leaves the playing flag as it was, so after a pause IsStarted can still say true while IsPlaying
// says false.
bool SoundEngine::Pause(SoundSource* source)
{
    if (!source)
        return false;
    ClearALError();
    alSourcePause(source->GetALSource());
    return ALSucceeded();
}

// A streamed source must also have its queue rewound, and the result is then that of the rewind:
// false can mean stopped but not rewound.
bool SoundEngine::Stop(SoundSource* source)
{
    if (!source || !PAL::ThreadManager::LockMutex(engineLock))
        return false;
    bool result = false;
    ClearALError();
    alSourceStop(source->GetALSource());
    if (ALSucceeded())
    {
        source->SetPlayingFlag(false);
        result = source->GetMode() == SoundSourceMode::Streamed ? source->RewindQueue() : true;
    }
    PAL::ThreadManager::UnlockMutex(engineLock);
    return result;
}

bool SoundEngine::Rewind(SoundSource* source)
{
    if (!source || !PAL::ThreadManager::LockMutex(engineLock))
        return false;
    const bool result = source->RewindQueue();
    PAL::ThreadManager::UnlockMutex(engineLock);
    return result;
}

bool SoundEngine::IsPlaying(SoundSource* source)
{
    if (!source)
        return false;
    ALint state = 0;
    ClearALError();
    alGetSourcei(source->GetALSource(), AL_SOURCE_STATE, &state);
    return ALSucceeded() && state == AL_PLAYING;
}

// Reads the flag that Play sets and Stop clears, without asking OpenAL as IsPlaying does.
bool SoundEngine::IsStarted(SoundSource* source)
{
    return source && source->IsPlayingFlag();
}

// A std::list never moves its elements, so the returned pointer stays valid until the source is
// removed. The engine keeps ownership. If a step fails, the half-made source is taken out again
// and the result is null.
SoundSource* SoundEngine::CreateSource(SoundData* data, bool relative, bool looping)
{
    if (!data || !PAL::ThreadManager::LockMutex(engineLock))
        return nullptr;
    sources.emplace_back();
    auto where = std::prev(sources.end());
    SoundSource* source = &*where;
    if (!source->Create(relative, looping) || !source->SetSoundData(data))
    {
        RemoveSourceLocked(where);
        source = nullptr;
    }
    PAL::ThreadManager::UnlockMutex(engineLock);
    return source;
}

// The caller holds engineLock, or the stream thread has ended. reservedSource is cleared when its
// element goes, so it is not left dangling, and the iterator is invalid afterwards.
void SoundEngine::RemoveSourceLocked(std::list<SoundSource>::iterator where)
{
    SoundSource& source = *where;
    if (&source == reservedSource)
        reservedSource = nullptr;
    source.Release();
    sources.erase(where);
}

// Looks for the address without reading through source, so null or a pointer that is not in the
// list gives false.
bool SoundEngine::RemoveSource(SoundSource* source)
{
    if (!PAL::ThreadManager::LockMutex(engineLock))
        return false;
    bool found = false;
    for (auto it = sources.begin(); it != sources.end(); ++it)
    {
        if (&*it == source)
        {
            RemoveSourceLocked(it);
            found = true;
            break;
        }
    }
    PAL::ThreadManager::UnlockMutex(engineLock);
    return found;
}

void SoundEngine::RemoveAllSources()
{
    while (!sources.empty())
        RemoveSourceLocked(sources.begin());
}

// Call after RemoveAllSources, since OpenAL refuses to delete a buffer that is still attached to a
// source. The cache is emptied together with the data.
void SoundEngine::FreeSoundData()
{
    for (SoundData* data : soundData)
        delete data;
    soundData.clear();
    cache.clear();
}

// Everything happens under one hold of the lock, so no streaming pass runs between the removal of
// the sources and the end of their data. The reserved source goes too, and pointers obtained from
// CreateSource are dead afterwards.
void SoundEngine::UnloadAll()
{
    if (!PAL::ThreadManager::LockMutex(engineLock))
        return;
    for (SoundSource& source : sources)
    {
        ClearALError();
        alSourceStop(source.GetALSource());
        if (ALSucceeded())
        {
            source.SetPlayingFlag(false);
            if (source.GetMode() == SoundSourceMode::Streamed)
                source.RewindQueue();
        }
    }
    RemoveAllSources();
    FreeSoundData();
    loadNumber = NextLoadNumber();
    PAL::ThreadManager::UnlockMutex(engineLock);
}
