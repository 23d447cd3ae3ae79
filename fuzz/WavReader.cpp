// libFuzzer target over the WAV reader: the chunk walk over memory, then the
// sound data's whole open / stream / load path over the same bytes in a file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "sound/Sound_Data.h"
#include "sound/Sound_WavReader.h"

namespace
{
// The folder is made on the first call and kept for the process, so each input overwrites the same
// file. The exit handler is registered after both static strings exist and so runs before they are
// destroyed.
std::string InputPath()
{
    static std::string path;
    if (path.empty())
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/fuzz-wav.XXXXXX";
        const char* directory = mkdtemp(pattern);
        if (!directory)
            std::abort();
        path = std::string(directory) + "/input.wav";
        static std::string folder = directory;
        std::atexit(
            []
            {
                // The file goes first, since rmdir removes only an empty folder.
                unlink(path.c_str());
                rmdir(folder.c_str());
            });
    }
    return path;
}

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void WalkChunks(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    // The cast only fits fmemopen's signature; mode "rb" never writes to the input.
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file)
        return;
    SoundFormatInfo format;
    if (ReadWavLayout(file, format) == kSoundOk)
    {
        // What the reader accepts is safe to cut into frames and to read.
        Check(format.blockAlign != 0);
        Check(format.bitsPerSample == 8 || format.bitsPerSample == 16);
        // The data must be whole frames: 10 bytes with a blockAlign of 4 leave 2 and trap. The
        // zero check above keeps this modulo from dividing by zero.
        Check(format.dataSize != 0 && format.dataSize % format.blockAlign == 0);
        // Added in 64 bits, as a 32-bit sum of 0xFFFFFFF0 and 0x20 would wrap to 0x10 and pass.
        Check(static_cast<uint64_t>(format.dataOffset) + format.dataSize <= size);
        ChooseALFormatName(kSoundFileWav, format);
    }
    std::fclose(file);
}

void OpenStreamAndLoad(const uint8_t* data, size_t size)
{
    const std::string path = InputPath();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        std::abort();
    if (size != 0)
        std::fwrite(data, 1, size, out);
    // Closing flushes the buffered bytes before the path is opened for reading.
    std::fclose(out);

    SoundData sound;
    if (sound.Open(path.c_str()) == kSoundOk)
    {
        Check(sound.GetFormat().dataSize <= size);
        // A chunk holds at least one frame: a blockAlign of 4 gives 512, one of 1024 gives 1024.
        sound.SetChunkSize(std::max<uint32_t>(sound.GetFormat().blockAlign, 512));
        uint64_t total = 0;
        uint32_t got = 0;
        while (sound.ReadChunk(got) == kSoundOk && got != 0)
            total += got;
        Check(total <= sound.GetFormat().dataSize);
        Check(sound.RewindData() == kSoundOk);
    }
    SoundData whole;
    if (whole.LoadWhole(path.c_str()) == kSoundOk)
        Check(whole.GetPcm() != nullptr && !whole.IsOpen());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WalkChunks(data, size);
    OpenStreamAndLoad(data, size);
    return 0;
}
