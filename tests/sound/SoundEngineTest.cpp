// The engine over OpenAL Soft's null backend: device, listener and master
// volume, loading whole and streamed, the cache, unloading; the silent
// no-device path runs in a child process.
#include <AL/al.h>
#include <gtest/gtest.h>

#include "sound/Sound_Engine.h"
#include "tests/sound/SoundTestFiles.h"

using namespace SoundTest;

namespace
{
// Drives SoundEngine through real OpenAL calls and compares what it reports with what OpenAL
// itself holds. Most tests use a fixture whose engine is already initialized; they write a sound
// file, load it whole or as a stream, and check the buffers, the chunk sizes and the counts of
// sounds, sources and cache entries. Whole loads go into the cache and streams do not, which
// several of the counts depend on. The case without a device needs a different environment, so one
// test starts a child process that runs another, disabled test.
std::string WriteWav(const std::string& name, uint16_t channels, uint16_t bits, size_t bytes)
{
    WavDescription wav;
    wav.channels = channels;
    wav.bits = bits;
    wav.audio = CountingBytes(bytes);
    return WriteFile(name, MakeWav(wav));
}

// The size starts at -1, which a failed query leaves in place, so an error cannot pass for an
// empty buffer of 0 bytes.
ALint BufferSize(ALuint buffer)
{
    ALint size = -1;
    alGetBufferi(buffer, AL_SIZE, &size);
    return size;
}

class SoundEngineTest : public ::testing::Test
{
protected:
    // Index -1 asks for the default device and 30 is the stream interval. A failed assertion in
    // SetUp makes GoogleTest skip the test's body, so the tests can rely on a running engine.
    void SetUp() override { ASSERT_TRUE(engine.Initialize(-1, 30)); }
    SoundEngine engine;
};
} // namespace

TEST(SoundEngineLifecycle, InitializeOpensTheDefaultDeviceAndShutdownUndoesIt)
{
    SoundEngine engine;
    // The names can be listed before a device is opened, which a caller needs in order to choose
    // an index for Initialize.
    ASSERT_FALSE(engine.GetDeviceNames().empty());
    EXPECT_FALSE(engine.IsInitialized());
    engine.Shutdown(); // never initialized: nothing to do
    EXPECT_EQ(engine.GetStreamInterval(), 1);

    ASSERT_TRUE(engine.Initialize(-1, 30));
    EXPECT_TRUE(engine.IsInitialized());
    EXPECT_TRUE(engine.HasStreamThread());
    EXPECT_EQ(engine.GetStreamInterval(), 30);
    EXPECT_FALSE(engine.GetVendor().empty());
    EXPECT_FALSE(engine.GetVersion().empty());
    EXPECT_GT(engine.GetSpeedOfSound(), 300.0f);
    ASSERT_NE(engine.GetReservedSource(), nullptr);
    // The reserved source is included in the count, so an engine on which nothing has been created
    // yet already reports 1.
    EXPECT_EQ(engine.GetSourceCount(), 1u);
    EXPECT_EQ(engine.GetReservedSource()->GetMode(), SoundSourceMode::None);
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_INVERSE_DISTANCE_CLAMPED);

    // An engine that is running refuses a second Initialize and keeps its settings: the interval
    // stays 30 and the 50 is dropped.
    EXPECT_FALSE(engine.Initialize(-1, 50));
    EXPECT_EQ(engine.GetStreamInterval(), 30);

    engine.Shutdown();
    EXPECT_FALSE(engine.IsInitialized());
    EXPECT_FALSE(engine.HasStreamThread());
    EXPECT_FALSE(engine.HasLockObjects());
    EXPECT_TRUE(engine.GetVendor().empty());
    // What was read from the device is cleared too, so no value of the closed device stays
    // visible.
    EXPECT_EQ(engine.GetSpeedOfSound(), 0.0f);

    // An index past the list opens the default device too.
    ASSERT_TRUE(engine.Initialize(static_cast<int>(engine.GetDeviceNames().size()), 30));
    engine.Shutdown();
    // Index 0 is the first name in the list. It is also the third start of the same object, so
    // Shutdown has to leave it fit for use again.
    ASSERT_TRUE(engine.Initialize(0, 30));
}

