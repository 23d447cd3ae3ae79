#pragma once

#include <AL/al.h>
#include <atomic>
#include <cstdint>

class SoundData;

// How a source's buffers are fed.
enum class SoundSourceMode : int32_t
{
    None = 0,          // no sound bound
    SingleBuffer = 1,  // one buffer; OpenAL loops it
    TwoBufferLoop = 2, // a first part that plays once, then a second part that repeats
    Streamed = 3,      // a queue that the streaming pass refills from the sound's file
};

// One OpenAL source with the sound it plays. The sound engine owns every
// source; the binding, the queue and the playing flag change only under the
// engine's lock, while the setters act on OpenAL directly from the main thread.
class SoundSource
{
public:
    SoundSource() = default;
    ~SoundSource() = default;
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    bool Create(bool relative, bool looping);
    // Binds a sound (null detaches). A streamed sound feeds one source only.
    bool SetSoundData(SoundData* sound);
    bool Detach();
    // Detaches and deletes the OpenAL source.
    void Release();
    // Back to the start of the sound; plays on when it was playing.
    bool RewindQueue();
    bool PlayNow();
    // Playing or paused.
    bool IsActive() const;
    // One visit of the streaming pass: refills, loops, restarts or notes the end.
    void UpdateStream();

    bool SetPosition(float x, float y, float z);
    bool SetLooping(bool loop);
    bool SetGain(float value);
    bool SetPitch(float value);
    bool SetReferenceDistance(float value);
    float GetGain() const { return gain; }
    float GetPitch() const { return pitch; }
    float GetReferenceDistance() const { return referenceDistance; }
    SoundData* GetSoundData() const { return data; }

    bool IsCreated() const { return created; }
    SoundSourceMode GetMode() const { return mode; }
    bool IsRelative() const { return relative; }
    bool IsLooping() const { return looping.load(); }
    bool IsPlayingFlag() const { return playing.load(); }
    void SetPlayingFlag(bool value) { playing.store(value); }
    ALuint GetALSource() const { return alSource; }
    const float* GetPosition() const { return position; }

private:
    // Sends one float property to the source and keeps it when OpenAL accepts it.
    bool SetFloatProperty(int property, float value, float& stored);
    // Stops the source; on success clears the flag and, when streamed, rewinds the queue.
    bool StopAndRewind();
    void UpdateTwoBufferLoop();
    void UpdateStreamed();
    // Reads the next chunk into the buffer and queues it; false when no bytes came.
    bool RefillAndQueue(ALuint buffer);
    ALint GetInteger(ALenum parameter, bool& ok) const;

    bool created = false;
    SoundSourceMode mode = SoundSourceMode::None;
    float position[3] = {0.0f, 0.0f, 0.0f};
    bool relative = false;
    std::atomic<bool> looping{false};
    std::atomic<bool> playing{false};
    float gain = 1.0f;
    float pitch = 1.0f;
    float referenceDistance = 0.0f;
    ALuint alSource = 0;
    SoundData* data = nullptr;
};
