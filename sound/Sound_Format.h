#pragma once

#include <cstdint>

// Result codes of the sound-data operations.
constexpr int32_t kSoundOk = 0;
constexpr int32_t kSoundCannotOpen = -1;
constexpr int32_t kSoundUnusable = -2;
constexpr int32_t kSoundNothingOpen = -13;
constexpr int32_t kSoundNoDecoder = -16;

// File kinds, chosen by the last three characters of the name.
constexpr int32_t kSoundFileWav = 0;
constexpr int32_t kSoundFileOgg = 1;

// Format kinds: plain PCM (every Ogg Vorbis stream too) or extensible PCM.
constexpr int32_t kFormatPcm = 1;
constexpr int32_t kFormatExtensible = 2;

// The layout of one sound's audio, as in the WAVE format record, with where
// the audio lies and how long it plays.
struct SoundFormatInfo
{
    int32_t formatKind = kFormatPcm;
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
    uint16_t validBitsPerSample = 0;
    uint32_t channelMask = 0;
    uint8_t subFormat[16] = {};
    uint32_t dataSize = 0;
    double duration = 0.0;
    uint32_t dataOffset = 0;
};

// The OpenAL format name for the layout ("AL_FORMAT_STEREO16" etc.), or null
// when OpenAL has no format for it.
const char* ChooseALFormatName(int32_t fileKind, const SoundFormatInfo& format);
