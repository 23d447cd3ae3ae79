// The sound really comes out: a child process plays a generated tone twice,
// at full and at half master volume, through OpenAL Soft's wave-file
// backend; the written file must hold both tones at the right frequency,
// length and level.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "sound/Sound_Engine.h"
#include "sound/Sound_WavReader.h"
#include "tests/sound/SoundTestFiles.h"

using namespace SoundTest;

namespace
{
constexpr double kToneHz = 440.0;
constexpr double kToneSeconds = 0.3;

struct Burst
{
    size_t start = 0;
    size_t end = 0; // one past the last loud frame
    double frequency = 0.0;
    double rms = 0.0;
};

// Loud stretches of the left channel, split at gaps of 50 ms of silence.
std::vector<Burst> FindBursts(const std::vector<int16_t>& left, uint32_t rate)
{
    const int threshold = 300;
    const size_t gap = rate / 20;
    std::vector<Burst> bursts;
    size_t quiet = gap;
    for (size_t i = 0; i < left.size(); ++i)
    {
        if (std::abs(left[i]) > threshold)
        {
            if (quiet >= gap)
                bursts.push_back(Burst{i, i + 1});
            bursts.back().end = i + 1;
            quiet = 0;
        }
        else
        {
            ++quiet;
        }
    }
    for (Burst& burst : bursts)
    {
        // Whole periods between the first and the last upward zero crossing.
        size_t rising = 0, first = 0, last = 0;
        double sum = 0.0;
        for (size_t i = burst.start; i < burst.end; ++i)
        {
            if (i > burst.start && left[i - 1] < 0 && left[i] >= 0)
            {
                first = rising == 0 ? i : first;
                last = i;
                ++rising;
            }
            sum += double(left[i]) * left[i];
        }
        burst.frequency = rising > 1 ? double(rising - 1) * rate / double(last - first) : 0.0;
        burst.rms = std::sqrt(sum / double(burst.end - burst.start));
    }
    return bursts;
}
} // namespace

TEST(SoundOutput, GeneratedToneComesOutAtItsFrequencyLengthAndVolume)
{
    const std::string output = TempPath("output.wav");
    const std::string config = TempPath("alsoft.conf");
    std::FILE* file = std::fopen(config.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file,
                 "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n"
                 "[wave]\nfile = %s\n",
                 output.c_str());
    std::fclose(file);
    const std::string tone =
        WriteFile("tone.wav",
                  []
                  {
                      WavDescription wav;
                      wav.rate = 22050;
                      wav.audio =
                          ToBytes(MakeTone(kToneHz, 22050, static_cast<uint32_t>(22050 * kToneSeconds), 1));
                      return MakeWav(wav);
                  }());

    ASSERT_EQ(RunChildTest("DISABLED_SoundOutputChild.*",
                           {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + config, "SOUND_TEST_TONE=" + tone}),
              0);

    std::FILE* written = std::fopen(output.c_str(), "rb");
    ASSERT_NE(written, nullptr);
    SoundFormatInfo format;
    ASSERT_EQ(ReadWavLayout(written, format), kSoundOk);
    ASSERT_EQ(format.bitsPerSample, 16);
    ASSERT_EQ(format.channels, 2);
    const uint32_t rate = format.samplesPerSecond;
    std::vector<int16_t> samples(format.dataSize / 2);
    ASSERT_EQ(fseek(written, static_cast<long>(format.dataOffset), SEEK_SET), 0);
    ASSERT_EQ(std::fread(samples.data(), 2, samples.size(), written), samples.size());
    std::fclose(written);
    std::vector<int16_t> left(samples.size() / 2);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = samples[2 * i];

    const std::vector<Burst> bursts = FindBursts(left, rate);
    ASSERT_EQ(bursts.size(), 2u);
    for (const Burst& burst : bursts)
    {
        EXPECT_NEAR(double(burst.end - burst.start) / rate, kToneSeconds, 0.02);
        EXPECT_NEAR(burst.frequency, kToneHz, 2.0);
    }
    // The second time the master volume was halved.
    EXPECT_NEAR(bursts[1].rms / bursts[0].rms, 0.5, 0.05);
}

TEST(DISABLED_SoundOutputChild, PlaysTheToneTwice)
{
    const char* tone = std::getenv("SOUND_TEST_TONE");
    ASSERT_NE(tone, nullptr);
    SoundEngine engine;
    ASSERT_TRUE(engine.Initialize(-1, 30));
    SoundData* data = engine.LoadSound(tone, 0.0f);
    ASSERT_NE(data, nullptr);
    SoundSource* source = engine.CreateSource(data, true, false);
    ASSERT_NE(source, nullptr);
    for (float gain : {1.0f, 0.5f})
    {
        ASSERT_TRUE(engine.SetListenerGain(gain));
        ASSERT_TRUE(engine.Play(source));
        ASSERT_TRUE(WaitFor([&] { return !engine.IsStarted(source); }, 3000));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}
