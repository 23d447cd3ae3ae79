/*
 * Opens WAV and Ogg Vorbis files and delivers their audio as PCM, either whole in memory
 * (LoadWhole) or piece by piece (SetChunkSize, then ReadChunk). Open resets the object, picks the
 * kind from the name and goes on to OpenOgg or OpenWav, which fill the layout and choose the
 * OpenAL format. An open WAV is held by file and an open Ogg by vorbisInfo; IsOpen looks at just
 * these two, so closing has to null them.
 */
#include "sound/Sound_Data.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <sys/types.h>
#include <vector>

#include "foundation/core/Core_Allocator.h"
#include "sound/Sound_VorbisEntryPoints.h"
#include "sound/Sound_WavReader.h"

namespace
{
// The most audio decoded into one piece while a whole Ogg Vorbis file loads.
constexpr uint32_t kMaxDecodePiece = 4u << 20;

char UpperCase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Compares the last three characters, ignoring case, with an upper-case suffix. The name must have
// at least three characters, or length - 3 wraps around; DetectFileKind checks that first.
bool EndsWith(const char* name, size_t length, const char* suffix)
{
    for (size_t i = 0; i < 3; ++i)
    {
        if (UpperCase(name[length - 3 + i]) != suffix[i])
            return false;
    }
    return true;
}
} // namespace

std::FILE* OpenSoundFile(const char* fileName)
{
    std::string path(fileName);
    for (char& c : path)
    {
        if (c == '\\')
            c = '/';
    }
    return std::fopen(path.c_str(), "rb");
}

// The buffers are deleted through OpenAL, so a context must still be current here. SoundEngine's
// destructor therefore frees its sound data before it closes the device.
SoundData::~SoundData()
{
    if (buffers)
    {
        alDeleteBuffers(static_cast<ALsizei>(bufferCount), buffers);
        delete[] buffers;
        buffers = nullptr;
    }
    CloseVorbis();
    ResetFormat();
}

void SoundData::FreePcm()
{
    delete[] pcm;
    pcm = nullptr;
}

// Does not touch the decoder, which owns an Ogg's file; callers that may have an Ogg open pair
// this with CloseVorbis.
void SoundData::ResetFormat()
{
    FreePcm();
    if (file)
    {
        std::fclose(file);
        file = nullptr;
    }
    format = SoundFormatInfo{};
}

void SoundData::CloseVorbis()
{
    // vorbisInfo doubles as the mark that the decoder is open, so a second call does nothing.
    if (!vorbisInfo)
        return;
    // The decoder owns the file and closes it.
    VorbisEntryPoints& decoder = GetVorbisEntryPoints();
    if (decoder.filled.load())
        decoder.clear(&vorbis);
    else
        ov_clear(&vorbis);
    vorbisInfo = nullptr;
}

// A null name or one under three characters counts as a file that cannot be opened, another ending
// as unusable. fileKind keeps its old value in both cases.
int32_t SoundData::DetectFileKind(const char* name)
{
    const size_t length = name ? std::strlen(name) : 0;
    if (length < 3)
        return kSoundCannotOpen;
    if (EndsWith(name, length, "WAV"))
    {
        fileKind = kSoundFileWav;
        return kSoundOk;
    }
    if (EndsWith(name, length, "OGG"))
    {
        fileKind = kSoundFileOgg;
        return kSoundOk;
    }
    return kSoundUnusable;
}

int32_t SoundData::Open(const char* name)
{
    // Whatever was open is dropped even if the new name turns out to be bad. ResetFormat also
    // frees the chunk buffer, so SetChunkSize has to come after Open.
    CloseVorbis();
    ResetFormat();
    fileName.clear();
    alFormat = 0;

    const int32_t kind = DetectFileKind(name);
    if (kind != kSoundOk)
        return kind;
    return fileKind == kSoundFileOgg ? OpenOgg(name) : OpenWav(name);
}

