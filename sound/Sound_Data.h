#pragma once

#include <AL/al.h>
#include <cstdint>
#include <cstdio>
#include <vorbis/vorbisfile.h>

#include "foundation/core/Core_String.h"
#include "sound/Sound_Format.h"

class SoundSource;

// One sound file, WAV (RIFF WAVE, PCM or extensible PCM) or Ogg Vorbis: its
// layout, the OpenAL buffers holding its audio and, for a streamed sound, the
// open file and the chunk buffer the streaming pass refills them from.
// Operations report the kSound* result codes.
class SoundData
{
public:
    SoundData() = default;
    ~SoundData();
    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;

    // Frees the audio buffer, closes the file, zeroes the layout.
    void ResetFormat();
    // kSoundFileWav or kSoundFileOgg by the name's last three characters.
    int32_t DetectFileKind(const char* fileName);
    // Opens and parses the file; leaves it at the start of the audio.
    int32_t Open(const char* fileName);
    int32_t ChooseALFormat();
    // Reads the next chunk of audio (up to GetChunkSize() bytes) into the
    // chunk buffer; 0 bytes at the end of the audio.
    int32_t ReadChunk(uint32_t& bytesRead);
    // Makes the chunk buffer that ReadChunk fills.
    void SetChunkSize(uint32_t bytes);
    int32_t RewindData();
    int32_t SeekData(uint32_t bytes);
    int32_t CloseFile();
    // Opens the file, reads all of its audio into memory and closes it.
    int32_t LoadWhole(const char* fileName);
    // Decodes up to `length` bytes of 16-bit little-endian samples, in
    // OpenAL's channel order; returns the bytes decoded.
    static uint32_t DecodeVorbis(OggVorbis_File* stream, uint8_t* buffer, uint32_t length, uint16_t channels);

    const Core::String& GetFileName() const { return fileName; }
    double GetDuration() const { return format.duration; }
    int32_t GetFileKind() const { return fileKind; }
    const SoundFormatInfo& GetFormat() const { return format; }
    ALenum GetALFormat() const { return alFormat; }
    const uint8_t* GetPcm() const { return pcm; }
    uint32_t GetBufferCount() const { return bufferCount; }
    const ALuint* GetBuffers() const { return buffers; }
    uint32_t GetChunkSize() const { return chunkSize; }
    float GetSplitFraction() const { return splitFraction; }
    bool IsOpen() const { return file != nullptr || vorbisInfo != nullptr; }
    bool IsStreamed() const { return streamed; }

private:
    friend class SoundEngine;
    friend class SoundSource;

    int32_t OpenOgg(const char* fileName);
    int32_t OpenWav(const char* fileName);
    void CloseVorbis();
    void FreePcm();
    bool GenerateBuffers(uint32_t count);

    int32_t fileKind = kSoundFileWav;
    SoundFormatInfo format;
    uint8_t* pcm = nullptr;
    std::FILE* file = nullptr;
    OggVorbis_File vorbis{};
    vorbis_info* vorbisInfo = nullptr;
    Core::String fileName;
    ALenum alFormat = 0;
    ALuint* buffers = nullptr;
    uint32_t bufferCount = 0;
    uint32_t chunkSize = 0;
    float splitFraction = 0.0f;
    // A streamed sound has one file position, so it feeds one source at a
    // time: the source it is bound to (under the engine's lock).
    bool streamed = false;
    SoundSource* boundSource = nullptr;
};

// Cache entry of a sound loaded whole: file name and split value.
struct SoundCacheEntry
{
    Core::String fileName;
    float split = 0.0f;
    SoundData* data = nullptr;
};

// Opens a sound file for binary reading; '\' separators become '/'.
std::FILE* OpenSoundFile(const char* fileName);
