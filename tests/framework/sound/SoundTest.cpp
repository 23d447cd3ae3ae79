#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/sound/Zemira_Jukebox.h"
#include "framework/sound/Zemira_Sound.h"
#include "tests/framework/support/SoundFixture.h"
#include "tests/support/Patience.h"

using FrameworkTest::PlayedSeconds;
using FrameworkTest::SoundFixture;
using FrameworkTest::ToneFile;
using Zemira::Sound;

namespace
{
Core::Pointer<Sound> MakeSound(const std::string& path, uint32_t positioning = Sound::kRelative,
                               float split = 0.0f, bool whole = false)
{
    return new Sound(path.c_str(), positioning, 10.0f, false, split, whole);
}

using ZemiraSoundTest = SoundFixture;

// Negative volumes and pitches of 0 or less never reach the source, before
// it exists or after; the others do, and a volume of 0 mutes it.
TEST_F(ZemiraSoundTest, OutOfRangeVolumesAndPitchesAreIgnored)
{
    Core::Pointer<Sound> sound = MakeSound(ToneFile("setters.wav", 0.5));
    sound->SetVolume(0.4f);
    sound->SetPitch(1.25f);
    sound->SetVolume(-1.0f);
    sound->SetPitch(0.0f);
    EXPECT_EQ(sound->GetVolume(), 0.4f);
    EXPECT_EQ(sound->GetPitch(), 1.25f);

    sound->Play(false);
    ASSERT_NE(sound->GetSource(), nullptr);
    EXPECT_EQ(sound->GetSource()->GetGain(), 0.4f) << "stored values reach the new source";
    EXPECT_EQ(sound->GetSource()->GetPitch(), 1.25f);

    struct Case
    {
        float volume, pitch;
        float expectedGain, expectedPitch;
    };
    for (const Case& c : {Case{-1.0f, -2.0f, 0.4f, 1.25f}, Case{0.0f, 0.0f, 0.0f, 1.25f},
                          Case{0.7f, 0.5f, 0.7f, 0.5f}, Case{-0.01f, -0.01f, 0.7f, 0.5f}})
    {
        sound->SetVolume(c.volume);
        sound->SetPitch(c.pitch);
        EXPECT_EQ(sound->GetSource()->GetGain(), c.expectedGain) << c.volume;
        EXPECT_EQ(sound->GetSource()->GetPitch(), c.expectedPitch) << c.pitch;
        EXPECT_EQ(sound->GetVolume(), c.expectedGain);
    }
    sound->Stop();
}

TEST_F(ZemiraSoundTest, PlayingAgainRestartsOnlyWhenAsked)
{
    Core::Pointer<Sound> sound = MakeSound(ToneFile("restart.wav", 1.0));
    sound->Play(false);
    SoundSource* source = sound->GetSource();
    ASSERT_NE(source, nullptr);
    // The mixer thread may start late on a loaded machine: wait for it.
    SoundTest::WaitFor([&] { return PlayedSeconds(source) > 0.1f; }, ::Test::kPatienceMs);
    const float before = PlayedSeconds(source);
    ASSERT_GT(before, 0.1f);

    sound->Play(false);
    EXPECT_EQ(sound->GetSource(), source) << "one source per sound";
    EXPECT_GE(PlayedSeconds(source), before) << "a playing sound is not started again";
    EXPECT_TRUE(sound->IsPlaying());

    sound->Play(true);
    EXPECT_EQ(sound->GetSource(), source);
    EXPECT_LT(PlayedSeconds(source), before / 2) << "restarted from the beginning";
    EXPECT_TRUE(sound->IsPlaying());
    sound->Stop();
}

// The streaming thread only clears a finished source's started flag; the
// source stays in the engine, held by the sound, until the sound's next
// update hands it back on the main thread. Stop and Destroy end it the same
// way, and the next Play makes a new one.
TEST_F(ZemiraSoundTest, AStoppedSourceGoesBackToTheEngineAtTheNextUpdate)
{
    const std::string path = ToneFile("short.wav", 0.05);
    Core::Pointer<Sound> sound = MakeSound(path);
    const size_t idle = engine->GetSourceCount();

    sound->Play(false);
    SoundSource* source = sound->GetSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(engine->GetSourceCount(), idle + 1);
    ASSERT_TRUE(SoundTest::WaitFor([&] { return !engine->IsStarted(source); }, ::Test::kPatienceMs))
        << "the streaming thread notes the end";
    EXPECT_EQ(engine->GetSourceCount(), idle + 1) << "the thread does not free it";
    EXPECT_EQ(sound->GetSource(), source);
    EXPECT_EQ(source->GetSoundData(), sound->GetSoundData());
    sound->UpdateInternal(1.0f / 60.0f);
    EXPECT_EQ(sound->GetSource(), nullptr);
    EXPECT_EQ(engine->GetSourceCount(), idle);

    // A playing source stays across updates.
    sound->Play(false);
    sound->UpdateInternal(1.0f / 60.0f);
    EXPECT_NE(sound->GetSource(), nullptr);

    sound->Stop();
    EXPECT_NE(sound->GetSource(), nullptr) << "kept until the update";
    sound->UpdateInternal(1.0f / 60.0f);
    EXPECT_EQ(sound->GetSource(), nullptr);
    EXPECT_EQ(engine->GetSourceCount(), idle);

    // Destroying a playing sound stops it; its layer's next update lets it
    // go, and the level switch frees the source with everything else.
    Core::Pointer<Sound> layered = MakeSound(path);
    nearLayer->AddGameObject(layered.Get());
    harness.RunFrames(1);
    layered->Play(false);
    SoundSource* layeredSource = layered->GetSource();
    ASSERT_TRUE(engine->IsStarted(layeredSource));
    layered->Destroy();
    EXPECT_FALSE(engine->IsStarted(layeredSource));
    harness.RunFrames(1);
    EXPECT_TRUE(layered->IsDestroyed());
}

// Sounds of one file and split share the engine's data; a different split
// is other data; a file of 262,144 bytes of audio or more is streamed
// unless it is split or loaded whole.
TEST_F(ZemiraSoundTest, SoundsShareTheCachedDataOfTheirFileAndSplit)
{
    const std::string small = ToneFile("small.wav", 0.2);
    // 131,072 samples of 16 bits: exactly the streaming threshold.
    const std::string large = ToneFile("large.wav", 131072.0 / 22050.0);

    Core::Pointer<Sound> a = MakeSound(small);
    Core::Pointer<Sound> b = MakeSound(small);
    ASSERT_NE(a->GetSoundData(), nullptr);
    EXPECT_EQ(a->GetSoundData(), b->GetSoundData());
    EXPECT_EQ(a->GetFileName(), Core::String(small.c_str()));
    const size_t loaded = engine->GetSoundDataCount();

    Core::Pointer<Sound> split = MakeSound(small, Sound::kRelative, 0.5f);
    Core::Pointer<Sound> splitToo = MakeSound(small, Sound::kRelative, 0.5f);
    ASSERT_NE(split->GetSoundData(), nullptr);
    EXPECT_NE(split->GetSoundData(), a->GetSoundData());
    EXPECT_EQ(split->GetSoundData(), splitToo->GetSoundData());
    EXPECT_EQ(engine->GetSoundDataCount(), loaded + 1);

    struct Case
    {
        float split;
        bool whole;
        bool streamed;
    };
    for (const Case& c : {Case{0.0f, false, true}, Case{0.0f, true, false}, Case{0.25f, false, false}})
    {
        Core::Pointer<Sound> big = MakeSound(large, Sound::kRelative, c.split, c.whole);
        ASSERT_NE(big->GetSoundData(), nullptr);
        EXPECT_EQ(big->GetSoundData()->IsStreamed(), c.streamed) << c.split << " " << c.whole;
    }
    // The data loaded whole is found again by any sound asking for it whole.
    EXPECT_EQ(MakeSound(large, Sound::kRelative, 0.0f, true)->GetSoundData(),
              engine->FindSoundData(large.c_str(), 0.0f));
}

// A relative source stays on the listener; the others follow the object,
// at the depth of the active camera's layer or of the object's own layer.
// The source takes the intensity as its reference distance each update.
TEST_F(ZemiraSoundTest, TheSourceIsPlacedWhereThePositioningSays)
{
    const std::string path = ToneFile("placed.wav", 1.0);
    struct Case
    {
        uint32_t positioning;
        bool relative;
        float x, y, z;
    };
    for (const Case& c :
         {Case{Sound::kRelative, true, 0, 0, 0}, Case{Sound::kAtCameraDepth, false, 30, -40, kFarDepth},
          Case{Sound::kAtOwnDepth, false, 30, -40, kNearDepth}, Case{7, false, 0, 0, 0}})
    {
        SCOPED_TRACE(c.positioning);
        Core::Pointer<Sound> sound = MakeSound(path, c.positioning);
        nearLayer->AddGameObject(sound.Get());
        harness.RunFrames(1);
        sound->SetPosition(30, -40);
        sound->SetIntensity(7.0f);
        sound->Play(false);
        SoundSource* source = sound->GetSource();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->IsRelative(), c.relative);
        harness.RunFrames(1);
        EXPECT_EQ(source->GetReferenceDistance(), 7.0f);
        const float* position = source->GetPosition();
        EXPECT_EQ(position[0], c.x);
        EXPECT_EQ(position[1], c.y);
        EXPECT_EQ(position[2], c.z);
        sound->Stop();
        sound->Destroy();
        harness.RunFrames(1);
    }

