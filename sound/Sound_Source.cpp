/*
 * Drives one OpenAL source from binding a sound to noting its end. SetSoundData attaches the
 * sound's buffers and chooses the mode, and UpdateStream then acts by that mode for as long as the
 * playing flag is set. The flag is separate from OpenAL's own state: it stays set while the source
 * is paused or has run out of queued audio. Where a result matters, ClearALError comes before the
 * call so that ALSucceeded does not report an older error.
 */
#include "sound/Sound_Source.h"

#include "sound/Sound_ALError.h"
#include "sound/Sound_Data.h"

// A failed query returns 0, so loops that run up to a returned count do nothing; ok tells a
// failure from a real 0.
ALint SoundSource::GetInteger(ALenum parameter, bool& ok) const
{
    ALint value = 0;
    ClearALError();
    alGetSourcei(alSource, parameter, &value);
    ok = ALSucceeded();
    return ok ? value : 0;
}

bool SoundSource::Create(bool isRelative, bool loop)
{
    if (created)
        return false;
    ALuint name = 0;
    ClearALError();
    alGenSources(1, &name);
    if (!ALSucceeded())
        return false;
    alSource = name;
    ClearALError();
    alSourcei(alSource, AL_SOURCE_RELATIVE, isRelative ? AL_TRUE : AL_FALSE);
    bool ok = ALSucceeded();
    if (ok)
    {
        relative = isRelative;
        // The mode is still None, so this only records the flag; SetSoundData passes it to OpenAL
        // once a single buffer is bound.
        ok = SetLooping(loop);
    }
    if (!ok)
    {
        alDeleteSources(1, &name);
        alSource = 0;
        return false;
    }
    created = true;
    return true;
}

bool SoundSource::StopAndRewind()
{
    ClearALError();
    alSourceStop(alSource);
    if (!ALSucceeded())
        return false;
    // The source is already stopped here, so RewindQueue sees it as not playing and does not start
    // it again.
    playing.store(false);
    if (mode == SoundSourceMode::Streamed)
        RewindQueue();
    return true;
}

bool SoundSource::SetSoundData(SoundData* sound)
{
    if (!sound)
        return Detach();
    // A streamed sound has one file position: it cannot feed a second source.
    if (sound->IsStreamed() && sound->boundSource && sound->boundSource != this)
        return false;

    // The refusals above come before this, so they leave the present sound bound. A failure after
    // a successful Detach leaves the source with no sound.
    StopAndRewind();
    if (data && !Detach())
        return false;

    const uint32_t count = sound->GetBufferCount();
    if (count == 0)
        return false;
    if (count == 1)
    {
        ClearALError();
        alSourcei(alSource, AL_BUFFER, static_cast<ALint>(sound->GetBuffers()[0]));
        if (!ALSucceeded())
            return false;
        mode = SoundSourceMode::SingleBuffer;
        // Must follow the mode change, because SetLooping reaches OpenAL only in SingleBuffer
        // mode.
        SetLooping(looping.load());
        data = sound;
        return true;
    }
    ClearALError();
    alSourceQueueBuffers(alSource, static_cast<ALsizei>(count), sound->GetBuffers());
    if (!ALSucceeded())
        return false;
    data = sound;
    // The count alone cannot decide: LoadSoundOrStream also asks for two buffers, and only a split
    // sound has a fraction other than 0.
    if (count == 2 && sound->GetSplitFraction() != 0.0f)
    {
        mode = SoundSourceMode::TwoBufferLoop;
    }
    else
    {
        mode = SoundSourceMode::Streamed;
        if (sound->IsStreamed())
            sound->boundSource = this;
    }
    return true;
}

bool SoundSource::Detach()
{
    // Runs while the mode is still the old one, since a streamed queue is rewound only in Streamed
    // mode.
    StopAndRewind();
    mode = SoundSourceMode::None;
    ClearALError();
    // Buffer 0 releases the whole queue, which OpenAL allows only on a source that is neither
    // playing nor paused.
    alSourcei(alSource, AL_BUFFER, 0);
    if (!ALSucceeded())
        return false;
    if (data && data->boundSource == this)
        data->boundSource = nullptr;
    data = nullptr;
    return true;
}

