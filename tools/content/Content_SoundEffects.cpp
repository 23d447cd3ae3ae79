// The game's sound effects: shot, heart beats, spawn sting, enemy death, hit and
// page sounds. Oscillators, noise, envelopes and simple filters only.
#include <cmath>

#include "tools/content/Content_Random.h"
#include "tools/content/Content_Sound.h"

namespace Content
{
namespace
{
const float Pi = 3.14159265358979f;
const float Dt = 1.0f / SampleRate;

// Rounds to the nearest sample, so 0.42 seconds gives 9261 instead of losing one to float error.
int Samples(float seconds)
{
    return static_cast<int>(std::lround(seconds * SampleRate));
}

// Two-pole state-variable filter; Low() and Band() after each Step().
class Filter
{
public:
    void Step(float in, float cutoff, float q)
    {
        // The cutoff is held to 4410 Hz, a fifth of the sample rate, because this update becomes
        // unstable as f grows. Callers may therefore ask for more and simply get the limit.
        float f = 2.0f * std::sin(Pi * std::min(cutoff, SampleRate * 0.2f) / SampleRate);
        low += f * band;
        // Uses the low value just updated and the band value from the previous step, so these
        // lines can't be reordered. A larger q damps less and rings more; it must not be zero.
        float high = in - low - band / q;
        band += f * high;
    }
    float Low() const { return low; }
    float Band() const { return band; }

private:
    // Carries over between steps, so each signal needs a Filter of its own, fed one sample at a
    // time in order.
    float low = 0, band = 0;
};

// Rises linearly to 1 over attack seconds, then falls to about 37% in each further decay seconds.
// A zero attack never divides, because negative t has already returned.
float Env(float t, float attack, float decay)
{
    if (t < 0)
        return 0;
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}

std::vector<float> Shot()
{
    std::vector<float> s(Samples(0.42f));
    Random rnd(0x5407);
    Filter lp;
    float phase = 0, sub = 0;
    for (size_t i = 0; i < s.size(); ++i)
    {
        float t = i * Dt;
        float f = 70.0f + 480.0f * std::exp(-t / 0.07f);
        f *= 1.0f + 0.08f * std::sin(2 * Pi * 38 * t);
        // The frequency changes with time, so cycles are added up sample by sample; multiplying
        // the current frequency by t would give the wrong pitch during the sweep.
        phase += f * Dt;
        sub += (40.0f + 80.0f * std::exp(-t / 0.05f)) * Dt;
        // Both waves come from the fractional part of the same phase and stay locked together: at
        // 0.25 the saw is -0.5 and the square 0.6.
        float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
        float sq = (phase - std::floor(phase)) < 0.5f ? 0.6f : -0.6f;
        float noise = rnd.Range(-1, 1) * std::exp(-t / 0.025f);
        lp.Step(0.5f * saw + 0.4f * sq + 0.8f * noise, 300 + 3800 * std::exp(-t / 0.09f), 1.4f);
        float body = lp.Low() + 0.7f * std::sin(2 * Pi * sub);
        // tanh bends loud peaks to within 1. The envelope follows it, so the distortion doesn't
        // thin out merely because the shot is fading.
        s[i] = std::tanh(1.6f * body) * Env(t, 0.003f, 0.11f);
    }
    Normalise(s, 0.9f);
    return s;
}

// A loop of whole beats; the sound of each beat wraps around the loop's end.
std::vector<float> HeartBeats(float bpm, int beats, uint32_t seed)
{
    const double samplesPerBeat = 60.0 * SampleRate / bpm;
    const int total = static_cast<int>(std::lround(beats * samplesPerBeat));
    std::vector<float> s(total, 0.0f);
    const float beat = static_cast<float>(60.0 / bpm);
    // The second thump follows by 36% of a beat, at most 0.30 seconds: 63 beats a minute hits the
    // cap, while 158 gives about 0.137.
    const float gap = std::min(0.30f, 0.36f * beat);
    Random rnd(seed);
    auto thump = [&](int start, float f0, float f1, float decay, float gain)
    {
        Filter lp;
        float phase = 0;
        // After seven decay times the envelope is near a thousandth of its peak, so the cut isn't
        // heard.
        int n = Samples(decay * 7);
        for (int k = 0; k < n; ++k)
        {
            float t = k * Dt;
            float f = f1 + (f0 - f1) * std::exp(-t / 0.04f);
            phase += f * Dt;
            lp.Step(rnd.Range(-1, 1), 180, 0.8f);
            float v = (std::sin(2 * Pi * phase) + 0.8f * lp.Low()) * Env(t, 0.006f, decay) * gain;
            // Adds, since tails may overlap other thumps. At 158 beats a minute the loop has 66987
            // samples; the last thump starts at 61628 and runs for 9261, so its final 3902 land at
            // the start.
            s[(start + k) % total] += v;
        }
    };
    for (int b = 0; b < beats; ++b)
    {
        // Rounded from the exact position each time, so errors don't build up: at 80 beats a
        // minute a beat is 16537.5 samples and the starts are 0, 16538, 33075 and 49613.
        int start = static_cast<int>(std::lround(b * samplesPerBeat));
        thump(start, 72, 44, 0.075f, 1.0f);
        thump(start + Samples(gap), 86, 52, 0.06f, 0.7f);
    }
    // Shaped only after all thumps are summed, so that overlaps are limited too.
    for (float& v : s)
        v = std::tanh(1.4f * v);
    Normalise(s, 0.92f);
    return s;
}

std::vector<float> SpawnSting()
{
    std::vector<float> s(Samples(1.7f));
    Random rnd(0x5A3A);
    const float cluster[] = {110.0f, 116.54f, 164.81f, 174.61f, 233.08f};
    const float metal[] = {523.0f, 741.0f, 1127.0f, 1583.0f};
    float phases[5] = {};
    Filter lp, noiseBand;
    for (size_t i = 0; i < s.size(); ++i)
    {
        float t = i * Dt;
        float saw = 0;
        for (int k = 0; k < 5; ++k)
        {
            // Each voice wavers by 0.4% at its own rate, from 0.7 to 4.7 Hz, so the cluster keeps
            // shifting against itself.
            phases[k] += cluster[k] * (1.0f + 0.004f * std::sin(2 * Pi * (0.7f + k) * t)) * Dt;
            saw += 2.0f * (phases[k] - std::floor(phases[k])) - 1.0f;
        }
        lp.Step(saw * 0.25f, 300 + 2200 * Env(t, 0.05f, 0.5f), 2.0f);
        float swell = Env(t, 0.04f, 0.7f);
        float ring = 0;
        // Higher partials start quieter but last longer: the fourth has a quarter of the first's
        // level and a decay of 0.70 seconds against 0.25.
        for (int k = 0; k < 4; ++k)
            ring += std::sin(2 * Pi * metal[k] * t) * std::exp(-t / (0.25f + 0.15f * k)) / (k + 1);
        noiseBand.Step(rnd.Range(-1, 1), 1800, 3);
        float hit = noiseBand.Band() * std::exp(-t / 0.05f);
        float boom = std::sin(2 * Pi * (38 + 30 * std::exp(-t / 0.1f)) * t) * Env(t, 0.004f, 0.35f);
        float tremolo = 0.75f + 0.25f * std::sin(2 * Pi * 7 * t);
        s[i] = lp.Low() * swell * tremolo + 0.35f * ring + 0.8f * hit + 0.9f * boom;
        // The swell still has about 9% left at 1.7 seconds, so without this fade the sound would
        // end in a click.
        s[i] *= 1.0f - SmoothFade(t, 1.45f, 1.7f);
    }
    Normalise(s, 0.9f);
    return s;
}

std::vector<float> EnemyDeath()
{
    std::vector<float> s(Samples(0.75f));
    Random rnd(0xDE47);
    Filter formant, formant2, noise;
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i)
    {
        float t = i * Dt;
        float f = 170 + 950 * std::exp(-t / 0.22f);
        f *= 1.0f + 0.09f * std::sin(2 * Pi * 31 * t) + 0.03f * rnd.Range(-1, 1);
        phase += f * Dt;
        float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
        // Two narrow bands of the same saw act as resonances; this one slides from 1400 Hz down to
        // about 950 over the sound.
        formant.Step(saw, 1400 - 600 * t, 6);
        formant2.Step(saw, 2600, 5);
        // Shares its generator with the pitch jitter above, so adding or reordering draws changes
        // the whole sound.
        noise.Step(rnd.Range(-1, 1), 3000, 1.5f);
        float v = formant.Band() + 0.6f * formant2.Band() + 0.5f * noise.Band() * std::exp(-t / 0.08f);
        s[i] = std::tanh(2.0f * v) * Env(t, 0.006f, 0.2f);
    }
    Normalise(s, 0.9f);
    return s;
}

std::vector<float> HitThud()
{
    std::vector<float> s(Samples(0.3f));
    Random rnd(0x7417);
    Filter lp;
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i)
    {
        float t = i * Dt;
        phase += (45 + 90 * std::exp(-t / 0.03f)) * Dt;
        lp.Step(rnd.Range(-1, 1), 900, 0.9f);
        s[i] = std::sin(2 * Pi * phase) * Env(t, 0.002f, 0.06f) + 0.7f * lp.Low() * std::exp(-t / 0.015f);
        // Here the envelopes are already applied, so the loud start is squashed while the quiet
        // tail passes almost unchanged.
        s[i] = std::tanh(1.8f * s[i]);
    }
    Normalise(s, 0.9f);
    return s;
}

