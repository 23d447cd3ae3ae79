// The two jukebox loops: a machine hum for the play level and a slow, uneasy
// music-box piece for the menu.
#include <cmath>

#include "tools/content/Content_Random.h"
#include "tools/content/Content_Sound.h"

namespace Content
{
namespace
{
const float Pi = 3.14159265358979f;

// Noise low-passed around a circle: the filter runs over the buffer once to
// settle, then again to produce output, so the end flows into the start.
std::vector<float> LoopedRumble(int total, float cutoff, uint32_t seed)
{
    Random rnd(seed);
    std::vector<float> noise(total);
    for (float& v : noise)
        v = rnd.Range(-1, 1);
    std::vector<float> out(total);
    float a = 1.0f - std::exp(-2 * Pi * cutoff / SampleRate);
    float s1 = 0, s2 = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < total; ++i)
        {
            s1 += a * (noise[i] - s1);
            s2 += a * (s1 - s2);
            if (pass == 1)
                out[i] = s2;
        }
    Normalise(out, 1.0f);
    return out;
}

std::vector<float> MachineHum()
{
    // Every frequency below completes whole cycles in the loop, so it loops clean.
    const int seconds = 40;
    const int total = seconds * SampleRate;
    std::vector<float> s(total);
    std::vector<float> rumble = LoopedRumble(total, 60, 0x4A11);
    std::vector<float> hiss = LoopedRumble(total, 900, 0x4A12);
    for (int i = 0; i < total; ++i)
    {
        // In double: the phases grow large over forty seconds.
        double t = static_cast<double>(i) / SampleRate;
        float slow = 0.75f + 0.25f * std::sin(2 * Pi * 0.1f * t);
        float slower = 0.8f + 0.2f * std::sin(2 * Pi * 0.05f * t + 1.0f);
        float hum = std::sin(2 * Pi * 50 * t) + 0.5f * std::sin(2 * Pi * 100 * t + 0.3f) +
                    0.18f * std::sin(2 * Pi * 150 * t + 1.1f);
        float thrum = std::sin(2 * Pi * 87.5f * t) + std::sin(2 * Pi * 88.0f * t);
        float sub = std::sin(2 * Pi * 31.25f * t);
        s[i] = 0.45f * hum * slow + 0.18f * thrum * slower + 0.35f * sub + 0.7f * rumble[i] * slower +
               0.05f * hiss[i];
    }
    Normalise(s, 0.7f);
    return s;
}

float NoteHz(int semitonesFromA4)
{
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

// Schroeder reverb: parallel combs into two all-passes.
void Reverb(std::vector<float>& s, float mix)
{
    const int combLen[] = {557, 593, 641, 677};
    const int apLen[] = {113, 277};
    std::vector<std::vector<float>> comb(4), ap(2);
    for (int k = 0; k < 4; ++k)
        comb[k].assign(combLen[k], 0.0f);
    for (int k = 0; k < 2; ++k)
        ap[k].assign(apLen[k], 0.0f);
    size_t pos[6] = {};
    for (float& x : s)
    {
        float wet = 0;
        for (int k = 0; k < 4; ++k)
        {
            float y = comb[k][pos[k]];
            comb[k][pos[k]] = x + y * 0.82f;
            pos[k] = (pos[k] + 1) % comb[k].size();
            wet += y;
        }
        wet *= 0.25f;
        for (int k = 0; k < 2; ++k)
        {
            float b = ap[k][pos[4 + k]];
            float y = -wet + b;
            ap[k][pos[4 + k]] = wet + b * 0.5f;
            pos[4 + k] = (pos[4 + k] + 1) % ap[k].size();
            wet = y;
        }
        x = x * (1 - mix) + wet * mix;
    }
}

std::vector<float> MenuTheme()
{
    const float beat = 1.0f; // 60 beats a minute
    const int bars = 12;     // of four beats
    const int total = static_cast<int>(bars * 4 * beat * SampleRate);
    std::vector<float> s(total, 0.0f);
    // A minor, drifting: Am, F, Dm, E, three bars each; roots as semitones from A4.
    const int chords[4][3] = {{-24, -21, -17}, {-28, -24, -21}, {-31, -27, -24}, {-29, -25, -22}};
    for (int i = 0; i < total; ++i)
    {
        float t = static_cast<float>(i) / SampleRate;
        int section = std::min(3, static_cast<int>(t / (3 * 4 * beat)));
        float local = t - section * 12 * beat;
        float swell = SmoothFade(local, 0, 2.5f) * (1 - SmoothFade(local, 10.5f, 12.0f));
        float pad = 0;
        for (int k = 0; k < 3; ++k)
        {
            float f = NoteHz(chords[section][k]);
            pad += std::sin(2 * Pi * f * t) + 0.6f * std::sin(2 * Pi * f * 1.003f * t + k);
            pad += 0.15f * std::sin(2 * Pi * 2 * f * t);
        }
        s[i] = 0.05f * pad * (0.35f + 0.65f * swell);
    }
    // The music box: a sparse tune, one note per beat at most, in A minor with
    // a flattened second that never quite resolves.
    const int tune[] = {12, -1, 15, 14, 12, -1, 10, -1, 8,  -1, 7,  -1, 3,  5,  7,  -1,
                        12, -1, 13, -1, 12, 8,  -1, -1, 7,  -1, 5,  3,  2,  -1, 3,  -1,
                        0,  -1, 3,  7,  8,  -1, 7,  -1, 13, -1, 12, -1, 11, -1, -1, -1};
    Random rnd(0x3B0C);
    for (int n = 0; n < 48; ++n)
    {
        if (tune[n] < 0)
            continue;
        float f = NoteHz(tune[n] - 12 + 12);
        int start = static_cast<int>((n * beat + rnd.Range(0.0f, 0.04f)) * SampleRate);
        int len = static_cast<int>(3.0f * SampleRate);
        for (int k = 0; k < len && start + k < total; ++k)
        {
            float t = static_cast<float>(k) / SampleRate;
            float tone = std::sin(2 * Pi * f * t) * std::exp(-t / 0.9f) +
                         0.35f * std::sin(2 * Pi * f * 3.01f * t) * std::exp(-t / 0.25f) +
                         0.15f * std::sin(2 * Pi * f * 5.43f * t) * std::exp(-t / 0.12f);
            s[start + k] += 0.22f * tone * std::min(1.0f, t / 0.002f);
        }
    }
    Reverb(s, 0.35f);
    // A quiet head and tail, so overlapping copies meet in silence.
    for (int i = 0; i < total; ++i)
    {
        float t = static_cast<float>(i) / SampleRate;
        float end = static_cast<float>(total) / SampleRate;
        s[i] *= SmoothFade(t, 0, 3.0f) * (1 - SmoothFade(t, end - 4.0f, end));
    }
    Normalise(s, 0.8f);
    return s;
}
} // namespace

std::vector<SoundFile> MakeMusic()
{
    std::vector<SoundFile> out;
    out.push_back({"JukeBoxes/JukeBox0/11 - Machine Hum With Very Low Frequency.wav", MachineHum()});
    out.push_back({"JukeBoxes/JukeBox1/51 - Just For Me.wav", MenuTheme()});
    return out;
}
} // namespace Content
