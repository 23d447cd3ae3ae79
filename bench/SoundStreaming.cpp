// The streaming thread's worst pass: every one of 8 streamed WAV and 8
// streamed Ogg Vorbis sounds refills one half-second buffer. It must stay far
// below the thread's 30 ms interval.
#include <AL/al.h>
#include <benchmark/benchmark.h>
#include <vector>

#include "sound/Sound_Engine.h"
#include "tests/sound/SoundTestFiles.h"

namespace
{
void RefillOneBufferEach(benchmark::State& state)
{
    using namespace SoundTest;
    // The tone holds rate * 3 = 132300 samples per channel, three seconds at this rate. A
    // half-second read therefore covers a sixth of a file, and most passes measure plain reading
    // rather than rewinding.
    const uint32_t rate = 44100;
    const std::vector<int16_t> music = MakeTone(220.0, rate, rate * 3, 2);
    WavDescription description;
    description.channels = 2;
    description.rate = rate;
    description.audio = ToBytes(music);
    const std::string wav = WriteFile("bench.wav", MakeWav(description));
    const std::string ogg = WriteFile("bench.ogg", EncodeOgg(music, 2, rate));

    SoundEngine engine;
    if (!engine.Initialize(-1, 30))
    {
        // SkipWithError only marks the run as failed, so the function has to return by itself.
        state.SkipWithError("no sound device");
        return;
    }
    std::vector<SoundData*> streams;
    for (int i = 0; i < 8; ++i)
    {
        streams.push_back(engine.LoadStream(wav.c_str(), 0.5f, 2));
        streams.push_back(engine.LoadStream(ogg.c_str(), 0.5f, 2));
    }
    for (SoundData* data : streams)
    {
        // All streams are checked before timing starts, because the timed loop uses the pointers
        // without a test.
        if (!data)
        {
            state.SkipWithError("a stream did not load");
            return;
        }
    }
    // One buffer takes every upload in turn. It is never attached to a source here, since OpenAL
    // refuses new data for a buffer that a source is using.
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    for (auto _ : state)
    {
        for (SoundData* data : streams)
        {
            uint32_t bytes = 0;
            data->ReadChunk(bytes);
            // Zero bytes is taken as the end of the stream. Rewinding and reading again gives the
            // upload below fresh data in the same pass.
            if (bytes == 0)
            {
                data->RewindData();
                data->ReadChunk(bytes);
            }
            alBufferData(buffer, data->GetALFormat(), data->GetPcm(), static_cast<ALsizei>(bytes),
                         static_cast<ALsizei>(data->GetFormat().samplesPerSecond));
        }
    }
    alDeleteBuffers(1, &buffer);
}
BENCHMARK(RefillOneBufferEach)->Unit(benchmark::kMillisecond);
} // namespace