TEST_F(SoundEngineTest, ListenerMasterVolumeAndDistanceModel)
{
    EXPECT_EQ(engine.GetListenerGain(), 1.0f);
    ASSERT_TRUE(engine.SetListenerGain(0.25f));
    EXPECT_EQ(engine.GetListenerGain(), 0.25f);
    // Asks OpenAL directly, since the engine's getter could return a stored number that never
    // reached the listener. 0.25 is exact in binary, so plain equality holds.
    ALfloat gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.25f);
    // OpenAL does not accept a negative gain. The engine reports the refusal and its own value
    // stays at the last good one.
    EXPECT_FALSE(engine.SetListenerGain(-1.0f));
    EXPECT_EQ(engine.GetListenerGain(), 0.25f);

    ASSERT_TRUE(engine.SetListenerPosition(1.0f, 2.0f, 3.0f));
    ALfloat x = 0, y = 0, z = 0;
    alGetListener3f(AL_POSITION, &x, &y, &z);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(z, 3.0f);
    EXPECT_EQ(engine.GetListenerPosition()[2], 3.0f);

    // The position in this array is the engine's own number for the model: 2, for example, is
    // AL_INVERSE_DISTANCE_CLAMPED, the model that Initialize sets.
    const ALenum models[7] = {AL_NONE,
                              AL_INVERSE_DISTANCE,
                              AL_INVERSE_DISTANCE_CLAMPED,
                              AL_LINEAR_DISTANCE,
                              AL_LINEAR_DISTANCE_CLAMPED,
                              AL_EXPONENT_DISTANCE,
                              AL_EXPONENT_DISTANCE_CLAMPED};
    for (int model = 0; model < 7; ++model)
    {
        ASSERT_TRUE(engine.SetDistanceModel(model));
        EXPECT_EQ(engine.GetDistanceModel(), model);
        EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), models[model]);
    }
    // Numbers outside the table are refused and change nothing.
    EXPECT_FALSE(engine.SetDistanceModel(7));
    EXPECT_FALSE(engine.SetDistanceModel(-1));
    // 6 is left from the last pass of the loop, so neither refused number has touched the engine's
    // value or OpenAL's.
    EXPECT_EQ(engine.GetDistanceModel(), 6);
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_EXPONENT_DISTANCE_CLAMPED);
}

TEST_F(SoundEngineTest, LoadSoundSplitsIntoTwoBuffersOnWholeSampleFrames)
{
    const std::string name = WriteWav("split.wav", 2, 16, 1000);

    SoundData* whole = engine.LoadSound(name.c_str(), 0.0f);
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->GetBufferCount(), 1u);
    EXPECT_EQ(BufferSize(whole->GetBuffers()[0]), 1000);
    // The samples now live in the OpenAL buffer; the engine's sound keeps neither its own copy nor
    // the open file.
    EXPECT_EQ(whole->GetPcm(), nullptr);
    EXPECT_FALSE(whole->IsOpen());

    SoundData* quarter = engine.LoadSound(name.c_str(), 0.25f);
    ASSERT_NE(quarter, nullptr);
    ASSERT_EQ(quarter->GetBufferCount(), 2u);
    EXPECT_EQ(quarter->GetSplitFraction(), 0.25f);
    // A quarter of 1000 is 250 bytes, which is 62.5 frames of 4. Rounded down to 62 frames that is
    // 248, and the remaining 752 go into the second buffer, so no frame is cut in two.
    EXPECT_EQ(BufferSize(quarter->GetBuffers()[0]), 248);
    EXPECT_EQ(BufferSize(quarter->GetBuffers()[1]), 752);

    SoundData* over = engine.LoadSound(name.c_str(), 1.5f);
    ASSERT_NE(over, nullptr);
    // 1.5 is brought down to 1.0. The first buffer then takes the whole sound, and the second
    // still exists but is empty.
    EXPECT_EQ(over->GetSplitFraction(), 1.0f);
    EXPECT_EQ(BufferSize(over->GetBuffers()[0]), 1000);
    EXPECT_EQ(BufferSize(over->GetBuffers()[1]), 0);

    // Below the range is 0: one buffer that plays again and again.
    SoundData* negative = engine.LoadSound(name.c_str(), -0.5f);
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->GetBufferCount(), 1u);
    EXPECT_EQ(negative->GetSplitFraction(), 0.0f);

    // The cache is keyed by name and the stored (clamped) split value.
    EXPECT_EQ(engine.FindSoundData(name.c_str(), 0.0f), whole);
    EXPECT_EQ(engine.FindSoundData(name.c_str(), 0.25f), quarter);
    EXPECT_EQ(engine.FindSoundData(name.c_str(), 1.0f), over);
    // The lookup does not clamp what it is asked for: the sound loaded with 1.5 is found under 1.0
    // only.
    EXPECT_EQ(engine.FindSoundData(name.c_str(), 1.5f), nullptr);
    EXPECT_EQ(engine.FindSoundData("other.wav", 0.0f), nullptr);
    // Four loads give four sounds, although the first and the last share the same name and split
    // of 0. LoadSound makes a new sound each time, and a lookup by that key gives the earlier one,
    // so a caller who wants to share a sound has to call FindSoundData first.
    EXPECT_EQ(engine.GetSoundDataCount(), 4u);
    EXPECT_EQ(engine.GetCacheSize(), 4u);
}

