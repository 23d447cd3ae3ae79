#pragma once

#include <atomic>
#include <cstddef>
#include <vorbis/vorbisfile.h>

// The one process-wide table of the decoder functions the sound data calls,
// with the file callbacks handed to the decoder. While it is empty, every
// Ogg Vorbis operation fails with kSoundNoDecoder.
struct VorbisEntryPoints
{
    decltype(&ov_open_callbacks) openCallbacks = nullptr;
    decltype(&ov_info) info = nullptr;
    decltype(&ov_read) read = nullptr;
    decltype(&ov_raw_seek) rawSeek = nullptr;
    decltype(&ov_pcm_total) pcmTotal = nullptr;
    decltype(&ov_time_total) timeTotal = nullptr;
    decltype(&ov_clear) clear = nullptr;
    ov_callbacks fileCallbacks{};
    std::atomic<bool> filled{false};
};

VorbisEntryPoints& GetVorbisEntryPoints();
// Fills the table: 1 when it was empty, 0 when it was filled already.
int LoadVorbisEntryPoints();
// Marks the table empty.
void UnloadVorbisEntryPoints();
