/*
 * Builds WAV and Ogg Vorbis files in memory, writes them to disk for the sound tests, and measures
 * what a playback run recorded. The Put helpers append to a growing byte vector, from which
 * MakeWav assembles its nested chunks; generated samples reach it through ToBytes. Written files
 * go under one directory that TempPath shares across the process. For a capture, the configuration
 * must be written before the playing process starts; once that has ended, ReadStereoCapture splits
 * the recording into channels and FindBursts measures them.
 */
#include "tests/sound/SoundTestFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vorbis/vorbisenc.h>

#include "sound/Sound_WavReader.h"

namespace SoundTest
{
namespace
{
void Append(Bytes& out, const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out.push_back(bytes[i]);
}

void PutU16(Bytes& out, uint16_t value)
{
    // Low byte first whatever the host's byte order, as RIFF needs: 0x1234 is stored as 34 12.
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutId(Bytes& out, const char* id)
{
    Append(out, reinterpret_cast<const uint8_t*>(id), 4);
}

// The size field comes from the caller, not from the contents, so a header can claim more or less
// data than follows. The pad byte keeps the next chunk on an even offset and is not counted in the
// size.
void PutChunk(Bytes& out, const char* id, uint32_t size, const Bytes& contents)
{
    PutId(out, id);
    PutU32(out, size);
    Append(out, contents.data(), contents.size());
    if (contents.size() % 2 != 0)
        out.push_back(0);
}

struct TempDirectory
{
    std::string path;
    TempDirectory()
    {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/sound-tests.XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? made : "/tmp";
    }
    ~TempDirectory()
    {
        std::error_code ignored;
        // The fallback is the system's shared directory, which must not be deleted. The error code
        // overload keeps a failed removal from throwing out of a destructor.
        if (path != "/tmp")
            std::filesystem::remove_all(path, ignored);
    }
};
} // namespace

Bytes MakeWav(const WavDescription& wav)
{
    Bytes format;
    // Derived for 2 channels of 16 bits: 2 * 16 / 8 = 4 bytes per frame. An explicit 0 is written
    // as given; only negative values ask for the derived one.
    const uint16_t blockAlign = wav.blockAlign >= 0 ? static_cast<uint16_t>(wav.blockAlign)
                                                    : static_cast<uint16_t>(wav.channels * wav.bits / 8);
    PutU16(format, wav.formatTag);
    PutU16(format, wav.channels);
    PutU32(format, wav.rate);
    PutU32(format, wav.rate * blockAlign);
    PutU16(format, blockAlign);
    PutU16(format, wav.bits);
    // The extension length counts what follows it: 22 = 2 for the valid bits, 4 for the channel
    // mask and 16 for the GUID. With the 16 basic bytes and the 2 of this field that makes 40.
    if (wav.formatChunkSize >= 18)
        PutU16(format, static_cast<uint16_t>(wav.formatChunkSize >= 40 ? 22 : 0));
    if (wav.formatChunkSize >= 40)
    {
        PutU16(format, wav.bits);
        PutU32(format, wav.channelMask);
        // KSDATAFORMAT_SUBTYPE_PCM
        const uint8_t pcmGuid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        Append(format, pcmGuid, 16);
    }
    // Makes the contents match the size the chunk header will claim: sizes between the known
    // layouts are filled with zeros, and one below 16 cuts off the last fields.
    format.resize(wav.formatChunkSize, 0);

    const uint32_t dataSize = wav.claimedDataSize >= 0 ? static_cast<uint32_t>(wav.claimedDataSize)
                                                       : static_cast<uint32_t>(wav.audio.size());
    Bytes body;
    PutId(body, "WAVE");
    if (!wav.dataBeforeFormat)
        PutChunk(body, "fmt ", wav.formatChunkSize, format);
    if (!wav.extraChunkId.empty())
        PutChunk(body, wav.extraChunkId.c_str(), static_cast<uint32_t>(wav.extraChunk.size()),
                 wav.extraChunk);
    PutChunk(body, "data", dataSize, wav.audio);
    if (wav.dataBeforeFormat)
        PutChunk(body, "fmt ", wav.formatChunkSize, format);

    Bytes out;
    PutId(out, "RIFF");
    // The real size of the body, including "WAVE", even when the data chunk claims another. With a
    // 16-byte format and no extra chunk it is 4 + 24 + 8 = 36 plus the padded audio.
    PutU32(out, static_cast<uint32_t>(body.size()));
    Append(out, body.data(), body.size());
    return out;
}

std::vector<int16_t> MakeTone(double frequency, uint32_t rate, uint32_t frames, uint16_t channels,
                              int onlyChannel, double amplitude)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i)
    {
        // The product is already a double when divided by the rate, so no fraction is lost. The
        // amplitude must stay within 32767 for the cast below to hold the peaks.
        const double value = amplitude * std::sin(2.0 * M_PI * frequency * i / rate);
        for (uint16_t c = 0; c < channels; ++c)
        {
            const bool sounding = onlyChannel < 0 || onlyChannel == c;
            samples[static_cast<size_t>(i) * channels + c] =
                sounding ? static_cast<int16_t>(std::lround(value)) : 0;
        }
    }
    return samples;
}