    // Without an active camera the camera's depth is 0.
    camera->Destroy();
    harness.RunFrames(1);
    ASSERT_EQ(Zemira::Camera::GetActiveListener(), nullptr);
    Core::Pointer<Sound> sound = MakeSound(path, Sound::kAtCameraDepth);
    sound->SetPosition(1, 2);
    sound->Play(false);
    sound->UpdateInternal(0.01f);
    EXPECT_EQ(sound->GetSource()->GetPosition()[2], 0.0f);
    sound->Stop();
}

TEST_F(ZemiraSoundTest, ACloneTakesTheFileVolumePitchNameAndPositionOnly)
{
    Core::Pointer<Sound> sound =
        new Sound(ToneFile("clone.wav", 0.2).c_str(), Sound::kAtOwnDepth, 3.0f, true, 0.0f, false);
    sound->SetName("bell");
    sound->SetPosition(4, 5);
    sound->SetRotationAngle(30);
    sound->SetLifeTime(2);
    sound->SetVolume(0.25f);
    sound->SetPitch(2.0f);
    sound->Play(false);

    Core::Pointer<Sound> copy = static_cast<Sound*>(sound->Clone());
    EXPECT_EQ(copy->GetSoundData(), sound->GetSoundData());
    EXPECT_EQ(copy->GetFileName(), sound->GetFileName());
    EXPECT_EQ(copy->GetPositioning(), Sound::kAtOwnDepth);
    EXPECT_EQ(copy->GetIntensity(), 3.0f);
    EXPECT_TRUE(copy->GetLooping());
    EXPECT_EQ(copy->GetVolume(), 0.25f);
    EXPECT_EQ(copy->GetPitch(), 2.0f);
    EXPECT_EQ(copy->GetName(), Core::String("bell"));
    EXPECT_EQ(copy->GetPosition(), Math::Point2D(4, 5));
    EXPECT_EQ(copy->GetRotationAngle(), 0.0f);
    EXPECT_EQ(copy->GetLifeTime(), 0.0f);
    EXPECT_EQ(copy->GetSource(), nullptr) << "the copy is not playing";
    EXPECT_NE(copy->GetID(), sound->GetID());
    sound->Stop();
}