TEST_F(SoundEngineTest, LoadSoundOrStreamStreamsFromTheThreshold)
{
    // 8-bit mono: one byte per sample frame, so both sizes are exact.
    const std::string atThreshold = WriteWav("at.wav", 1, 8, SoundEngine::kStreamThreshold);
    // One byte under the limit. With the file above it shows that the threshold itself already
    // counts as streaming.
    const std::string below = WriteWav("below.wav", 1, 8, SoundEngine::kStreamThreshold - 1);

    SoundData* streamed = engine.LoadSoundOrStream(atThreshold.c_str(), SoundEngine::kStreamThreshold);
    ASSERT_NE(streamed, nullptr);
    EXPECT_TRUE(streamed->IsStreamed());
    EXPECT_TRUE(streamed->IsOpen());
    ASSERT_EQ(streamed->GetBufferCount(), 2u);
    // Half a second of 8-bit mono at 22050 Hz is 11025 bytes.
    EXPECT_EQ(streamed->GetChunkSize(), 22050u / 2);
    EXPECT_EQ(BufferSize(streamed->GetBuffers()[0]), 22050 / 2);
    // A stream keeps its own place in its file, so it is not put in the cache for others to find.
    EXPECT_EQ(engine.FindSoundData(atThreshold.c_str(), 0.0f), nullptr);

    SoundData* loaded = engine.LoadSoundOrStream(below.c_str(), SoundEngine::kStreamThreshold);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->IsStreamed());
    EXPECT_EQ(loaded->GetBufferCount(), 1u);
    EXPECT_EQ(engine.FindSoundData(below.c_str(), 0.0f), loaded);

    // A second stream of the same file is a sound of its own.
    SoundData* again = engine.LoadSoundOrStream(atThreshold.c_str(), SoundEngine::kStreamThreshold);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, streamed);
    // Two streams and one whole sound exist, but the whole one alone is in the cache.
    EXPECT_EQ(engine.GetSoundDataCount(), 3u);
    EXPECT_EQ(engine.GetCacheSize(), 1u);
}