void SoundSource::Release()
{
    Detach();
    if (alSource != 0)
    {
        alDeleteSources(1, &alSource);
        alSource = 0;
    }
}

// The buffer must be off the queue and data must be set. OpenAL copies the audio, so one chunk of
// memory serves all buffers in turn.
bool SoundSource::RefillAndQueue(ALuint buffer)
{
    uint32_t bytes = 0;
    data->ReadChunk(bytes);
    if (bytes == 0)
        return false;
    alBufferData(buffer, data->GetALFormat(), data->GetPcm(), static_cast<ALsizei>(bytes),
                 static_cast<ALsizei>(data->GetFormat().samplesPerSecond));
    alSourceQueueBuffers(alSource, 1, &buffer);
    return true;
}

bool SoundSource::RewindQueue()
{
    bool ok = false;
    // Read before the stop below changes the state. A paused source does not count as playing, so
    // it ends up at its start and silent.
    const bool wasPlaying = GetInteger(AL_SOURCE_STATE, ok) == AL_PLAYING && ok;

    if (mode == SoundSourceMode::Streamed)
    {
        ClearALError();
        alSourceStop(alSource);
        if (!ALSucceeded())
            return false;
        const ALint processed = GetInteger(AL_BUFFERS_PROCESSED, ok);
        // A source still in its initial state has nothing processed; its queue is already at the
        // start and is left alone.
        if (data && processed > 0)
        {
            data->RewindData();
            // A stopped source has played its whole queue.
            for (ALint i = 0; i < processed; ++i)
            {
                ALuint buffer = 0;
                alSourceUnqueueBuffers(alSource, 1, &buffer);
            }
            // A sound shorter than the queue leaves the later buffers off it: with two chunks and
            // three buffers, only two are queued.
            for (uint32_t i = 0; i < data->GetBufferCount(); ++i)
                RefillAndQueue(data->GetBuffers()[i]);
        }
    }

    ClearALError();
    alSourceRewind(alSource);
    if (!ALSucceeded())
        return false;
    if (wasPlaying)
    {
        ClearALError();
        alSourcePlay(alSource);
        if (!ALSucceeded())
            return false;
        playing.store(true);
    }
    return true;
}

bool SoundSource::PlayNow()
{
    ClearALError();
    alSourcePlay(alSource);
    if (!ALSucceeded())
        return false;
    playing.store(true);
    return true;
}

// Paused counts as active so that the streaming pass does not take a pause for the end of the
// sound. A failed query counts as inactive.
bool SoundSource::IsActive() const
{
    bool ok = false;
    const ALint state = GetInteger(AL_SOURCE_STATE, ok);
    return ok && (state == AL_PLAYING || state == AL_PAUSED);
}

void SoundSource::UpdateStream()
{
    if (!playing.load())
        return;
    switch (mode)
    {
    case SoundSourceMode::SingleBuffer:
        if (!IsActive())
        {
            ClearALError();
            alSourceStop(alSource);
            if (ALSucceeded())
                playing.store(false);
        }
        break;
    case SoundSourceMode::TwoBufferLoop:
        UpdateTwoBufferLoop();
        break;
    case SoundSourceMode::Streamed:
        UpdateStreamed();
        break;
    case SoundSourceMode::None:
        break;
    }
}

// AL_LOOPING on a queue would repeat both parts, so it is switched on only once the first part has
// left the queue.
void SoundSource::UpdateTwoBufferLoop()
{
    if (!looping.load() || !data)
        return;
    bool ok = false;
    const ALint processed = GetInteger(AL_BUFFERS_PROCESSED, ok);
    if (processed == 1)
    {
        // The first part is done: the second alone repeats from now on.
        ALuint buffer = 0;
        alSourceUnqueueBuffers(alSource, 1, &buffer);
        alSourcei(alSource, AL_LOOPING, AL_TRUE);
    }
    else if (processed == 2)
    {
        // Both parts ran out before this pass: start the second part looping.
        ALuint done[2] = {0, 0};
        alSourceUnqueueBuffers(alSource, 2, done);
        ALuint second = data->GetBuffers()[1];
        alSourceQueueBuffers(alSource, 1, &second);
        alSourcei(alSource, AL_LOOPING, AL_TRUE);
        // The source stopped when both parts ran out, so queueing the second part does not make it
        // sound without a new play.
        PlayNow();
    }
}

