// Opening and parsing sound files: names, the WAV chunk walk and its
// failures, the OpenAL format tables, Ogg Vorbis streams.
#include <AL/al.h>
#include <cstring>
#include <gtest/gtest.h>

#include "sound/Sound_Data.h"
#include "sound/Sound_VorbisEntryPoints.h"
#include "sound/Sound_WavReader.h"
#include "tests/sound/SoundTestFiles.h"

using namespace SoundTest;

namespace
{
// Runs SoundData over small sound files that the tests write themselves, so that the right answer
// to each check is known beforehand. A WAV test describes a file, turns it into bytes with MakeWav
// and opens it; an Ogg test encodes a tone and decodes it again. From there most checks follow the
// object's own path: open, read the format, set a chunk size, read chunks, rewind, close, or load
// whole in one call. Audio made of counting bytes shows by its values where a read began. Ogg
// decoding needs the Vorbis entry points, which the process shares, so the fixture loads them
// before each test.
class SoundDataTest : public ::testing::Test
{
protected:
    // The result is not checked, because a repeated load returns 0 rather than 1 when the table is
    // already there, as OggNeedsTheDecoderTable shows.
    void SetUp() override { LoadVorbisEntryPoints(); }
};

// Four bytes make one sample frame here. The rate stays at its default, and the duration checks
// below count on that being 22050, which is 88200 bytes a second.
WavDescription Stereo16(size_t bytes)
{
    WavDescription wav;
    wav.channels = 2;
    wav.bits = 16;
    wav.audio = CountingBytes(bytes);
    return wav;
}

// The file stays on disk after the call, so a test can reach it again through TempPath with the
// same name. A later call with that name replaces its content.
int32_t OpenBytes(SoundData& data, const std::string& name, const Bytes& bytes)
{
    return data.Open(WriteFile(name, bytes).c_str());
}
} // namespace

TEST_F(SoundDataTest, FileKindComesFromTheLastThreeCharactersInAnyCase)
{
    SoundData data;
    EXPECT_EQ(data.DetectFileKind("a.WaV"), kSoundOk);
    EXPECT_EQ(data.GetFileKind(), kSoundFileWav);
    EXPECT_EQ(data.DetectFileKind("music.oGg"), kSoundOk);
    EXPECT_EQ(data.GetFileKind(), kSoundFileOgg);
    // Three characters are enough: the kind comes from the ending alone, with no dot or base name
    // needed.
    EXPECT_EQ(data.DetectFileKind("wav"), kSoundOk);
    EXPECT_EQ(data.DetectFileKind("song.mp3"), kSoundUnusable);
    // A name shorter than three characters has no ending to look at and counts as a file that
    // cannot be opened, while a full but unknown ending is unusable. Open passes the same code on.
    EXPECT_EQ(data.DetectFileKind("ab"), kSoundCannotOpen);
    EXPECT_EQ(data.Open("ab"), kSoundCannotOpen);
    // The ending is known in both names, so this code comes from the missing file and not from the
    // kind check. The WAV and the Ogg path must agree on it.
    EXPECT_EQ(data.Open(TempPath("missing.wav").c_str()), kSoundCannotOpen);
    EXPECT_EQ(data.Open(TempPath("missing.ogg").c_str()), kSoundCannotOpen);
}

