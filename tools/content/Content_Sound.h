#pragma once
// Synthesised sound effects and music, as mono sample buffers.
#include <string>
#include <vector>

namespace Content
{
constexpr int SampleRate = 22050;

struct SoundFile
{
    std::string path; // under Resources/
    std::vector<float> samples;
};

std::vector<SoundFile> MakeSoundEffects();
std::vector<SoundFile> MakeMusic();

// Scales a buffer so its largest magnitude is peak.
void Normalise(std::vector<float>& s, float peak);
// 0 before from, 1 after to, smooth in between.
float SmoothFade(float t, float from, float to);
} // namespace Content