int32_t SoundData::OpenOgg(const char* name)
{
    VorbisEntryPoints& decoder = GetVorbisEntryPoints();
    if (!decoder.filled.load())
        return kSoundNoDecoder;
    std::FILE* source = OpenSoundFile(name);
    if (!source)
        return kSoundCannotOpen;
    // On success the decoder owns source, so file stays null and the stream is closed through
    // CloseVorbis.
    if (decoder.openCallbacks(source, &vorbis, nullptr, 0, decoder.fileCallbacks) != 0)
    {
        // A failed open leaves the file to us.
        std::fclose(source);
        return kSoundUnusable;
    }
    vorbisInfo = decoder.info(&vorbis, -1);
    if (!vorbisInfo)
    {
        decoder.clear(&vorbis);
        return kSoundUnusable;
    }

    format.formatKind = kFormatPcm;
    format.channels = static_cast<uint16_t>(vorbisInfo->channels);
    format.samplesPerSecond = static_cast<uint32_t>(vorbisInfo->rate);
    // Samples are decoded to 16 bits: a stereo frame takes 2 * 2 = 4 bytes, and one second at
    // 44100 Hz takes 176400.
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<uint16_t>(2 * format.channels);
    // Worked out in 64 bits so that the test below sees the true sizes; they are narrowed to 32
    // bits only after it.
    const uint64_t bytesPerSecond = static_cast<uint64_t>(format.blockAlign) * format.samplesPerSecond;
    const ogg_int64_t samples = decoder.pcmTotal(&vorbis, -1);
    const uint64_t bytes = samples > 0 ? static_cast<uint64_t>(samples) * format.blockAlign : 0;
    // A stream whose rate or length does not fit the 32-bit layout, or that
    // holds no audio, cannot be played.
    if (vorbisInfo->channels <= 0 || vorbisInfo->channels > 255 || vorbisInfo->rate <= 0 ||
        bytesPerSecond > UINT32_MAX || bytes == 0 || bytes > UINT32_MAX)
    {
        CloseVorbis();
        ResetFormat();
        return kSoundUnusable;
    }
    format.averageBytesPerSecond = static_cast<uint32_t>(bytesPerSecond);
    format.duration = decoder.timeTotal(&vorbis, -1);
    format.dataSize = static_cast<uint32_t>(bytes);
    format.dataOffset = 0;
    SeekData(0);

    const int32_t chosen = ChooseALFormat();
    if (chosen != kSoundOk)
    {
        CloseVorbis();
        ResetFormat();
        return chosen;
    }
    fileName = name;
    return kSoundOk;
}

int32_t SoundData::OpenWav(const char* name)
{
    file = OpenSoundFile(name);
    if (!file)
        return kSoundCannotOpen;
    const int32_t read = ReadWavLayout(file, format);
    if (read != kSoundOk)
    {
        ResetFormat();
        return read;
    }
    if (fseeko(file, static_cast<off_t>(format.dataOffset), SEEK_SET) != 0)
    {
        ResetFormat();
        return kSoundUnusable;
    }
    const int32_t chosen = ChooseALFormat();
    if (chosen != kSoundOk)
    {
        ResetFormat();
        return chosen;
    }
    fileName = name;
    return kSoundOk;
}

int32_t SoundData::ChooseALFormat()
{
    if (!IsOpen())
        return kSoundNothingOpen;
    const char* name = ChooseALFormatName(fileKind, format);
    if (!name)
        return kSoundUnusable;
    alFormat = alGetEnumValue(name);
    return kSoundOk;
}

void SoundData::SetChunkSize(uint32_t bytes)
{
    FreePcm();
    chunkSize = bytes;
    pcm = new (__FILE__, __LINE__) uint8_t[bytes];
}

// The end of the audio is reported as kSoundOk with 0 bytes, so callers must look at bytesRead and
// not only at the result. Reading goes on from where the last read or seek left the stream.
int32_t SoundData::ReadChunk(uint32_t& bytesRead)
{
    bytesRead = 0;
    if (!IsOpen())
        return kSoundNothingOpen;
    if (fileKind == kSoundFileOgg)
    {
        if (!GetVorbisEntryPoints().filled.load())
            return kSoundNoDecoder;
        bytesRead = DecodeVorbis(&vorbis, pcm, chunkSize, format.channels);
        return kSoundOk;
    }
    if (fileKind != kSoundFileWav)
        return kSoundUnusable;
    const off_t position = ftello(file);
    // The audio ends with the data block, not with the file, so whatever follows it is never
    // played. With an offset of 44 and a size of 1000, reading stops at 1044.
    const off_t end = static_cast<off_t>(format.dataOffset) + static_cast<off_t>(format.dataSize);
    if (position < 0 || position >= end || !pcm)
        return kSoundOk;
    // Whole sample frames only, so a chunk size that is not whole frames
    // neither hands OpenAL a partial frame nor leaves the file between frames.
    uint32_t wanted = static_cast<uint32_t>(std::min<off_t>(static_cast<off_t>(chunkSize), end - position));
    // With 4-byte frames, 1003 wanted bytes become 1000.
    wanted -= wanted % format.blockAlign;
    bytesRead = static_cast<uint32_t>(std::fread(pcm, 1, wanted, file));
    bytesRead -= bytesRead % format.blockAlign;
    return kSoundOk;
}

int32_t SoundData::SeekData(uint32_t bytes)
{
    if (!IsOpen())
        return kSoundNothingOpen;
    if (fileKind == kSoundFileOgg)
    {
        VorbisEntryPoints& decoder = GetVorbisEntryPoints();
        if (!decoder.filled.load())
            return kSoundNoDecoder;
        decoder.rawSeek(&vorbis, static_cast<ogg_int64_t>(bytes));
        return kSoundOk;
    }
    // Clears an error mark left by an earlier read, which fseeko alone would not do.
    std::clearerr(file);
    fseeko(file, static_cast<off_t>(format.dataOffset) + static_cast<off_t>(bytes), SEEK_SET);
    return kSoundOk;
}