TEST_F(SoundDataTest, WavOpensAtTheStartOfItsAudio)
{
    WavDescription wav = Stereo16(1000);
    // 8000 frames a second of 4 bytes give 32000 bytes a second, so 1000 bytes last 0.03125
    // seconds.
    wav.rate = 8000;
    SoundData data;
    ASSERT_EQ(OpenBytes(data, "plain.wav", MakeWav(wav)), kSoundOk);
    const SoundFormatInfo& format = data.GetFormat();
    EXPECT_EQ(format.formatKind, kFormatPcm);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.samplesPerSecond, 8000u);
    EXPECT_EQ(format.blockAlign, 4);
    EXPECT_EQ(format.dataSize, 1000u);
    // The audio starts after 12 bytes of RIFF header, 8 + 16 of the fmt chunk and 8 of the data
    // chunk's own header: 44.
    EXPECT_EQ(format.dataOffset, 44u);
    EXPECT_DOUBLE_EQ(data.GetDuration(), 1000.0 / 32000.0);
    EXPECT_EQ(data.GetALFormat(), alGetEnumValue("AL_FORMAT_STEREO16"));
    EXPECT_TRUE(data.IsOpen());
    EXPECT_EQ(std::string(data.GetFileName().c_str()), TempPath("plain.wav"));

    // Reading goes on from the first audio byte and stops at its end.
    data.SetChunkSize(600);
    uint32_t got = 0;
    ASSERT_EQ(data.ReadChunk(got), kSoundOk);
    ASSERT_EQ(got, 600u);
    EXPECT_EQ(std::memcmp(data.GetPcm(), CountingBytes(600).data(), 600), 0);
    ASSERT_EQ(data.ReadChunk(got), kSoundOk);
    EXPECT_EQ(got, 400u);
    // Counting bytes wrap at 256, so the byte at offset 600 is 600 - 512 = 88. Finding it first
    // proves that the second chunk goes on where the first ended.
    EXPECT_EQ(data.GetPcm()[0], static_cast<uint8_t>(600));
    // The end of the audio is not an error: the call succeeds and reports 0 bytes, which is how a
    // reading loop knows to stop.
    ASSERT_EQ(data.ReadChunk(got), kSoundOk);
    EXPECT_EQ(got, 0u);
    ASSERT_EQ(data.RewindData(), kSoundOk);
    ASSERT_EQ(data.ReadChunk(got), kSoundOk);
    EXPECT_EQ(got, 600u);
    EXPECT_EQ(data.GetPcm()[0], 0);

    EXPECT_EQ(data.CloseFile(), kSoundOk);
    EXPECT_FALSE(data.IsOpen());
    // Once the file is closed, reading, rewinding and choosing a format each answer with a code of
    // their own instead of working on the old state.
    EXPECT_EQ(data.ReadChunk(got), kSoundNothingOpen);
    EXPECT_EQ(data.RewindData(), kSoundNothingOpen);
    EXPECT_EQ(data.ChooseALFormat(), kSoundNothingOpen);
}

TEST_F(SoundDataTest, WavLayoutsThatAreRead)
{
    struct Case
    {
        const char* what;
        WavDescription wav;
    };
    std::vector<Case> cases;
    // The fmt chunk comes in three lengths: 16 for plain PCM, 18 with an extension size field, 40
    // for the extensible record. The last one needs its own tag and a channel mask; 0x3 is front
    // left and front right.
    for (uint32_t size : {16u, 18u, 40u})
    {
        WavDescription wav = Stereo16(400);
        wav.formatChunkSize = size;
        if (size == 40)
        {
            wav.formatTag = 0xFFFE;
            wav.channelMask = 0x3;
        }
        cases.push_back({size == 16 ? "fmt of 16" : size == 18 ? "fmt of 18" : "fmt of 40", wav});
    }
    // RIFF pads a chunk of odd length to an even one, so the walk has to step over 8 bytes for
    // these 7. Stepping over 7 would put it one byte before the next chunk header and it would not
    // find the data chunk.
    WavDescription odd = Stereo16(400);
    odd.extraChunkId = "LIST";
    odd.extraChunk = CountingBytes(7, 200);
    cases.push_back({"odd chunk before data", odd});
    WavDescription upper = Stereo16(400);
    upper.extraChunkId = "junk";
    upper.extraChunk = CountingBytes(10);
    cases.push_back({"even chunk before data", upper});
    // The reader cannot stop at the data chunk here, since the format is still to come. It has to
    // note where the audio lies, walk on to fmt, and go back for the first read.
    WavDescription late = Stereo16(400);
    late.dataBeforeFormat = true;
    cases.push_back({"data before fmt", late});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SoundData data;
        // Each case writes the same file again. The SoundData of the pass before is already
        // destroyed by then, as it lives inside the loop.
        ASSERT_EQ(OpenBytes(data, "layout.wav", MakeWav(c.wav)), kSoundOk);
        EXPECT_EQ(data.GetFormat().dataSize, 400u);
        EXPECT_EQ(data.GetALFormat(), alGetEnumValue("AL_FORMAT_STEREO16"));
        EXPECT_DOUBLE_EQ(data.GetDuration(), 400.0 / (22050.0 * 4));
        // One chunk takes in the whole audio, so a single comparison covers every byte and would
        // show a start that is off by the length of a skipped chunk.
        data.SetChunkSize(400);
        uint32_t got = 0;
        ASSERT_EQ(data.ReadChunk(got), kSoundOk);
        ASSERT_EQ(got, 400u);
        EXPECT_EQ(std::memcmp(data.GetPcm(), CountingBytes(400).data(), 400), 0);
    }
}

