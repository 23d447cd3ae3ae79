#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <cstdint>
#include <list>
#include <vector>

#include "foundation/core/Core_String.h"
#include "foundation/pal/PAL_ThreadManager.h"
#include "sound/Sound_Data.h"
#include "sound/Sound_Source.h"

// The OpenAL device, context and listener, every loaded sound and every
// source, and the streaming thread that keeps streamed sources fed.
//
// All operations are called on the main thread. The streaming thread wakes
// every streamInterval ms and, under engineLock, runs the streaming pass over
// the sources; Play, Stop, Rewind, creating and removing sources and
// unloading take the same lock. Pause, the queries, the listener and the
// source setters act on OpenAL directly.
//
// When no output device opens, Initialize fails and leaves nothing behind;
// every later call does nothing and reports failure, so the program can run
// silent.
class SoundEngine
{
public:
    SoundEngine();
    ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    // deviceIndex: an index into GetDeviceNames(), anything else the default
    // device. intervalMs: the streaming thread's sleep between passes.
    bool Initialize(int deviceIndex, int intervalMs);
    void Shutdown();

    bool SetListenerPosition(float x, float y, float z);
    // The master volume.
    bool SetListenerGain(float gain);
    float GetListenerGain() const { return listenerGain; }
    // 0 none, 1 inverse, 2 inverse clamped, 3 linear, 4 linear clamped,
    // 5 exponent, 6 exponent clamped; any other number is refused.
    bool SetDistanceModel(int model);
    int32_t GetDistanceModel() const { return distanceModel; }

    bool Play(SoundSource* source);
    bool Pause(SoundSource* source);
    bool Stop(SoundSource* source);
    bool Rewind(SoundSource* source);
    // OpenAL says the source is playing (a paused source is not).
    bool IsPlaying(SoundSource* source);
    // The source was started and has not stopped or ended (a paused source has not).
    bool IsStarted(SoundSource* source);
    SoundSource* CreateSource(SoundData* data, bool relative, bool looping);
    bool RemoveSource(SoundSource* source);
    // Removes every source and frees every sound: every pointer held is
    // invalid afterwards, and a new load begins.
    void UnloadAll();
    // Every sound and source the engine hands out belongs to its current
    // load, which ends at UnloadAll or with the engine. Load numbers are
    // unique in the process (a new engine starts a new one), so a caller
    // that keeps the number beside its pointers can tell, without touching
    // them, whether they still name anything: they do while the running
    // engine's number is the same.
    uint64_t GetLoadNumber() const { return loadNumber; }

    // The whole sound in one buffer, or in two when split is not 0 (the first
    // part plays once, the second repeats); cached by name and split value.
    SoundData* LoadSound(const char* fileName, float split);
    // Opened for streaming through `count` buffers (at least 2) of `seconds` of audio each.
    SoundData* LoadStream(const char* fileName, float seconds, uint32_t count);
    // Whole when its audio is smaller than `threshold` bytes, else streamed.
    SoundData* LoadSoundOrStream(const char* fileName, uint32_t threshold);
    // A cached sound loaded whole with exactly this name and split value.
    SoundData* FindSoundData(const char* fileName, float split);

    bool IsInitialized() const { return initialized; }
    const std::vector<Core::String>& GetDeviceNames() const { return deviceNames; }
    int32_t GetDefaultDevice() const { return defaultDevice; }
    const Core::String& GetVendor() const { return vendor; }
    const Core::String& GetVersion() const { return version; }
    const Core::String& GetRenderer() const { return renderer; }
    float GetSpeedOfSound() const { return speedOfSound; }
    const float* GetListenerPosition() const { return listenerPosition; }
    int32_t GetStreamInterval() const { return streamInterval; }
    SoundSource* GetReservedSource() const { return reservedSource; }
    size_t GetSourceCount() const { return sources.size(); }
    size_t GetSoundDataCount() const { return soundData.size(); }
    size_t GetCacheSize() const { return cache.size(); }
    bool HasStreamThread() const { return streamThread != nullptr; }
    bool HasLockObjects() const { return engineLock || stopMutex || exitCondition; }

    // Sound data of at least this many bytes is streamed by the framework's sound objects.
    static constexpr uint32_t kStreamThreshold = 262144;

private:
    static void StreamThread(PAL::Thread* thread);
    void RunStreamingPass();
    void StopStreamThread();
    void DestroyLockObjects();
    void CloseDevice();
    // Under engineLock.
    void RemoveSourceLocked(std::list<SoundSource>::iterator where);
    void FreeSoundData();
    void RemoveAllSources();

    bool initialized = false;
    PAL::ThreadManager threads;
    PAL::Thread* streamThread = nullptr;
    PAL::MutexHandle engineLock = nullptr;
    PAL::MutexHandle stopMutex = nullptr;
    PAL::ConditionHandle exitCondition = nullptr;
    // Set by the streaming thread under stopMutex once it has left its loop.
    bool threadExited = false;
    std::vector<Core::String> deviceNames;
    int32_t defaultDevice = 0;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    Core::String vendor;
    Core::String version;
    Core::String renderer;
    std::vector<SoundData*> soundData;
    std::vector<SoundCacheEntry> cache;
    float listenerPosition[3] = {0.0f, 0.0f, 0.0f};
    float listenerGain = 1.0f;
    float speedOfSound = 0.0f;
    int32_t distanceModel = 2;
    SoundSource* reservedSource = nullptr;
    // A list keeps each source at its address while callers hold it.
    std::list<SoundSource> sources;
    int32_t streamInterval = 1;
    uint64_t loadNumber;
};