// Paper: band-passed noise under a swelling envelope, with a sweeping centre.
std::vector<float> Swish(float seconds, float fromHz, float toHz, float crackle, uint32_t seed)
{
    std::vector<float> s(Samples(seconds));
    Random rnd(seed);
    Filter band, lp;
    float grain = 0;
    for (size_t i = 0; i < s.size(); ++i)
    {
        // A fraction of the whole length, not seconds, so the sweep and shape stretch with the
        // duration.
        float t = i * Dt / seconds;
        // Sweeps by equal ratios: halfway from 1400 to 4800 Hz is about 2592. Filter holds
        // anything above its limit.
        float centre = fromHz * std::pow(toHz / fromHz, t);
        band.Step(rnd.Range(-1, 1), centre, 1.2f);
        lp.Step(rnd.Range(-1, 1), 600, 0.7f);
        // The inner power moves the peak early, to about 37% of the way through.
        float shape = std::pow(std::sin(Pi * std::pow(t, 0.7f)), 2.0f);
        // At crackle 1 this fires about 24 times in 0.55 seconds; each grain then halves in
        // roughly 115 samples.
        if (rnd.Unit() < crackle * 0.002f)
            grain = rnd.Range(0.5f, 1.0f);
        grain *= 0.994f;
        s[i] = (band.Band() * (0.8f + 1.5f * grain) + 0.3f * lp.Low()) * shape;
    }
    Normalise(s, 0.8f);
    return s;
}

