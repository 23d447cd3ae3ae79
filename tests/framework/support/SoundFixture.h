#pragma once

// A running game (OpenAL Soft's null backend under the test environment, so
// sources play in real time) whose level has two layers at different depths
// with the active camera in the far one, and the short generated tones the
// sound and music tests play.

#include <gtest/gtest.h>

#include <AL/al.h>
#include <string>

#include "framework/drawn/Zemira_Camera.h"
#include "sound/Sound_Engine.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/sound/SoundTestFiles.h"

namespace FrameworkTest
{
// A mono 16-bit tone of the given length, written once per name.
inline std::string ToneFile(const std::string& name, double seconds, uint32_t rate = 22050,
                            double frequency = 440.0)
{
    SoundTest::WavDescription wav;
    wav.rate = rate;
    wav.audio =
        SoundTest::ToBytes(SoundTest::MakeTone(frequency, rate, static_cast<uint32_t>(rate * seconds), 1));
    return SoundTest::WriteFile(name, SoundTest::MakeWav(wav));
}

// Seconds played of the source's sound, as OpenAL reports it.
inline float PlayedSeconds(SoundSource* source)
{
    ALfloat seconds = -1.0f;
    alGetSourcef(source->GetALSource(), AL_SEC_OFFSET, &seconds);
    return seconds;
}

class SoundFixture : public ::testing::Test
{
protected:
    static constexpr float kNearDepth = 5.0f;
    static constexpr float kFarDepth = 12.0f;

    void SetUp() override
    {
        auto* factory = new ::Test::TestLevelFactory();
        factory->AddLevel("sounds",
                          [this](Zemira::Level& level)
                          {
                              nearLayer = new Zemira::Layer(kNearDepth);
                              farLayer = new Zemira::Layer(kFarDepth);
                              level.AddLayer(nearLayer);
                              level.AddLayer(farLayer);
                              camera = new Zemira::Camera();
                              camera->MakeActiveListener();
                              farLayer->AddGameObject(camera);
                          });
        game = &harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
        // The first two frames run no update; the third files the objects.
        harness.RunFrames(3);
        engine = game->GetSoundEngine();
        ASSERT_TRUE(engine && engine->IsInitialized());
    }

    ::Test::GameHarness harness;
    Zemira::Game* game = nullptr;
    SoundEngine* engine = nullptr;
    Zemira::Layer* nearLayer = nullptr;
    Zemira::Layer* farLayer = nullptr;
    Zemira::Camera* camera = nullptr;
};
} // namespace FrameworkTest