TEST_F(SoundDataTest, BadWavFilesGiveUnusableAndNothingElse)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // The description is taken by value, so wav can be reset and reused for the next case once add
    // returns.
    auto add = [&cases](const char* what, WavDescription wav) { cases.push_back({what, MakeWav(wav)}); };

    WavDescription wav = Stereo16(400);
    // The block align is what byte counts are divided by to get whole frames, so a zero must be
    // refused before any such division.
    wav.blockAlign = 0;
    add("zero block align", wav);
    wav = Stereo16(400);
    // Two channels of 16 bits need 4 bytes a frame; 3 contradicts the other fields.
    wav.blockAlign = 3;
    add("block align not matching the channels", wav);
    wav = Stereo16(0);
    add("no audio", wav);
    // Three bytes round down to zero frames of 4, which leaves no audio, just as in the case
    // before.
    wav = Stereo16(3);
    add("less than one sample frame", wav);
    // 600 bytes are exactly 100 frames of 6 bytes, so the length is fine and the bit depth alone
    // is the reason to refuse.
    wav = Stereo16(600);
    wav.bits = 24;
    add("24-bit", wav);
    wav = Stereo16(400);
    wav.bits = 32;
    // Tag 3 is IEEE float in the WAV format; the samples are well formed but not PCM.
    wav.formatTag = 3;
    add("float format", wav);
    wav = Stereo16(400);
    wav.channels = 0;
    wav.blockAlign = 0;
    add("no channels", wav);
    wav = Stereo16(400);
    wav.channels = 3;
    add("three channels", wav);
    wav = Stereo16(400);
    wav.formatChunkSize = 42;
    add("fmt larger than the extensible record", wav);
    wav = Stereo16(400);
    wav.formatTag = 0xFFFE;
    wav.formatChunkSize = 40;
    // The header itself is valid, but the format table has a rear pair for 16 bits only.
    // ExtensibleRearPairOf16BitsOpens is the same file with 16 bits and does open.
    wav.channelMask = 0x30;
    wav.bits = 8;
    add("rear pair of 8 bits", wav);

    Bytes good = MakeWav(Stereo16(400));
    // 36 bytes are the RIFF header and the complete fmt chunk, so the walk reaches the end of the
    // file just where the data chunk would begin.
    Bytes noData(good.begin(), good.begin() + 36);
    cases.push_back({"no data chunk", noData});
    // One byte less than the 12 of the RIFF header.
    Bytes shortHeader(good.begin(), good.begin() + 11);
    cases.push_back({"short header", shortHeader});
    // The content of fmt starts at byte 20, so 10 of its 16 bytes are there.
    Bytes shortFormat(good.begin(), good.begin() + 30);
    cases.push_back({"short format chunk", shortFormat});
    Bytes notRiff = good;
    std::memcpy(notRiff.data(), "RIFX", 4);
    cases.push_back({"not RIFF", notRiff});
    Bytes notWave = good;
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    cases.push_back({"not WAVE", notWave});
    cases.push_back({"empty file", Bytes{}});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SoundData data;
        EXPECT_EQ(OpenBytes(data, "bad.wav", c.bytes), kSoundUnusable);
        // A failed open leaves the object as if nothing had been opened: no file, no name and a
        // format set back to zero.
        EXPECT_FALSE(data.IsOpen());
        EXPECT_TRUE(data.GetFileName().empty());
        EXPECT_EQ(data.GetFormat().dataSize, 0u);
        // OpenBytes has left the file in place, so the whole load meets the same bytes, on an
        // object that has just failed once. It must not leave a sample block behind either.
        EXPECT_EQ(data.LoadWhole(TempPath("bad.wav").c_str()), kSoundUnusable);
        EXPECT_EQ(data.GetPcm(), nullptr);
    }
}