int32_t SoundData::RewindData()
{
    return SeekData(0);
}

int32_t SoundData::CloseFile()
{
    if (file)
    {
        std::fclose(file);
        file = nullptr;
    }
    CloseVorbis();
    return kSoundOk;
}

// Reads repeatedly, since one decoder call may return far less than was asked for. The end of the
// stream (0) and an error (negative) both stop the loop, and the bytes gathered so far are
// returned. A null buffer or an unfilled decoder table gives 0.
uint32_t SoundData::DecodeVorbis(OggVorbis_File* stream, uint8_t* buffer, uint32_t length, uint16_t channels)
{
    VorbisEntryPoints& decoder = GetVorbisEntryPoints();
    if (!decoder.filled.load() || !buffer)
        return 0;
    uint32_t total = 0;
    int section = 0;
    while (total < length)
    {
        const uint32_t wanted = std::min<uint32_t>(length - total, 1u << 30);
        const long got = decoder.read(stream, reinterpret_cast<char*>(buffer + total),
                                      static_cast<int>(wanted), 0, 2, 1, &section);
        if (got <= 0)
            break;
        total += static_cast<uint32_t>(got);
    }
    // Whole 12-byte frames are reordered in place, and bytes after the last whole frame stay as
    // they are. Output slot 1 takes old[2], so FR moves from third place to second.
    if (channels == 6)
    {
        // Vorbis order FL, FC, FR, RL, RR, LFE to OpenAL's FL, FR, FC, LFE, RL, RR.
        static constexpr int kOrder[6] = {0, 2, 1, 5, 3, 4};
        int16_t frame[6];
        for (uint32_t offset = 0; offset + sizeof frame <= total; offset += sizeof frame)
        {
            int16_t old[6];
            std::memcpy(old, buffer + offset, sizeof old);
            for (int i = 0; i < 6; ++i)
                frame[i] = old[kOrder[i]];
            std::memcpy(buffer + offset, frame, sizeof frame);
        }
    }
    return total;
}

int32_t SoundData::LoadWhole(const char* name)
{
    const int32_t opened = Open(name);
    if (opened != kSoundOk)
        return opened;

    if (fileKind == kSoundFileOgg)
    {
        // One second at a time (less for very high rates), joined once at the end.
        uint32_t pieceSize = std::min(format.averageBytesPerSecond, kMaxDecodePiece);
        // Pieces hold whole frames, so the six-channel reordering never meets a frame split
        // between two pieces. At 12 bytes a frame, the 4194304-byte cap becomes 4194300.
        pieceSize -= pieceSize % format.blockAlign;
        std::vector<std::vector<uint8_t>> pieces;
        uint64_t total = 0;
        for (;;)
        {
            std::vector<uint8_t> piece(pieceSize);
            const uint32_t got = DecodeVorbis(&vorbis, piece.data(), pieceSize, format.channels);
            piece.resize(got);
            total += got;
            if (total > UINT32_MAX)
            {
                CloseVorbis();
                ResetFormat();
                return kSoundUnusable;
            }
            pieces.push_back(std::move(piece));
            // A piece that was not filled means the decoder had no more to give.
            if (got < pieceSize)
                break;
        }
        total -= total % format.blockAlign;
        if (total == 0)
        {
            CloseVorbis();
            ResetFormat();
            return kSoundUnusable;
        }
        FreePcm();
        pcm = new (__FILE__, __LINE__) uint8_t[total];
        uint64_t at = 0;
        for (const std::vector<uint8_t>& piece : pieces)
        {
            // total may have been cut down to whole frames, so the last piece gives only what
            // still fits.
            const uint64_t take = std::min<uint64_t>(piece.size(), total - at);
            std::memcpy(pcm + at, piece.data(), take);
            at += take;
        }
        // The length really decoded replaces the one the stream announced.
        format.dataSize = static_cast<uint32_t>(total);
        CloseVorbis();
        return kSoundOk;
    }

    FreePcm();
    pcm = new (__FILE__, __LINE__) uint8_t[format.dataSize];
    // OpenWav left the file at the start of the audio. A file shorter than its layout says is
    // refused rather than loaded in part.
    if (std::fread(pcm, 1, format.dataSize, file) != format.dataSize)
    {
        ResetFormat();
        return kSoundUnusable;
    }
    // Unlike ResetFormat, CloseFile keeps pcm and format, which the loaded sound still needs.
    CloseFile();
    return kSoundOk;
}

// On failure the array is freed and buffers is null again, so the destructor has nothing to
// delete. bufferCount is set only on success.
bool SoundData::GenerateBuffers(uint32_t count)
{
    buffers = new (__FILE__, __LINE__) ALuint[count]();
    alGetError();
    alGenBuffers(static_cast<ALsizei>(count), buffers);
    if (alGetError() != AL_NO_ERROR)
    {
        delete[] buffers;
        buffers = nullptr;
        return false;
    }
    bufferCount = count;
    return true;
}