// A missing or unreadable file leaves the sound silent, never broken.
TEST_F(ZemiraSoundTest, ASoundWithoutDataPlaysNothing)
{
    const std::string garbage = SoundTest::WriteFile("garbage.wav", SoundTest::CountingBytes(100));
    for (const std::string& path : {std::string("/nonexistent/none.wav"), garbage})
    {
        Core::Pointer<Sound> sound = MakeSound(path);
        EXPECT_EQ(sound->GetSoundData(), nullptr);
        EXPECT_EQ(sound->GetFileName(), Core::String(path.c_str()));
        const size_t sources = engine->GetSourceCount();
        sound->Play(true);
        sound->UpdateInternal(0.01f);
        EXPECT_EQ(sound->GetSource(), nullptr);
        EXPECT_FALSE(sound->IsPlaying());
        EXPECT_EQ(engine->GetSourceCount(), sources);
    }
}

// Heard through OpenAL Soft's wave backend: a sound placed 50 units to the
// right of the active camera comes out of the right channel; once the camera
// has moved 100 units right, the same sound comes out of the left one. So the
// listener follows the active camera and the source follows the object.
TEST(PositionedSound, IsHeardFromWhereItStandsRelativeToTheActiveCamera)
{
    const std::string output = SoundTest::TempPath("positioned.wav");
    const std::string config = SoundTest::WriteWaveBackendConfig("positioned.conf", output);
    const std::string tone = ToneFile("positioned-tone.wav", 0.3);
    ASSERT_EQ(
        ::Test::RunChildTest("DISABLED_PositionedSoundChild.*",
                             {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + config, "SOUND_TEST_TONE=" + tone}),
        0);

    SoundTest::StereoCapture capture;
    ASSERT_TRUE(SoundTest::ReadStereoCapture(output, capture));
    const std::vector<SoundTest::Burst> bursts = SoundTest::FindBursts(capture);
    ASSERT_EQ(bursts.size(), 2u);
    for (const SoundTest::Burst& burst : bursts)
    {
        EXPECT_NEAR(double(burst.end - burst.start) / capture.rate, 0.3, 0.03);
        EXPECT_NEAR(burst.frequency, 440.0, 3.0);
    }
    EXPECT_GT(bursts[0].rightRms, 3.0 * bursts[0].leftRms) << "right of the camera";
    EXPECT_GT(bursts[1].leftRms, 3.0 * bursts[1].rightRms) << "left of the moved camera";
    // Equally far both times: equally loud.
    EXPECT_NEAR(bursts[1].leftRms / bursts[0].rightRms, 1.0, 0.1);
}

