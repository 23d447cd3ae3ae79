// Every sound parses as RIFF PCM the way the sound engine reads it; effects load
// whole, heart beats loop on whole beats, and the music loops cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/content/ContentTree.h"

using namespace ContentTest;

namespace
{
struct Wav
{
    bool ok = false;
    uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0, byteRate = 0;
    std::vector<int16_t> samples; // 16-bit files only
    uint32_t dataBytes = 0;
};

// Walks the chunks as the engine does: a "fmt " chunk, a "data" chunk, any others skipped.
Wav ParseWav(const std::vector<uint8_t>& b)
{
    Wav w;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return w;
    if (U32(b, 4) != b.size() - 8)
        return w;
    bool fmt = false, data = false;
    for (size_t at = 12; at + 8 <= b.size();)
    {
        uint32_t size = U32(b, at + 4);
        size_t body = at + 8;
        if (body + size > b.size())
            return w;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16)
        {
            w.tag = U16(b, body);
            w.channels = U16(b, body + 2);
            w.rate = U32(b, body + 4);
            w.byteRate = U32(b, body + 8);
            w.blockAlign = U16(b, body + 12);
            w.bits = U16(b, body + 14);
            fmt = true;
        }
        else if (std::memcmp(b.data() + at, "data", 4) == 0)
        {
            w.dataBytes = size;
            if (w.bits == 16)
                for (uint32_t i = 0; i + 1 < size; i += 2)
                    w.samples.push_back(static_cast<int16_t>(U16(b, body + i)));
            data = true;
        }
        at = body + size + (size & 1);
    }
    w.ok = fmt && data;
    return w;
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t count)
{
    double sum = 0;
    for (size_t i = from; i < from + count; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / count) / 32768.0;
}

const char* Effects[] = {
    "Sounds/59 - Synth Energy Zap #6- Single Burst. Slower And Lower Pitched Than Fx 58.wav",
    "Sounds/Menu_Horror11.wav",
    "Sounds/enemyDie.wav",
    "Sounds/hitPlayer.wav",
    "Sounds/Book_PageTurn08.wav",
    "Sounds/Paper_MapFold1.wav",
    "Sounds/Book_PageTurn08_0.wav",
};

struct Beat
{
    const char* file;
    double bpm;
};
const Beat Hearts[] = {{"Sounds/66 - Heart Beat, Slow- 63 Beats Per Minute.wav", 63},
                       {"Sounds/67 - Heart Beat, Medium- 80 Beats Per Minute.wav", 80},
                       {"Sounds/68 - Heart Beat, Fast- 106 Beats Per Minute.wav", 106},
                       {"Sounds/69 - Heart Beat, Very Fast- 158 Beats Per Minute.wav", 158}};

const char* Music[] = {"JukeBoxes/JukeBox0/11 - Machine Hum With Very Low Frequency.wav",
                       "JukeBoxes/JukeBox1/51 - Just For Me.wav"};

Wav LoadChecked(const std::string& relative)
{
    Wav w = ParseWav(ReadBytes(TreePath("Resources/" + relative)));
    EXPECT_TRUE(w.ok) << "not a RIFF WAVE file";
    EXPECT_EQ(w.tag, 1) << "PCM";
    EXPECT_TRUE(w.bits == 8 || w.bits == 16);
    EXPECT_TRUE(w.channels == 1 || w.channels == 2);
    EXPECT_EQ(w.blockAlign, w.channels * w.bits / 8);
    EXPECT_EQ(w.byteRate, w.rate * w.blockAlign);
    EXPECT_GT(w.dataBytes, 0u);
    if (w.blockAlign)
    {
        EXPECT_EQ(w.dataBytes % w.blockAlign, 0u);
    }
    return w;
}
} // namespace

TEST(ContentSounds, EffectsAreShortPcmThatLoadsWhole)
{
    for (const char* f : Effects)
    {
        SCOPED_TRACE(f);
        Wav w = LoadChecked(f);
        // Below the streaming threshold, so each one is loaded in one piece.
        EXPECT_LT(w.dataBytes, 262144u);
        double seconds = static_cast<double>(w.dataBytes) / w.byteRate;
        EXPECT_LE(seconds, 2.0);
        EXPECT_GT(Rms(w.samples, 0, w.samples.size()), 0.01) << "silent";
    }
}

TEST(ContentSounds, HeartBeatsLoopOnWholeBeatsAtTheirTempo)
{
    for (const Beat& h : Hearts)
    {
        SCOPED_TRACE(h.file);
        Wav w = LoadChecked(h.file);
        ASSERT_EQ(w.channels, 1);
        EXPECT_LT(w.dataBytes, 262144u);
        const double perBeat = w.rate * 60.0 / h.bpm;
        const double frames = static_cast<double>(w.samples.size());
        const double beats = std::round(frames / perBeat);
        EXPECT_GE(beats, 1);
        EXPECT_LE(std::fabs(frames - beats * perBeat), 1.0) << "not a whole number of beats";
        // Each beat starts with its thump: loud in the first tenth of a beat,
        // quiet in the last tenth.
        for (int b = 0; b < static_cast<int>(beats); ++b)
        {
            size_t start = static_cast<size_t>(std::lround(b * perBeat));
            size_t tenth = static_cast<size_t>(perBeat / 10);
            double head = Rms(w.samples, start, tenth);
            double tail = Rms(w.samples, start + static_cast<size_t>(perBeat) - tenth, tenth);
            EXPECT_GT(head, 4 * tail) << "beat " << b;
        }
    }
}

TEST(ContentSounds, MusicLoopsAreLongAndJoinTheirEnds)
{
    for (const char* f : Music)
    {
        SCOPED_TRACE(f);
        Wav w = LoadChecked(f);
        ASSERT_EQ(w.channels, 1);
        double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GE(seconds, 30.0);
        EXPECT_LE(seconds, 60.0);
        // The jump from the last sample back to the first is no bigger than an
        // ordinary step inside the piece.
        double biggestStep = 0;
        for (size_t i = 1; i < w.samples.size(); ++i)
            biggestStep =
                std::max(biggestStep, std::fabs(static_cast<double>(w.samples[i]) - w.samples[i - 1]));
        double seam = std::fabs(static_cast<double>(w.samples.front()) - w.samples.back());
        EXPECT_LE(seam, biggestStep);
    }
    // The menu piece overlaps its next copy by half a second: its head and tail are quiet.
    Wav menu = LoadChecked(Music[1]);
    size_t half = menu.rate / 2;
    double body = Rms(menu.samples, menu.samples.size() / 2, half);
    EXPECT_LT(Rms(menu.samples, 0, half), body * 0.1);
    EXPECT_LT(Rms(menu.samples, menu.samples.size() - half, half), body * 0.1);
}