// Refilled buffers go to the back of the queue, which keeps the audio in order. With buffers A and
// B and A processed, A takes the next chunk and plays after B.
void SoundSource::UpdateStreamed()
{
    if (!data)
        return;
    bool ok = false;
    const ALint processed = GetInteger(AL_BUFFERS_PROCESSED, ok);
    for (ALint i = 0; i < processed; ++i)
    {
        ALuint buffer = 0;
        ClearALError();
        alSourceUnqueueBuffers(alSource, 1, &buffer);
        if (!ALSucceeded())
            break;
        uint32_t bytes = 0;
        data->ReadChunk(bytes);
        // Going back to the file's start within the same refill lets the loop continue without a
        // gap. Without looping the buffer stays off, and the queue shrinks until it is empty.
        if (bytes == 0 && looping.load())
        {
            data->RewindData();
            data->ReadChunk(bytes);
        }
        if (bytes != 0)
        {
            alBufferData(buffer, data->GetALFormat(), data->GetPcm(), static_cast<ALsizei>(bytes),
                         static_cast<ALsizei>(data->GetFormat().samplesPerSecond));
            alSourceQueueBuffers(alSource, 1, &buffer);
        }
    }

    if (IsActive())
        return;
    const ALint queued = GetInteger(AL_BUFFERS_QUEUED, ok);
    if (ok && queued != 0)
    {
        // Starved: everything queued had played before this pass refilled it.
        PlayNow();
        return;
    }
    // The main thread can switch looping on during this pass, after the loop above has left the
    // queue empty.
    if (looping.load())
    {
        data->RewindData();
        for (uint32_t i = 0; i < data->GetBufferCount(); ++i)
            RefillAndQueue(data->GetBuffers()[i]);
        PlayNow();
        return;
    }
    // The sound has ended: leave the source stopped at its start, queue refilled.
    alSourceQueueBuffers(alSource, static_cast<ALsizei>(data->GetBufferCount()), data->GetBuffers());
    // The buffers just queued still hold old audio. They are there so that RewindQueue finds
    // processed buffers after the stop; with an empty queue it would skip its refill, and the next
    // play would have nothing to play.
    ClearALError();
    alSourceStop(alSource);
    if (ALSucceeded())
    {
        playing.store(false);
        RewindQueue();
    }
}

bool SoundSource::SetPosition(float x, float y, float z)
{
    ClearALError();
    alSource3f(alSource, AL_POSITION, x, y, z);
    if (!ALSucceeded())
        return false;
    position[0] = x;
    position[1] = y;
    position[2] = z;
    return true;
}

bool SoundSource::SetLooping(bool loop)
{
    // In the other modes the streaming pass reads the flag itself; AL_LOOPING on a streamed source
    // would repeat the queued chunks instead of the file.
    if (mode == SoundSourceMode::SingleBuffer)
    {
        ClearALError();
        alSourcei(alSource, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        if (!ALSucceeded())
            return false;
    }
    looping.store(loop);
    return true;
}

// The caller must pass the member that belongs to the property, as it is overwritten on success.
bool SoundSource::SetFloatProperty(int property, float value, float& stored)
{
    ClearALError();
    alSourcef(alSource, property, value);
    if (!ALSucceeded())
        return false;
    stored = value;
    return true;
}

// OpenAL refuses a negative gain, so SetGain(-1.0f) returns false and GetGain still gives the
// earlier value.
bool SoundSource::SetGain(float value)
{
    return SetFloatProperty(AL_GAIN, value, gain);
}

bool SoundSource::SetPitch(float value)
{
    return SetFloatProperty(AL_PITCH, value, pitch);
}

bool SoundSource::SetReferenceDistance(float value)
{
    return SetFloatProperty(AL_REFERENCE_DISTANCE, value, referenceDistance);
}