// Rustling: a run of short, uneven paper crackles.
std::vector<float> Rustle(float seconds, uint32_t seed)
{
    std::vector<float> s(Samples(seconds));
    Random rnd(seed);
    Filter band;
    float env = 0, target = 0;
    for (size_t i = 0; i < s.size(); ++i)
    {
        float t = i * Dt / seconds;
        if (rnd.Unit() < 0.0025f)
            target = rnd.Range(0.2f, 1.0f);
        target *= 0.9985f;
        // Closes 2% of the gap per sample, so a sudden new target becomes a quick rise instead of
        // a click.
        env += (target - env) * 0.02f;
        band.Step(rnd.Range(-1, 1), 2400 + 1600 * std::sin(7 * t), 1.0f);
        float overall = std::sin(Pi * t);
        s[i] = band.Band() * env * overall;
    }
    Normalise(s, 0.8f);
    return s;
}
} // namespace

float SmoothFade(float t, float from, float to)
{
    // Testing both ends first means equal from and to never reach the division.
    if (t <= from)
        return 0;
    if (t >= to)
        return 1;
    float x = (t - from) / (to - from);
    return x * x * (3 - 2 * x);
}

void Normalise(std::vector<float>& s, float peak)
{
    float m = 0;
    for (float v : s)
        m = std::max(m, std::fabs(v));
    // A silent or empty buffer is left as it is, avoiding a division by zero.
    if (m > 0)
        for (float& v : s)
            v *= peak / m;
}

std::vector<SoundFile> MakeSoundEffects()
{
    std::vector<SoundFile> out;
    const std::string dir = "Sounds/";
    out.push_back(
        {dir + "59 - Synth Energy Zap #6- Single Burst. Slower And Lower Pitched Than Fx 58.wav", Shot()});
    out.push_back({dir + "66 - Heart Beat, Slow- 63 Beats Per Minute.wav", HeartBeats(63, 4, 0x4E01)});
    out.push_back({dir + "67 - Heart Beat, Medium- 80 Beats Per Minute.wav", HeartBeats(80, 4, 0x4E02)});
    out.push_back({dir + "68 - Heart Beat, Fast- 106 Beats Per Minute.wav", HeartBeats(106, 8, 0x4E03)});
    // Eight beats at this rate last about 3.04 seconds, close to the 3 seconds of four beats at
    // 80.
    out.push_back({dir + "69 - Heart Beat, Very Fast- 158 Beats Per Minute.wav", HeartBeats(158, 8, 0x4E04)});
    out.push_back({dir + "Menu_Horror11.wav", SpawnSting()});
    out.push_back({dir + "enemyDie.wav", EnemyDeath()});
    out.push_back({dir + "hitPlayer.wav", HitThud()});
    out.push_back({dir + "Book_PageTurn08.wav", Swish(0.55f, 1400, 4800, 1.0f, 0xB00C)});
    out.push_back({dir + "Paper_MapFold1.wav", Rustle(0.8f, 0x9A9E)});
    out.push_back({dir + "Book_PageTurn08_0.wav", Swish(0.45f, 4200, 1300, 2.0f, 0xB00D)});
    return out;
}
} // namespace Content