// A data size past the end of the file, as a streaming writer leaves it
// (it cannot go back to fill in the size when writing to a pipe), gives the
// whole frames the file holds, for streaming and for a whole load alike.
TEST_F(SoundDataTest, DataSizePastTheEndGivesTheWholeFramesPresent)
{
    struct Case
    {
        const char* what;
        size_t present;
        // Wide enough to hold 0xFFFFFFFF as a positive number.
        int64_t claimed;
        uint32_t frames;
    };
    // The audio present decides, not the claim. With 402 bytes present and 0x7FFFF000 claimed, 402
    // / 4 gives 100 whole frames, and the last 2 bytes are left out.
    const Case cases[] = {{"one byte past the end", 400, 401, 100},
                          {"size a streaming writer leaves", 400, 0x7FFFF000, 100},
                          {"largest size", 400, 0xFFFFFFFF, 100},
                          {"a partial frame at the end", 402, 0x7FFFF000, 100},
                          {"exactly the file", 400, 400, 100}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WavDescription wav = Stereo16(c.present);
        wav.claimedDataSize = c.claimed;
        const Bytes bytes = MakeWav(wav);
        SoundData data;
        ASSERT_EQ(OpenBytes(data, "piped.wav", bytes), kSoundOk);
        EXPECT_EQ(data.GetFormat().dataSize, c.frames * 4);
        EXPECT_DOUBLE_EQ(data.GetDuration(), c.frames * 4 / (22050.0 * 4));
        data.SetChunkSize(4096);
        uint32_t got = 0;
        ASSERT_EQ(data.ReadChunk(got), kSoundOk);
        // Stops the test here on a wrong count, since the comparisons below use got as their
        // length for both objects.
        ASSERT_EQ(got, c.frames * 4);
        EXPECT_EQ(std::memcmp(data.GetPcm(), CountingBytes(got).data(), got), 0);

        SoundData whole;
        ASSERT_EQ(whole.LoadWhole(TempPath("piped.wav").c_str()), kSoundOk);
        ASSERT_EQ(whole.GetFormat().dataSize, c.frames * 4);
        EXPECT_EQ(std::memcmp(whole.GetPcm(), CountingBytes(got).data(), got), 0);
    }
}

// A chunk size that is not whole frames reads the whole frames within it;
// the next chunk starts where that one ended, on a frame.
TEST_F(SoundDataTest, AChunkSizeThatIsNotWholeFramesReadsWholeFramesInStep)
{
    SoundData data;
    ASSERT_EQ(OpenBytes(data, "frames.wav", MakeWav(Stereo16(1000))), kSoundOk);
    // 402 holds 100 frames of 4 bytes and 2 bytes over, so each full read gives 400. Reading all
    // 402 would start the second chunk in the middle of a frame and swap left and right from there
    // on.
    data.SetChunkSize(402);
    const Bytes audio = CountingBytes(1000);
    for (uint32_t start : {0u, 400u, 800u})
    {
        uint32_t got = 0;
        ASSERT_EQ(data.ReadChunk(got), kSoundOk);
        ASSERT_EQ(got, start == 800 ? 200u : 400u) << start;
        EXPECT_EQ(std::memcmp(data.GetPcm(), audio.data() + start, got), 0) << start;
    }
    // Starts at 1 so that the 0 below can only have been written by ReadChunk.
    uint32_t got = 1;
    ASSERT_EQ(data.ReadChunk(got), kSoundOk);
    EXPECT_EQ(got, 0u);
}

TEST_F(SoundDataTest, HeaderIdsIgnoreCaseAndATrailingPartialFrameIsDropped)
{
    // 402 bytes are 100 frames and half of another, which leaves 400.
    WavDescription wav = Stereo16(402);
    Bytes bytes = MakeWav(wav);
    // The ids sit at byte 0 (RIFF), 8 (WAVE) and 12 (the first chunk), and each is overwritten
    // with the other case.
    std::memcpy(bytes.data(), "riff", 4);
    std::memcpy(bytes.data() + 8, "wave", 4);
    std::memcpy(bytes.data() + 12, "FMT ", 4);
    SoundData data;
    ASSERT_EQ(OpenBytes(data, "case.wav", bytes), kSoundOk);
    EXPECT_EQ(data.GetFormat().dataSize, 400u);
}

