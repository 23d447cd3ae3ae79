// The sound engine's loading operations: whole sounds (cached), streams, and
// the choice between the two by size.
#include <algorithm>
#include <cmath>

#include "foundation/core/Core_Allocator.h"
#include "sound/Sound_ALError.h"
#include "sound/Sound_Engine.h"

namespace
{
// The largest chunk buffer a stream gets, whatever its rate claims.
constexpr uint32_t kMaxChunkBytes = 4u << 20;

bool FillBuffer(ALuint buffer, const SoundData& data, const uint8_t* bytes, uint32_t count)
{
    ClearALError();
    alBufferData(buffer, data.GetALFormat(), bytes, static_cast<ALsizei>(count),
                 static_cast<ALsizei>(data.GetFormat().samplesPerSecond));
    return ALSucceeded();
}
} // namespace

SoundData* SoundEngine::LoadSound(const char* fileName, float split)
{
    SoundData* data = new (__FILE__, __LINE__) SoundData;
    if (data->LoadWhole(fileName) != kSoundOk)
    {
        delete data;
        return nullptr;
    }
    const uint32_t size = data->format.dataSize;
    // Values below the range (and NaN) count as 0: one buffer. Two buffers
    // with an empty first part would be fed as a stream that has no file,
    // and the sound would play only once.
    split = split > 0.0f ? std::min(split, 1.0f) : 0.0f;
    bool ok = false;
    if (split == 0.0f)
    {
        ok = data->GenerateBuffers(1) && FillBuffer(data->buffers[0], *data, data->pcm, size);
    }
    else
    {
        data->splitFraction = split;
        uint32_t first = static_cast<uint32_t>(static_cast<double>(size) * static_cast<double>(split));
        first -= first % data->format.blockAlign;
        ok = data->GenerateBuffers(2) && FillBuffer(data->buffers[0], *data, data->pcm, first) &&
             FillBuffer(data->buffers[1], *data, data->pcm + first, size - first);
    }
    if (!ok)
    {
        delete data;
        return nullptr;
    }
    // OpenAL holds the audio now.
    data->FreePcm();
    soundData.push_back(data);
    cache.push_back(SoundCacheEntry{Core::String(fileName), split, data});
    return data;
}

SoundData* SoundEngine::LoadStream(const char* fileName, float seconds, uint32_t count)
{
    SoundData* data = new (__FILE__, __LINE__) SoundData;
    if (data->Open(fileName) != kSoundOk)
    {
        delete data;
        return nullptr;
    }
    const SoundFormatInfo& format = data->format;
    count = std::max<uint32_t>(count, 2);
    // Whole sample frames, at least one, never more than the whole audio.
    const double wanted = static_cast<double>(format.averageBytesPerSecond) * static_cast<double>(seconds);
    uint32_t chunk =
        wanted > 0.0 ? static_cast<uint32_t>(std::min(wanted, static_cast<double>(kMaxChunkBytes))) : 0;
    chunk = std::min(chunk, format.dataSize);
    chunk -= chunk % format.blockAlign;
    chunk = std::max<uint32_t>(chunk, format.blockAlign);

    bool ok = data->GenerateBuffers(count);
    if (ok)
    {
        data->SetChunkSize(chunk);
        data->streamed = true;
    }
    for (uint32_t i = 0; ok && i < count; ++i)
    {
        uint32_t bytes = 0;
        data->ReadChunk(bytes);
        ok = FillBuffer(data->buffers[i], *data, data->pcm, bytes);
    }
    if (!ok)
    {
        delete data;
        return nullptr;
    }
    soundData.push_back(data);
    return data;
}

SoundData* SoundEngine::LoadSoundOrStream(const char* fileName, uint32_t threshold)
{
    uint32_t size = 0;
    {
        SoundData probe;
        if (probe.Open(fileName) != kSoundOk)
            return nullptr;
        size = probe.format.dataSize;
    }
    if (size < threshold)
        return LoadSound(fileName, 0.0f);
    return LoadStream(fileName, 0.5f, 2);
}

SoundData* SoundEngine::FindSoundData(const char* fileName, float split)
{
    for (const SoundCacheEntry& entry : cache)
    {
        if (entry.split == split && entry.fileName == fileName)
            return entry.data;
    }
    return nullptr;
}
