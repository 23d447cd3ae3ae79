// Sources over OpenAL Soft's null backend, which plays in real time: play,
// pause, stop and rewind; the streaming thread's refills, loops, restarts and
// ends. Sounds are short and every wait polls with a timeout.
#include <AL/al.h>
#include <gtest/gtest.h>

#include "sound/Sound_Engine.h"
#include "tests/sound/SoundTestFiles.h"
#include "tests/support/Patience.h"

using namespace SoundTest;

namespace
{
constexpr uint32_t kRate = 22050;

// Mono 16-bit audio whose sample i holds i, so a chunk tells where it came from.
std::string WriteRampFrames(const std::string& name, uint32_t frames)
{
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>(i & 0x7FFF);
    WavDescription wav;
    wav.rate = kRate;
    wav.audio = ToBytes(samples);
    return WriteFile(name, MakeWav(wav));
}

std::string WriteRamp(const std::string& name, double seconds)
{
    return WriteRampFrames(name, static_cast<uint32_t>(seconds * kRate));
}

ALint SourceInt(const SoundSource* source, ALenum parameter)
{
    ALint value = 0;
    alGetSourcei(source->GetALSource(), parameter, &value);
    return value;
}

// The first sample of the chunk that the sound would read next.
int NextChunkStart(SoundData* data)
{
    uint32_t bytes = 0;
    if (data->ReadChunk(bytes) != kSoundOk || bytes < 2)
        return -1;
    return *reinterpret_cast<const int16_t*>(data->GetPcm());
}

class SoundSourceTest : public ::testing::Test
{
protected:
    void Start(int intervalMs = 30) { ASSERT_TRUE(engine.Initialize(-1, intervalMs)); }
    SoundEngine engine;
};
} // namespace

TEST_F(SoundSourceTest, SingleBufferPlaysPausesResumesAndEnds)
{
    Start();
    SoundData* data = engine.LoadSound(WriteRamp("single.wav", 0.4).c_str(), 0.0f);
    ASSERT_NE(data, nullptr);
    SoundSource* source = engine.CreateSource(data, true, false);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetMode(), SoundSourceMode::SingleBuffer);
    EXPECT_EQ(SourceInt(source, AL_BUFFER), static_cast<ALint>(data->GetBuffers()[0]));
    EXPECT_EQ(SourceInt(source, AL_SOURCE_RELATIVE), AL_TRUE);
    EXPECT_FALSE(engine.IsStarted(source));

    ASSERT_TRUE(engine.Play(source));
    EXPECT_TRUE(engine.IsPlaying(source));
    EXPECT_TRUE(engine.IsStarted(source));
    EXPECT_FALSE(engine.Play(source)); // already playing: nothing changes

    ASSERT_TRUE(engine.Pause(source));
    EXPECT_FALSE(engine.IsPlaying(source));
    EXPECT_TRUE(engine.IsStarted(source));
    EXPECT_TRUE(source->IsActive());
    ASSERT_TRUE(engine.Play(source)); // resumes
    EXPECT_TRUE(engine.IsPlaying(source));

    // The streaming thread notices the end.
    EXPECT_TRUE(WaitFor([&] { return !engine.IsStarted(source); }, ::Test::kPatienceMs));
    EXPECT_FALSE(engine.IsPlaying(source));

    ASSERT_TRUE(engine.Play(source));
    EXPECT_TRUE(engine.IsStarted(source));
    ASSERT_TRUE(engine.Stop(source));
    EXPECT_FALSE(engine.IsStarted(source));
    EXPECT_FALSE(engine.IsPlaying(source));

    EXPECT_FALSE(engine.Play(nullptr));
    EXPECT_FALSE(engine.Pause(nullptr));
    EXPECT_FALSE(engine.Stop(nullptr));
    EXPECT_FALSE(engine.Rewind(nullptr));
    EXPECT_FALSE(engine.IsStarted(nullptr));
    EXPECT_FALSE(engine.IsPlaying(nullptr));
}