// Needs no file and no decoder, since ChooseALFormatName works from the file kind and the format
// fields alone.
TEST(SoundFormatTable, ChoosesTheOpenALFormatOfEachLayout)
{
    struct Case
    {
        int32_t fileKind;
        int32_t formatKind;
        uint16_t channels;
        uint16_t bits;
        uint32_t mask;
        const char* name; // null: no format
    };
    // The same layout can have a format in one kind and none in another. Six channels of 16 bits
    // work for Ogg, where the order is fixed by Vorbis, and for an extensible WAV with mask 0x3F,
    // but not for a plain WAV, which does not say which speaker each channel is for. The mask must
    // match exactly, not just in its number of bits: 0x60F also names six speakers, yet has no
    // format.
    const Case cases[] = {
        {kSoundFileOgg, kFormatPcm, 1, 16, 0, "AL_FORMAT_MONO16"},
        {kSoundFileOgg, kFormatPcm, 2, 16, 0, "AL_FORMAT_STEREO16"},
        {kSoundFileOgg, kFormatPcm, 3, 16, 0, nullptr},
        {kSoundFileOgg, kFormatPcm, 4, 16, 0, "AL_FORMAT_QUAD16"},
        {kSoundFileOgg, kFormatPcm, 6, 16, 0, "AL_FORMAT_51CHN16"},
        {kSoundFileWav, kFormatPcm, 1, 8, 0, "AL_FORMAT_MONO8"},
        {kSoundFileWav, kFormatPcm, 1, 16, 0, "AL_FORMAT_MONO16"},
        {kSoundFileWav, kFormatPcm, 2, 8, 0, "AL_FORMAT_STEREO8"},
        {kSoundFileWav, kFormatPcm, 2, 16, 0, "AL_FORMAT_STEREO16"},
        {kSoundFileWav, kFormatPcm, 4, 16, 0, "AL_FORMAT_QUAD16"},
        {kSoundFileWav, kFormatPcm, 4, 8, 0, nullptr},
        {kSoundFileWav, kFormatPcm, 6, 16, 0, nullptr},
        {kSoundFileWav, kFormatExtensible, 1, 8, 0x4, "AL_FORMAT_MONO8"},
        {kSoundFileWav, kFormatExtensible, 1, 16, 0x4, "AL_FORMAT_MONO16"},
        {kSoundFileWav, kFormatExtensible, 1, 16, 0x1, nullptr},
        {kSoundFileWav, kFormatExtensible, 2, 8, 0x3, "AL_FORMAT_STEREO8"},
        {kSoundFileWav, kFormatExtensible, 2, 16, 0x3, "AL_FORMAT_STEREO16"},
        {kSoundFileWav, kFormatExtensible, 2, 16, 0x30, "AL_FORMAT_REAR16"},
        {kSoundFileWav, kFormatExtensible, 2, 8, 0x30, nullptr},
        {kSoundFileWav, kFormatExtensible, 4, 16, 0x33, "AL_FORMAT_QUAD16"},
        {kSoundFileWav, kFormatExtensible, 6, 16, 0x3F, "AL_FORMAT_51CHN16"},
        {kSoundFileWav, kFormatExtensible, 6, 16, 0x60F, nullptr},
        {kSoundFileWav, kFormatExtensible, 7, 16, 0x13F, "AL_FORMAT_61CHN16"},
        {kSoundFileWav, kFormatExtensible, 8, 16, 0x63F, "AL_FORMAT_71CHN16"},
        {kSoundFileWav, kFormatExtensible, 8, 8, 0x63F, nullptr},
    };
    for (const Case& c : cases)
    {
        SoundFormatInfo format;
        format.formatKind = c.formatKind;
        format.channels = c.channels;
        format.bitsPerSample = c.bits;
        format.channelMask = c.mask;
        const char* name = ChooseALFormatName(c.fileKind, format);
        SCOPED_TRACE(testing::Message() << "kind " << c.fileKind << '/' << c.formatKind << ", " << c.channels
                                        << " channels, " << c.bits << " bits, mask " << c.mask);
        if (c.name)
        {
            ASSERT_NE(name, nullptr);
            EXPECT_STREQ(name, c.name);
            // The text alone could match and still be of no use; a value other than zero shows
            // that the OpenAL library knows the name as well.
            EXPECT_NE(alGetEnumValue(name), 0);
        }
        else
        {
            EXPECT_EQ(name, nullptr);
        }
    }
}