TEST(DISABLED_PositionedSoundChild, PlaysRightThenLeft)
{
    const char* tone = std::getenv("SOUND_TEST_TONE");
    ASSERT_NE(tone, nullptr);
    Zemira::Camera* camera = nullptr;
    Sound* sound = nullptr;
    ::Test::GameHarness harness;
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("heard",
                      [&](Zemira::Level& level)
                      {
                          auto* layer = new Zemira::Layer(0.0f);
                          level.AddLayer(layer);
                          camera = new Zemira::Camera();
                          layer->AddGameObject(camera);
                          sound = new Sound(tone, Sound::kAtCameraDepth, 10.0f, false, 0.0f, false);
                          sound->SetPosition(50, 0);
                          layer->AddGameObject(sound);
                      });
    Zemira::Game& game = harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
    harness.RunFrames(3);
    ASSERT_TRUE(game.GetSoundEngine()->IsInitialized());
    ASSERT_TRUE(camera->IsActiveListener());

    for (float cameraX : {0.0f, 100.0f})
    {
        camera->SetPosition(cameraX, 0);
        harness.RunFrames(1); // the level moves the listener to the camera
        ASSERT_EQ(game.GetSoundEngine()->GetListenerPosition()[0], cameraX);
        sound->Play(false);
        sound->UpdateInternal(0.0f); // the source to the object at once
        SoundSource* source = sound->GetSource();
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(SoundTest::WaitFor([&] { return !game.GetSoundEngine()->IsStarted(source); },
                                       ::Test::kPatienceMs));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        harness.RunFrames(1);
        ASSERT_EQ(sound->GetSource(), nullptr);
    }
}

// Without a sound device the game runs silent: sounds and music make no
// sources and report nothing playing, and nothing breaks.
TEST(SoundWithoutDevice, SoundsAndMusicStaySilent)
{
    EXPECT_EQ(::Test::RunChildTest("DISABLED_SilentSoundChild.*", {"ALSOFT_DRIVERS=no-such-backend"}), 0);
}

TEST(DISABLED_SilentSoundChild, PlaysNothing)
{
    const std::string path = ToneFile("silent.wav", 0.1);
    ::Test::GameHarness harness;
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("silent");
    Zemira::Game& game = harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
    harness.RunFrames(3);
    ASSERT_FALSE(game.GetSoundEngine()->IsInitialized());

    Core::Pointer<Sound> sound = MakeSound(path);
    sound->SetVolume(0.5f);
    sound->Play(true);
    sound->UpdateInternal(0.01f);
    EXPECT_EQ(sound->GetSource(), nullptr);
    EXPECT_FALSE(sound->IsPlaying());

    Core::Pointer<Zemira::JukeBox> jukeBox = new Zemira::JukeBox({path.c_str()});
    EXPECT_FALSE(jukeBox->PlayMusic(-1));
    jukeBox->Update(0.5f);
    jukeBox->SetMusicVolume(0.3f, 1.0f);
    jukeBox->StopMusic();
    jukeBox->Update(0.5f);
    EXPECT_FALSE(jukeBox->IsPlaying());
    EXPECT_EQ(jukeBox->GetMusicVolume(), 0.0f);
    harness.RunFrames(2);
}
} // namespace