TEST_F(SoundSourceTest, LoopingSingleBufferKeepsPlaying)
{
    Start();
    SoundData* data = engine.LoadSound(WriteRamp("loop.wav", 0.05).c_str(), 0.0f);
    SoundSource* source = engine.CreateSource(data, false, true);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(SourceInt(source, AL_LOOPING), AL_TRUE);
    ASSERT_TRUE(engine.Play(source));
    EXPECT_FALSE(WaitFor([&] { return !engine.IsStarted(source); }, 300));
    EXPECT_TRUE(engine.IsPlaying(source));

    ASSERT_TRUE(source->SetLooping(false));
    EXPECT_EQ(SourceInt(source, AL_LOOPING), AL_FALSE);
    EXPECT_TRUE(WaitFor([&] { return !engine.IsStarted(source); }, ::Test::kPatienceMs));
}

TEST_F(SoundSourceTest, ModesFollowTheSoundsBuffers)
{
    Start();
    const std::string name = WriteRamp("modes.wav", 0.2);
    SoundData* split = engine.LoadSound(name.c_str(), 0.5f);
    SoundData* streamed = engine.LoadStream(name.c_str(), 0.05f, 2);
    ASSERT_NE(split, nullptr);
    ASSERT_NE(streamed, nullptr);

    SoundSource* two = engine.CreateSource(split, false, false);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->GetMode(), SoundSourceMode::TwoBufferLoop);
    EXPECT_EQ(SourceInt(two, AL_BUFFERS_QUEUED), 2);
    SoundSource* stream = engine.CreateSource(streamed, false, false);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetMode(), SoundSourceMode::Streamed);
    EXPECT_EQ(SourceInt(stream, AL_BUFFERS_QUEUED), 2);

    // Queued sources loop through the streaming pass, never through OpenAL.
    for (SoundSource* source : {two, stream})
    {
        EXPECT_TRUE(source->SetLooping(true));
        EXPECT_TRUE(source->IsLooping());
        EXPECT_EQ(SourceInt(source, AL_LOOPING), AL_FALSE);
    }
    EXPECT_FALSE(two->Create(false, false));

    // A streamed sound has one file position: one source at a time.
    EXPECT_EQ(engine.CreateSource(streamed, false, false), nullptr);
    const size_t count = engine.GetSourceCount();
    ASSERT_TRUE(engine.RemoveSource(stream));
    EXPECT_EQ(engine.GetSourceCount(), count - 1);
    EXPECT_FALSE(engine.RemoveSource(stream));
    EXPECT_FALSE(engine.RemoveSource(nullptr));
    SoundSource* again = engine.CreateSource(streamed, false, false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetMode(), SoundSourceMode::Streamed);

    // Rebinding moves a source to another sound.
    SoundData* single = engine.LoadSound(name.c_str(), 0.0f);
    ASSERT_TRUE(two->SetSoundData(single));
    EXPECT_EQ(two->GetMode(), SoundSourceMode::SingleBuffer);
    EXPECT_EQ(two->GetSoundData(), single);
    ASSERT_TRUE(two->SetSoundData(nullptr));
    EXPECT_EQ(two->GetMode(), SoundSourceMode::None);
    EXPECT_EQ(two->GetSoundData(), nullptr);
}

