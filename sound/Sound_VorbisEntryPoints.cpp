/*
 * Keeps one process-wide table of Ogg Vorbis decoder functions and stdio-backed file callbacks.
 * Loading fills the table and then raises its filled flag; unloading only lowers the flag, so the
 * pointers stay in place and the next load writes them again. Callers reach the table by reference
 * through the getter.
 */
#include "sound/Sound_VorbisEntryPoints.h"

#include <cstdio>
#include <sys/types.h>

namespace
{
VorbisEntryPoints entryPoints;

// The decoder reads the sound file through these; the data source is the
// stdio file that the sound data opened.
size_t ReadFile(void* buffer, size_t size, size_t count, void* source)
{
    return std::fread(buffer, size, count, static_cast<std::FILE*>(source));
}

int SeekFile(void* source, ogg_int64_t offset, int origin)
{
    return fseeko(static_cast<std::FILE*>(source), static_cast<off_t>(offset), origin);
}

int CloseFile(void* source)
{
    return std::fclose(static_cast<std::FILE*>(source));
}

long TellFile(void* source)
{
    return static_cast<long>(ftello(static_cast<std::FILE*>(source)));
}
} // namespace

VorbisEntryPoints& GetVorbisEntryPoints()
{
    return entryPoints;
}

int LoadVorbisEntryPoints()
{
    if (entryPoints.filled.load())
        return 0;
    entryPoints.openCallbacks = &ov_open_callbacks;
    entryPoints.info = &ov_info;
    entryPoints.read = &ov_read;
    entryPoints.rawSeek = &ov_raw_seek;
    entryPoints.pcmTotal = &ov_pcm_total;
    entryPoints.timeTotal = &ov_time_total;
    entryPoints.clear = &ov_clear;
    entryPoints.fileCallbacks = ov_callbacks{&ReadFile, &SeekFile, &CloseFile, &TellFile};
    // Stored last, so a thread that loads true also sees the pointers written above.
    entryPoints.filled.store(true);
    return 1;
}

void UnloadVorbisEntryPoints()
{
    entryPoints.filled.store(false);
}
