// The sound really comes out: a child process plays a generated tone twice,
// at full and at half master volume, through OpenAL Soft's wave-file
// backend; the written file must hold both tones at the right frequency,
// length and level.
#include <cstdlib>
#include <gtest/gtest.h>

#include "sound/Sound_Engine.h"
#include "tests/sound/SoundTestFiles.h"
#include "tests/support/Patience.h"

using namespace SoundTest;

namespace
{
constexpr double kToneHz = 440.0;
constexpr double kToneSeconds = 0.3;
} // namespace

TEST(SoundOutput, GeneratedToneComesOutAtItsFrequencyLengthAndVolume)
{
    const std::string output = TempPath("output.wav");
    const std::string config = WriteWaveBackendConfig("alsoft.conf", output);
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

    StereoCapture capture;
    ASSERT_TRUE(ReadStereoCapture(output, capture));
    const std::vector<Burst> bursts = FindBursts(capture);
    ASSERT_EQ(bursts.size(), 2u);
    for (const Burst& burst : bursts)
    {
        EXPECT_NEAR(double(burst.end - burst.start) / capture.rate, kToneSeconds, 0.02);
        EXPECT_NEAR(burst.frequency, kToneHz, 2.0);
    }
    // The second time the master volume was halved.
    EXPECT_NEAR(bursts[1].leftRms / bursts[0].leftRms, 0.5, 0.05);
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
        ASSERT_TRUE(WaitFor([&] { return !engine.IsStarted(source); }, ::Test::kPatienceMs));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}