TEST_F(SoundSourceTest, SettersStoreWhatOpenALAccepts)
{
    Start();
    SoundData* data = engine.LoadSound(WriteRamp("setters.wav", 0.05).c_str(), 0.0f);
    SoundSource* source = engine.CreateSource(data, false, false);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->SetGain(0.5f));
    ASSERT_TRUE(source->SetPitch(1.5f));
    ASSERT_TRUE(source->SetReferenceDistance(20.0f));
    ASSERT_TRUE(source->SetPosition(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(source->SetGain(-1.0f));
    EXPECT_FALSE(source->SetPitch(-1.0f));
    EXPECT_EQ(source->GetGain(), 0.5f);
    EXPECT_EQ(source->GetPitch(), 1.5f);
    EXPECT_EQ(source->GetReferenceDistance(), 20.0f);
    EXPECT_EQ(source->GetPosition()[1], 2.0f);
    ALfloat value = 0;
    alGetSourcef(source->GetALSource(), AL_GAIN, &value);
    EXPECT_EQ(value, 0.5f);
    alGetSourcef(source->GetALSource(), AL_REFERENCE_DISTANCE, &value);
    EXPECT_EQ(value, 20.0f);
}

TEST_F(SoundSourceTest, StreamedSoundEndsWithItsStartQueuedAgain)
{
    Start();
    SoundData* data = engine.LoadStream(WriteRamp("end.wav", 0.3).c_str(), 0.05f, 2);
    ASSERT_NE(data, nullptr);
    const int chunkFrames = static_cast<int>(data->GetChunkSize() / 2);
    SoundSource* source = engine.CreateSource(data, true, false);
    ASSERT_NE(source, nullptr);

    ASSERT_TRUE(engine.Play(source));
    EXPECT_TRUE(WaitFor([&] { return !engine.IsStarted(source); }, ::Test::kPatienceMs));
    // Stop takes the engine's lock, so the pass that noticed the end is over.
    ASSERT_TRUE(engine.Stop(source));
    EXPECT_NE(SourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(SourceInt(source, AL_BYTE_OFFSET), 0);
    // Both buffers hold the first two chunks: the file reads on after them.
    EXPECT_EQ(NextChunkStart(data), 2 * chunkFrames);
}

TEST_F(SoundSourceTest, StopThenPlayStartsAStreamFromTheBeginning)
{
    Start();
    SoundData* data = engine.LoadStream(WriteRamp("restart.wav", 1.0).c_str(), 0.05f, 2);
    ASSERT_NE(data, nullptr);
    const int chunkFrames = static_cast<int>(data->GetChunkSize() / 2);
    SoundSource* source = engine.CreateSource(data, true, false);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));
    // Let the pass refill a few times, so the file is well past its start.
    EXPECT_FALSE(WaitFor([&] { return !engine.IsStarted(source); }, 300));
    ASSERT_TRUE(engine.Stop(source));
    EXPECT_FALSE(engine.IsStarted(source));
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(NextChunkStart(data), 2 * chunkFrames);
    data->SeekData(2 * data->GetChunkSize());

    ASSERT_TRUE(engine.Play(source));
    EXPECT_TRUE(engine.IsPlaying(source));
    // Rewind while playing: back to the start and still playing.
    ASSERT_TRUE(engine.Rewind(source));
    EXPECT_TRUE(engine.IsPlaying(source));
    EXPECT_TRUE(engine.IsStarted(source));
    ASSERT_TRUE(engine.Stop(source));
}

TEST_F(SoundSourceTest, LoopingStreamShorterThanAChunkKeepsPlaying)
{
    Start();
    // 50 ms of audio in chunks of half a second: every refill rewinds the file.
    SoundData* data = engine.LoadStream(WriteRamp("short.wav", 0.05).c_str(), 0.5f, 2);
    ASSERT_NE(data, nullptr);
    SoundSource* source = engine.CreateSource(data, true, true);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));
    EXPECT_FALSE(WaitFor([&] { return !engine.IsStarted(source); }, 600));
    EXPECT_TRUE(WaitFor([&] { return engine.IsPlaying(source); }, ::Test::kPatienceMs));

    // Looping off: it runs out and is noticed as ended.
    ASSERT_TRUE(source->SetLooping(false));
    EXPECT_TRUE(WaitFor([&] { return !engine.IsStarted(source); }, ::Test::kPatienceMs));
}

