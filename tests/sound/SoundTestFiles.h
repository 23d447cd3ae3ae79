#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ChildTest.h"

namespace SoundTest
{
using Bytes = std::vector<uint8_t>;

// Describes a RIFF WAVE file for the writer; sizes left at their defaults
// are computed from the contents.
struct WavDescription
{
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    int32_t blockAlign = -1;       // -1: channels x bits / 8
    uint32_t formatChunkSize = 16; // 16, 18 or 40 (extensible)
    uint32_t channelMask = 0;
    Bytes audio;
    int64_t claimedDataSize = -1; // -1: the audio's size
    bool dataBeforeFormat = false;
    // Extra chunk placed before "data" (id and contents); empty id: none.
    std::string extraChunkId;
    Bytes extraChunk;
};

Bytes MakeWav(const WavDescription& wav);

// A sine tone of 16-bit samples, interleaved over the channels (every
// channel the same unless `onlyChannel` names one; the others are silent).
std::vector<int16_t> MakeTone(double frequency, uint32_t rate, uint32_t frames, uint16_t channels,
                              int onlyChannel = -1, double amplitude = 12000.0);
Bytes ToBytes(const std::vector<int16_t>& samples);
// Bytes counting up from `start`, wrapping at 256.
Bytes CountingBytes(size_t count, uint8_t start = 0);

// Ogg Vorbis encoding of interleaved 16-bit samples.
Bytes EncodeOgg(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate);

// A private directory for one test program's files, removed at exit.
std::string TempPath(const std::string& name);
std::string WriteFile(const std::string& name, const Bytes& bytes);

// OpenAL Soft's wave backend: a configuration file (to hand a child process
// as ALSOFT_CONF, with ALSOFT_DRIVERS=wave) that captures everything played,
// at 44.1 kHz in 16-bit stereo, into the output file.
std::string WriteWaveBackendConfig(const std::string& configName, const std::string& outputPath);

// The two channels of a captured 16-bit stereo WAV; false when it is not one.
struct StereoCapture
{
    uint32_t rate = 0;
    std::vector<int16_t> left;
    std::vector<int16_t> right;
};
bool ReadStereoCapture(const std::string& path, StereoCapture& capture);

// A loud stretch of a capture: [start, end) in frames, split from the next
// at gaps of 50 ms of silence (both channels at most 300).
struct Burst
{
    size_t start = 0;
    size_t end = 0;
    // Of the louder channel.
    double frequency = 0.0;
    double leftRms = 0.0;
    double rightRms = 0.0;
};
std::vector<Burst> FindBursts(const StereoCapture& capture);

// The shared child-process runner (tests/support/ChildTest.h).
using ::Test::RunChildTest;

// Waits up to `timeoutMs` for the condition, polling every few ms.
template <typename Condition> bool WaitFor(Condition condition, int timeoutMs);
} // namespace SoundTest

#include <chrono>
#include <thread>

template <typename Condition> bool SoundTest::WaitFor(Condition condition, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}