TEST_F(SoundEngineTest, LoadStreamMakesWholeFrameChunksAndAtLeastTwoBuffers)
{
    // One second of 16-bit stereo, 88200 bytes.
    const std::string name = WriteWav("stream.wav", 2, 16, 22050 * 4);
    SoundData* three = engine.LoadStream(name.c_str(), 0.1f, 3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->GetBufferCount(), 3u);
    // A tenth of a second of 88200 bytes is 8820, or 2205 whole frames. Three such chunks fit into
    // the file, so each buffer starts out full.
    EXPECT_EQ(three->GetChunkSize(), 8820u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(BufferSize(three->GetBuffers()[i]), 8820);

    // Tries two limits at once. 0.0501 seconds come to 4418.82 bytes, which is not a whole number
    // of frames, so the chunk must be rounded to a multiple of 4; and the one buffer asked for is
    // raised to two.
    SoundData* one = engine.LoadStream(name.c_str(), 0.0501f, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetBufferCount(), 2u);
    EXPECT_EQ(one->GetChunkSize() % 4, 0u);

    // A chunk never holds more than the whole sound.
    SoundData* longChunks = engine.LoadStream(name.c_str(), 10.0f, 2);
    ASSERT_NE(longChunks, nullptr);
    // Ten seconds would be 882000 bytes, so the chunk is cut to the 88200 there are. The first
    // fill uses up the sound and nothing is left for the second buffer.
    EXPECT_EQ(longChunks->GetChunkSize(), 22050u * 4);
    EXPECT_EQ(BufferSize(longChunks->GetBuffers()[1]), 0);
}

TEST_F(SoundEngineTest, OggVorbisLoadsWholeAndStreamed)
{
    const uint32_t rate = 22050;
    const std::vector<int16_t> tone = MakeTone(330.0, rate, rate, 1);
    // The ending in capitals also checks that the engine recognizes the kind in any case.
    const std::string name = WriteFile("tone.OGG", EncodeOgg(tone, 1, rate));

    SoundData* whole = engine.LoadSoundOrStream(name.c_str(), SoundEngine::kStreamThreshold);
    ASSERT_NE(whole, nullptr);
    EXPECT_FALSE(whole->IsStreamed());
    EXPECT_EQ(BufferSize(whole->GetBuffers()[0]), static_cast<ALint>(tone.size() * 2));

    // The same file with a limit of 1000 bytes is streamed, so the size and not the file kind
    // decides.
    SoundData* streamed = engine.LoadSoundOrStream(name.c_str(), 1000);
    ASSERT_NE(streamed, nullptr);
    EXPECT_TRUE(streamed->IsStreamed());
    // Half a second of mono is 11025 samples of 2 bytes, which equals the rate. The two buffers
    // together hold the full second of 44100 bytes.
    EXPECT_EQ(streamed->GetChunkSize(), rate);
    EXPECT_EQ(BufferSize(streamed->GetBuffers()[0]), static_cast<ALint>(rate));
    EXPECT_EQ(BufferSize(streamed->GetBuffers()[1]), static_cast<ALint>(rate));
}

TEST_F(SoundEngineTest, FailedLoadsLeaveNothingBehind)
{
    EXPECT_EQ(engine.LoadSound(TempPath("missing.wav").c_str(), 0.0f), nullptr);
    EXPECT_EQ(engine.LoadSound("song.mp3", 0.0f), nullptr);
    WavDescription bad;
    bad.audio = CountingBytes(100);
    // The file exists and has audio, so the loads below get past opening it and fail on its
    // header.
    bad.blockAlign = 0;
    const std::string badName = WriteFile("zero-align.wav", MakeWav(bad));
    EXPECT_EQ(engine.LoadSound(badName.c_str(), 0.5f), nullptr);
    EXPECT_EQ(engine.LoadStream(badName.c_str(), 0.5f, 2), nullptr);
    EXPECT_EQ(engine.LoadSoundOrStream(badName.c_str(), 10), nullptr);
    EXPECT_EQ(engine.LoadSoundOrStream(TempPath("bad.ogg").c_str(), 10), nullptr);
    // A load that fails part of the way must not leave its sound in the list or in the cache,
    // where a later lookup could find it.
    EXPECT_EQ(engine.GetSoundDataCount(), 0u);
    EXPECT_EQ(engine.GetCacheSize(), 0u);
    EXPECT_EQ(engine.CreateSource(nullptr, false, false), nullptr);
    // Just the reserved source; the refused one was not counted.
    EXPECT_EQ(engine.GetSourceCount(), 1u);
}

TEST_F(SoundEngineTest, UnloadAllEmptiesSourcesSoundsAndCache)
{
    const std::string name = WriteWav("unload.wav", 1, 16, 2000);
    SoundData* data = engine.LoadSound(name.c_str(), 0.0f);
    ASSERT_NE(data, nullptr);
    SoundSource* source = engine.CreateSource(data, false, true);
    ASSERT_NE(source, nullptr);
    // One source is playing when UnloadAll comes, so it has to cope with a buffer in use and not
    // just with idle ones.
    ASSERT_TRUE(engine.Play(source));
    SoundData* streamed = engine.LoadStream(WriteWav("unload2.wav", 1, 16, 20000).c_str(), 0.05f, 2);
    // Covers a failed LoadStream as well, since CreateSource gives null for null.
    ASSERT_NE(engine.CreateSource(streamed, true, false), nullptr);
    // The two sources made here and the reserved one.
    EXPECT_EQ(engine.GetSourceCount(), 3u);
    const uint64_t load = engine.GetLoadNumber();

    engine.UnloadAll();
    // What a caller took in the old load is told apart from what it takes
    // in the new one, and from what any other engine hands out.
    EXPECT_NE(engine.GetLoadNumber(), load);
    EXPECT_NE(SoundEngine().GetLoadNumber(), engine.GetLoadNumber());
    EXPECT_EQ(engine.GetSourceCount(), 0u);
    // UnloadAll takes the reserved source too, so the count falls to 0 and not to the 1 of a fresh
    // engine. Code that uses GetReservedSource must expect null afterwards.
    EXPECT_EQ(engine.GetReservedSource(), nullptr);
    EXPECT_EQ(engine.GetSoundDataCount(), 0u);
    EXPECT_EQ(engine.GetCacheSize(), 0u);
    EXPECT_EQ(engine.FindSoundData(name.c_str(), 0.0f), nullptr);

    // The engine goes on: new sounds load and play.
    data = engine.LoadSound(name.c_str(), 0.0f);
    // Both pointers from before UnloadAll are given new values before they are used again.
    ASSERT_NE(data, nullptr);
    source = engine.CreateSource(data, false, false);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(engine.Play(source));
}

TEST(SoundEngineNoDevice, RunsSilentInAProcessWithoutADevice)
{
    // OpenAL Soft takes its driver list from the environment once in a process, so the setting
    // cannot be tried out in this one. The result 0 is the exit code of a child whose tests
    // passed.
    EXPECT_EQ(RunChildTest("DISABLED_SoundEngineNoDeviceChild.*", {"ALSOFT_DRIVERS=no-such-backend"}), 0);
}

// The DISABLED_ prefix keeps this out of a normal run, where a device can be opened and the first
// check would fail.
TEST(DISABLED_SoundEngineNoDeviceChild, EveryCallFailsQuietly)
{
    SoundEngine engine;
    EXPECT_FALSE(engine.Initialize(-1, 30));
    EXPECT_FALSE(engine.IsInitialized());
    EXPECT_FALSE(engine.HasStreamThread());
    EXPECT_FALSE(engine.HasLockObjects());
    EXPECT_EQ(engine.GetSourceCount(), 0u);

    // The file is a good one, so the null results below come from the missing device and not from
    // the load itself.
    const std::string name = WriteWav("silent.wav", 1, 16, 2000);
    EXPECT_EQ(engine.LoadSound(name.c_str(), 0.0f), nullptr);
    EXPECT_EQ(engine.LoadSoundOrStream(name.c_str(), SoundEngine::kStreamThreshold), nullptr);
    // A real object instead of null, because CreateSource refuses null even with a device. The
    // same goes for the source below.
    SoundData unused;
    EXPECT_EQ(engine.CreateSource(&unused, false, false), nullptr);
    SoundSource source;
    EXPECT_FALSE(engine.Play(&source));
    EXPECT_FALSE(engine.Stop(&source));
    EXPECT_FALSE(engine.Rewind(&source));
    EXPECT_FALSE(engine.IsPlaying(&source));
    EXPECT_FALSE(engine.IsStarted(&source));
    EXPECT_FALSE(engine.RemoveSource(&source));
    EXPECT_FALSE(engine.SetListenerGain(0.5f));
    EXPECT_FALSE(engine.SetListenerPosition(1.0f, 0.0f, 0.0f));
    // With nothing loaded and no device open, both calls must still return normally.
    engine.UnloadAll();
    engine.Shutdown();
    // A second try fails the same way.
    EXPECT_FALSE(engine.Initialize(0, 30));
    EXPECT_FALSE(engine.HasStreamThread());
}

// A WAV written to a pipe: its writer could not go back to fill in the data
// size, which says 0x7FFFF000, far past the end of the file. Streamed, it
// gives the same whole frames, in the same order, as the whole load.
TEST_F(SoundEngineTest, APipedWavStreamsTheFramesItHolds)
{
    WavDescription wav;
    wav.channels = 2;
    wav.audio = ToBytes(MakeTone(440.0, wav.rate, wav.rate / 2, 2));
    // The tone is half a second of stereo, 44100 bytes, so this one byte makes 44101 and cannot
    // fill a frame.
    wav.audio.push_back(7); // part of a frame the writer was cut off in
    wav.claimedDataSize = 0x7FFFF000;
    const std::string name = WriteFile("piped.wav", MakeWav(wav));

    SoundData whole;
    ASSERT_EQ(whole.LoadWhole(name.c_str()), kSoundOk);
    const Bytes frames(whole.GetPcm(), whole.GetPcm() + whole.GetFormat().dataSize);
    // The whole load has dropped the odd byte and ignored the claimed size. Its result is the
    // reference for the stream below.
    ASSERT_EQ(frames.size(), wav.audio.size() - 1);

    SoundData* streamed = engine.LoadSoundOrStream(name.c_str(), 1000);
    ASSERT_NE(streamed, nullptr);
    ASSERT_TRUE(streamed->IsStreamed());
    EXPECT_GT(BufferSize(streamed->GetBuffers()[0]), 0) << "the first buffer holds audio";
    // Loading the stream has already read from the file to fill the buffers, so reading has to go
    // back to the first frame for the comparison.
    streamed->RewindData();
    Bytes read;
    // bytes starts at 1 just to enter the loop, and a chunk of 0 bytes ends it. The second
    // condition ends it as well if the stream gives more than the file holds, so a wrong size
    // cannot keep the test running on and on.
    for (uint32_t bytes = 1; bytes != 0 && read.size() <= frames.size();)
    {
        ASSERT_EQ(streamed->ReadChunk(bytes), kSoundOk);
        read.insert(read.end(), streamed->GetPcm(), streamed->GetPcm() + bytes);
    }
    EXPECT_EQ(read.size(), frames.size());
    // Compared inside EXPECT_TRUE, so a mismatch does not print both arrays; the size check above
    // tells whether the length was at fault.
    EXPECT_TRUE(read == frames);
}
