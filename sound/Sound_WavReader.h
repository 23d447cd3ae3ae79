#pragma once

#include <cstdio>

#include "sound/Sound_Format.h"

// Walks the chunks of a RIFF WAVE file from its start and fills the format
// record: the layout from the "fmt " chunk, and the size and offset of the
// "data" chunk. The file is left where the walk ended; the caller owns it.
//
// Returns kSoundOk, or kSoundUnusable for anything this engine cannot play:
// no RIFF/WAVE header, no format or no audio, a format other than 8- or
// 16-bit PCM, a block size that does not match the channels, or no whole
// sample frame. A data size past the end of the file gives the frames the
// file holds.
int32_t ReadWavLayout(std::FILE* file, SoundFormatInfo& format);