TEST_F(SoundDataTest, ExtensibleRearPairOf16BitsOpens)
{
    WavDescription wav = Stereo16(400);
    wav.formatTag = 0xFFFE;
    wav.formatChunkSize = 40;
    wav.channelMask = 0x30;
    SoundData data;
    ASSERT_EQ(OpenBytes(data, "rear.wav", MakeWav(wav)), kSoundOk);
    EXPECT_EQ(data.GetFormat().formatKind, kFormatExtensible);
    EXPECT_EQ(data.GetFormat().channelMask, 0x30u);
    EXPECT_EQ(data.GetALFormat(), alGetEnumValue("AL_FORMAT_REAR16"));
}

TEST_F(SoundDataTest, OggVorbisDecodesTheWholeStream)
{
    const uint32_t rate = 22050;
    // Half a second: 11025 frames of two channels make 22050 samples, or 44100 bytes, and 44100 /
    // 88200 is the 0.5 expected below.
    const std::vector<int16_t> tone = MakeTone(440.0, rate, rate / 2, 2);
    const std::string path = WriteFile("tone.ogg", EncodeOgg(tone, 2, rate));

    SoundData data;
    ASSERT_EQ(data.Open(path.c_str()), kSoundOk);
    EXPECT_EQ(data.GetFormat().channels, 2);
    EXPECT_EQ(data.GetFormat().bitsPerSample, 16);
    EXPECT_EQ(data.GetFormat().blockAlign, 4);
    EXPECT_EQ(data.GetFormat().averageBytesPerSecond, rate * 4);
    // The decoded size is known as soon as the stream is open, before any chunk has been read.
    EXPECT_EQ(data.GetFormat().dataSize, tone.size() * 2);
    EXPECT_NEAR(data.GetDuration(), 0.5, 1e-6);
    EXPECT_EQ(data.GetALFormat(), alGetEnumValue("AL_FORMAT_STEREO16"));

    SoundData whole;
    ASSERT_EQ(whole.LoadWhole(path.c_str()), kSoundOk);
    ASSERT_EQ(whole.GetFormat().dataSize, tone.size() * 2);
    // A whole load has no more use for the file once the samples are in memory, so it does not
    // keep it open.
    EXPECT_FALSE(whole.IsOpen());
    // Lossy, but close to the tone that went in.
    const int16_t* decoded = reinterpret_cast<const int16_t*>(whole.GetPcm());
    // The squared error is set against the squared signal, so the limit is 1 percent of the tone's
    // energy whatever its loudness. The casts to double matter: the square of a difference of two
    // 16-bit samples can be too large for an int.
    double error = 0.0, energy = 0.0;
    for (size_t i = 0; i < tone.size(); ++i)
    {
        error += (decoded[i] - tone[i]) * double(decoded[i] - tone[i]);
        energy += tone[i] * double(tone[i]);
    }
    EXPECT_LT(error / energy, 0.01);
}

TEST_F(SoundDataTest, SixChannelOggComesOutInOpenALOrder)
{
    // Vorbis order FL, FC, FR, RL, RR, LFE; OpenAL's FL, FR, FC, LFE, RL, RR.
    const uint32_t rate = 22050;
    // Indexed by Vorbis channel, giving the place in OpenAL's order. The centre, Vorbis channel 1,
    // comes out at 2, and the LFE, channel 5, at 3.
    const int openALIndexOf[6] = {0, 2, 1, 4, 5, 3};
    for (int vorbisChannel = 0; vorbisChannel < 6; ++vorbisChannel)
    {
        SCOPED_TRACE(vorbisChannel);
        // The LFE channel carries low frequencies, so it gets a tone that fits there; the others
        // get 440 Hz.
        const double frequency = vorbisChannel == 5 ? 60.0 : 440.0;
        // The tone goes into a single channel per pass, which makes the place it comes out at
        // unambiguous.
        const std::vector<int16_t> tone = MakeTone(frequency, rate, rate / 4, 6, vorbisChannel);
        const std::string path = WriteFile("six.ogg", EncodeOgg(tone, 6, rate));
        SoundData data;
        ASSERT_EQ(data.LoadWhole(path.c_str()), kSoundOk);
        EXPECT_EQ(data.GetALFormat(), alGetEnumValue("AL_FORMAT_51CHN16"));
        const int16_t* pcm = reinterpret_cast<const int16_t*>(data.GetPcm());
        double energy[6] = {};
        // Two bytes a sample and six samples a frame, so i % 6 is the output channel.
        for (uint32_t i = 0; i < data.GetFormat().dataSize / 2; ++i)
            energy[i % 6] += pcm[i] * double(pcm[i]);
        // The channels are compared with each other instead of expecting silence in five of them,
        // because lossy coding may leave traces there.
        int loudest = 0;
        for (int c = 1; c < 6; ++c)
            loudest = energy[c] > energy[loudest] ? c : loudest;
        EXPECT_EQ(loudest, openALIndexOf[vorbisChannel]);
    }
}