Bytes ToBytes(const std::vector<int16_t>& samples)
{
    Bytes out;
    out.reserve(samples.size() * 2);
    for (int16_t s : samples)
        PutU16(out, static_cast<uint16_t>(s));
    return out;
}

Bytes CountingBytes(size_t count, uint8_t start)
{
    Bytes out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<uint8_t>(start + i);
    return out;
}

Bytes EncodeOgg(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate)
{
    Bytes out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, static_cast<long>(rate), 0.5f) != 0)
    {
        // Only the info struct is set up at this point, so it alone is cleared; the caller gets
        // empty bytes.
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);

    auto takePage = [&out](const ogg_page& page)
    {
        Append(out, page.header, static_cast<size_t>(page.header_len));
        Append(out, page.body, static_cast<size_t>(page.body_len));
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the three header packets out now, so that audio starts on a fresh page, as
    // Vorbis in Ogg requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        takePage(page);

    // Moves everything the encoder has ready through its stages: analysed block, bitrate
    // management, packet, page. It must run after each write; pages not yet full stay in the
    // stream for later calls.
    auto drain = [&]()
    {
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    takePage(page);
            }
        }
    };
    const size_t frames = samples.size() / channels;
    const size_t step = 1024;
    for (size_t at = 0; at < frames; at += step)
    {
        const size_t count = std::min(step, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        // Vorbis takes one float array per channel, so the samples are separated and scaled:
        // -32768 becomes -1.0 and 16384 becomes 0.5.
        for (size_t i = 0; i < count; ++i)
            for (uint16_t c = 0; c < channels; ++c)
                buffer[c][i] = samples[(at + i) * channels + c] / 32768.0f;
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    // A count of zero marks the end of the input; without it the encoder would hold back its last
    // blocks and never set the end-of-stream flag.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0)
        takePage(page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::string TempPath(const std::string& name)
{
    // Created on the first call and destroyed at normal exit, so paths stay valid between tests of
    // one process. Reusing a name overwrites the earlier file.
    static TempDirectory directory;
    return directory.path + "/" + name;
}

std::string WriteFile(const std::string& name, const Bytes& bytes)
{
    const std::string path = TempPath(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file)
    {
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    // The path is returned even if the file could not be opened, so such a failure shows only when
    // a test loads it.
    return path;
}

std::string WriteWaveBackendConfig(const std::string& configName, const std::string& outputPath)
{
    const std::string config = TempPath(configName);
    std::FILE* file = std::fopen(config.c_str(), "w");
    if (file)
    {
        // Sample type and channels must match what ReadStereoCapture accepts, or it rejects the
        // recording.
        std::fprintf(file,
                     "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n"
                     "[wave]\nfile = %s\n",
                     outputPath.c_str());
        std::fclose(file);
    }
    return config;
}

bool ReadStereoCapture(const std::string& path, StereoCapture& capture)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    SoundFormatInfo format;
    bool ok = ReadWavLayout(file, format) == kSoundOk && format.bitsPerSample == 16 && format.channels == 2;
    std::vector<int16_t> samples;
    if (ok)
    {
        samples.resize(format.dataSize / 2);
        // A file with less audio than its header claims counts as a failure. The capture is filled
        // only after this check, so it stays untouched when false is returned.
        ok = fseek(file, static_cast<long>(format.dataOffset), SEEK_SET) == 0 &&
             std::fread(samples.data(), 2, samples.size(), file) == samples.size();
    }
    std::fclose(file);
    if (!ok)
        return false;
    capture.rate = format.samplesPerSecond;
    capture.left.resize(samples.size() / 2);
    capture.right.resize(samples.size() / 2);
    for (size_t i = 0; i < capture.left.size(); ++i)
    {
        capture.left[i] = samples[2 * i];
        capture.right[i] = samples[2 * i + 1];
    }
    return true;
}

std::vector<Burst> FindBursts(const StereoCapture& capture)
{
    const int threshold = 300;
    // A twentieth of a second in frames: 2205 at 44100 Hz.
    const size_t gap = capture.rate / 20;
    const std::vector<int16_t>& left = capture.left;
    const std::vector<int16_t>& right = capture.right;
    std::vector<Burst> bursts;
    // Starting with a full gap lets the very first loud frame open a burst, so back() below is
    // never called on an empty vector.
    size_t quiet = gap;
    for (size_t i = 0; i < left.size(); ++i)
    {
        if (std::abs(left[i]) > threshold || std::abs(right[i]) > threshold)
        {
            if (quiet >= gap)
                bursts.push_back(Burst{i, i + 1});
            // The end follows the last loud frame, so trailing silence is left out. A tone's own
            // dips near zero are far shorter than the gap and do not split it.
            bursts.back().end = i + 1;
            quiet = 0;
        }
        else
        {
            ++quiet;
        }
    }
    // Whole periods between the first and the last upward zero crossing.
    auto frequency = [&capture](const std::vector<int16_t>& channel, const Burst& burst)
    {
        size_t rising = 0, first = 0, last = 0;
        for (size_t i = burst.start + 1; i < burst.end; ++i)
        {
            if (channel[i - 1] < 0 && channel[i] >= 0)
            {
                first = rising == 0 ? i : first;
                last = i;
                ++rising;
            }
        }
        // Crossings at frames 100, 200 and 300 give 2 periods in 200 frames, which is 441 Hz at
        // 44100. Fewer than two crossings make no whole period and give 0.
        return rising > 1 ? double(rising - 1) * capture.rate / double(last - first) : 0.0;
    };
    for (Burst& burst : bursts)
    {
        double leftSum = 0.0, rightSum = 0.0;
        for (size_t i = burst.start; i < burst.end; ++i)
        {
            leftSum += double(left[i]) * left[i];
            rightSum += double(right[i]) * right[i];
        }
        // At least 1, since a burst opens with one frame, so the divisions hold. A full sine of
        // amplitude 12000 gives an RMS of about 8485.
        const double frames = double(burst.end - burst.start);
        burst.leftRms = std::sqrt(leftSum / frames);
        burst.rightRms = std::sqrt(rightSum / frames);
        // Measuring the louder channel keeps a tone played on one side from being judged by the
        // silent other; a tie takes the left.
        burst.frequency = frequency(burst.leftRms >= burst.rightRms ? left : right, burst);
    }
    return bursts;
}
} // namespace SoundTest