// A looping stream of three chunks in two buffers, passes run by the test as
// buffers finish: the refill that reaches the end rewinds and reads the start,
// so across the wrap both buffers stay queued and the source plays on.
TEST_F(SoundSourceTest, LoopingStreamWrapsWithItsQueueFullAndPlaysOn)
{
    Start(600000);                     // the thread's own pass does not come during the test
    const uint32_t chunkFrames = 2205; // 0.1 s
    SoundData* data = engine.LoadStream(WriteRampFrames("wrap.wav", 3 * chunkFrames).c_str(), 0.1f, 2);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GetChunkSize(), chunkFrames * 2);
    SoundSource* source = engine.CreateSource(data, true, true);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));
    // Chunks 0 and 1 are queued; the refills read 2, then wrap to 0, 1, 2, 0.
    for (int pass = 0; pass < 5; ++pass)
    {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(
            WaitFor([&] { return SourceInt(source, AL_BUFFERS_PROCESSED) > 0; }, ::Test::kPatienceMs));
        source->UpdateStream();
        EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 2);
        EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
        EXPECT_TRUE(engine.IsPlaying(source));
    }
    ASSERT_TRUE(engine.Stop(source));
}

TEST_F(SoundSourceTest, StarvedStreamIsRestartedByThePass)
{
    // The thread's passes are a minute apart, so this test runs the pass
    // itself once the 100 ms of audio queued have run dry.
    Start(::Test::kPatienceMs);
    SoundData* data = engine.LoadStream(WriteRamp("starve.wav", 1.5).c_str(), 0.05f, 2);
    ASSERT_NE(data, nullptr);
    SoundSource* source = engine.CreateSource(data, true, false);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));
    ASSERT_TRUE(
        WaitFor([&] { return SourceInt(source, AL_SOURCE_STATE) == AL_STOPPED; }, ::Test::kPatienceMs));
    EXPECT_TRUE(engine.IsStarted(source));
    source->UpdateStream();
    EXPECT_TRUE(engine.IsPlaying(source));
    EXPECT_TRUE(engine.IsStarted(source));
    ASSERT_TRUE(engine.Stop(source));
}

TEST_F(SoundSourceTest, TwoBufferLoopRepeatsItsSecondPart)
{
    Start();
    SoundData* data = engine.LoadSound(WriteRamp("intro-loop.wav", 0.4).c_str(), 0.5f);
    ASSERT_NE(data, nullptr);
    SoundSource* source = engine.CreateSource(data, true, true);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));
    // After the first part only the second stays queued, looping in OpenAL.
    EXPECT_TRUE(WaitFor([&] { return SourceInt(source, AL_LOOPING) == AL_TRUE; }, ::Test::kPatienceMs));
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 1);
    // Longer than the second part: it has looped.
    EXPECT_FALSE(WaitFor([&] { return !engine.IsPlaying(source); }, 500));
    EXPECT_TRUE(engine.IsStarted(source));

    // Without looping both parts play once; the started flag stays.
    SoundSource* once = engine.CreateSource(data, true, false);
    ASSERT_NE(once, nullptr);
    ASSERT_TRUE(engine.Play(once));
    EXPECT_TRUE(WaitFor([&] { return !engine.IsPlaying(once); }, ::Test::kPatienceMs));
    EXPECT_EQ(SourceInt(once, AL_LOOPING), AL_FALSE);
    EXPECT_TRUE(engine.IsStarted(once));
}

TEST_F(SoundSourceTest, ShutdownWhileStreamsPlayStopsTheThreadCleanly)
{
    Start(1);
    std::vector<SoundSource*> playing;
    for (int i = 0; i < 4; ++i)
    {
        SoundData* data =
            engine.LoadStream(WriteRamp("busy" + std::to_string(i) + ".wav", 0.2).c_str(), 0.02f, 3);
        ASSERT_NE(data, nullptr);
        SoundSource* source = engine.CreateSource(data, false, true);
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(engine.Play(source));
        playing.push_back(source);
    }
    // The main thread's calls interleave with the passes.
    for (int round = 0; round < 20; ++round)
    {
        for (SoundSource* source : playing)
        {
            engine.Pause(source);
            engine.IsStarted(source);
            engine.Play(source);
            source->SetLooping(round % 2 == 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    engine.Shutdown();
    EXPECT_FALSE(engine.HasStreamThread());
    ASSERT_TRUE(engine.Initialize(-1, 1));
    engine.UnloadAll();
}