TEST_F(SoundDataTest, BadOggStreamsGiveAnErrorCode)
{
    const uint32_t rate = 22050;
    const Bytes good = EncodeOgg(MakeTone(440.0, rate, rate * 12, 1), 1, rate);
    // Guards the cuts below, which take their end from good.begin() and must not run past the
    // stream.
    ASSERT_GT(good.size(), 12000u);
    auto cut = [&good](const char* name, size_t size)
    { return WriteFile(name, Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size))); };

    SoundData data;
    // A sound stream this time, but three channels have no OpenAL format, so it is refused like a
    // damaged one.
    EXPECT_EQ(data.Open(WriteFile("three.ogg", EncodeOgg(MakeTone(440.0, rate, 4096, 3), 3, rate)).c_str()),
              kSoundUnusable);
    EXPECT_EQ(data.Open(WriteFile("text.ogg", Bytes{'h', 'e', 'l', 'l', 'o'}).c_str()), kSoundUnusable);
    EXPECT_EQ(data.Open(WriteFile("empty.ogg", Bytes{}).c_str()), kSoundUnusable);
    // Cut inside the headers, or before the first whole page of audio.
    for (size_t size : {size_t{100}, size_t{3000}, size_t{5000}})
    {
        SCOPED_TRACE(size);
        const std::string name = cut("cut.ogg", size);
        EXPECT_EQ(data.Open(name.c_str()), kSoundUnusable);
        EXPECT_FALSE(data.IsOpen());
        EXPECT_EQ(data.LoadWhole(name.c_str()), kSoundUnusable);
        EXPECT_EQ(data.GetPcm(), nullptr);
    }
    // Cut further on: the whole pages that are left decode, and no more.
    const std::string part = cut("part.ogg", good.size() * 2 / 3);
    SoundData rest;
    ASSERT_EQ(rest.LoadWhole(part.c_str()), kSoundOk);
    // One second of mono 16-bit audio is rate * 2 bytes and the full twelve are rate * 24. The
    // result must lie between the two, so the shortened size is reported rather than the original
    // one.
    EXPECT_GT(rest.GetFormat().dataSize, rate * 2u);
    EXPECT_LT(rest.GetFormat().dataSize, rate * 24u);
}

TEST_F(SoundDataTest, OggNeedsTheDecoderTable)
{
    const std::string path = WriteFile("table.ogg", EncodeOgg(MakeTone(440.0, 22050, 4096, 1), 1, 22050));
    SoundData data;
    ASSERT_EQ(data.Open(path.c_str()), kSoundOk);
    // Takes the table away while data still has a stream open. Reading and rewinding must notice
    // that and return a code, not call through entry points that are gone.
    UnloadVorbisEntryPoints();
    uint32_t got = 0;
    EXPECT_EQ(data.ReadChunk(got), kSoundNoDecoder);
    EXPECT_EQ(data.RewindData(), kSoundNoDecoder);
    SoundData other;
    EXPECT_EQ(other.Open(path.c_str()), kSoundNoDecoder);
    // The first load after the unload returns 1, and the second finds the table in place and
    // returns 0. This also restores the shared table.
    EXPECT_EQ(LoadVorbisEntryPoints(), 1);
    EXPECT_EQ(LoadVorbisEntryPoints(), 0);
    // The object that failed without a decoder is not spoiled by it and opens the file now.
    EXPECT_EQ(other.Open(path.c_str()), kSoundOk);
}

TEST_F(SoundDataTest, BackslashesInNamesAreDirectorySeparators)
{
    WriteFile("slash.wav", MakeWav(Stereo16(40)));
    std::string name = TempPath("slash.wav");
    // Each slash in the path is turned, not just the last, so the whole directory part has to be
    // converted back for the file to be found.
    for (char& c : name)
        c = c == '/' ? '\\' : c;
    SoundData data;
    EXPECT_EQ(data.Open(name.c_str()), kSoundOk);
}
