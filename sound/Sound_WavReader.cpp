#include "sound/Sound_WavReader.h"

#include <cstring>
#include <strings.h>
#include <sys/types.h>

namespace
{
// The extensible WAVE format record is the largest "fmt " chunk read.
constexpr uint32_t kFormatRecordSize = 40;

uint16_t ReadU16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t ReadU32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

bool SameId(const uint8_t* id, const char* name)
{
    return strncasecmp(reinterpret_cast<const char*>(id), name, 4) == 0;
}

// Copies the fields that the format tag defines; an unknown tag copies none.
void TakeFormat(const uint8_t* record, SoundFormatInfo& format)
{
    const uint16_t tag = ReadU16(record);
    if (tag != 1 && tag != 0xFFFE)
        return;
    format.formatKind = tag == 1 ? kFormatPcm : kFormatExtensible;
    format.formatTag = tag;
    format.channels = ReadU16(record + 2);
    format.samplesPerSecond = ReadU32(record + 4);
    format.averageBytesPerSecond = ReadU32(record + 8);
    format.blockAlign = ReadU16(record + 12);
    format.bitsPerSample = ReadU16(record + 14);
    format.extraSize = ReadU16(record + 16);
    if (tag == 0xFFFE)
    {
        format.validBitsPerSample = ReadU16(record + 18);
        format.channelMask = ReadU32(record + 20);
        std::memcpy(format.subFormat, record + 24, sizeof format.subFormat);
    }
}

off_t FileSize(std::FILE* file)
{
    const off_t here = ftello(file);
    if (here < 0 || fseeko(file, 0, SEEK_END) != 0)
        return -1;
    const off_t size = ftello(file);
    if (fseeko(file, here, SEEK_SET) != 0)
        return -1;
    return size;
}

// The checks that make the audio safe to cut into sample frames and read.
bool IsPlayableLayout(const SoundFormatInfo& format)
{
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return false;
    if (format.channels == 0)
        return false;
    return format.blockAlign == format.channels * (format.bitsPerSample / 8);
}
} // namespace

int32_t ReadWavLayout(std::FILE* file, SoundFormatInfo& format)
{
    format = SoundFormatInfo{};
    const off_t fileSize = FileSize(file);
    if (fileSize < 0)
        return kSoundUnusable;

    uint8_t header[12];
    if (std::fread(header, 1, sizeof header, file) != sizeof header)
        return kSoundUnusable;
    if (!SameId(header, "RIFF") || !SameId(header + 8, "WAVE"))
        return kSoundUnusable;

    uint8_t record[kFormatRecordSize] = {};
    bool formatFound = false;
    bool audioFound = false;
    uint32_t claimedDataSize = 0;
    off_t dataOffset = 0;

    uint8_t chunk[8];
    while (std::fread(chunk, 1, sizeof chunk, file) == sizeof chunk)
    {
        const uint32_t size = ReadU32(chunk + 4);
        if (SameId(chunk, "fmt ") && size <= kFormatRecordSize)
        {
            if (std::fread(record, 1, size, file) != size)
                return kSoundUnusable;
            TakeFormat(record, format);
            formatFound = true;
        }
        else
        {
            if (SameId(chunk, "data"))
            {
                dataOffset = ftello(file);
                claimedDataSize = size;
                audioFound = dataOffset >= 0;
            }
            if (fseeko(file, static_cast<off_t>(size), SEEK_CUR) != 0)
                break;
        }
        // Chunks are padded to an even size.
        if ((size & 1) != 0 && fseeko(file, 1, SEEK_CUR) != 0)
            break;
    }

    if (!formatFound || !audioFound || !IsPlayableLayout(format))
        return kSoundUnusable;
    // The audio is what the file holds: a data size that runs past the end
    // (a streaming writer that could not go back to fill it in leaves one)
    // gives the frames actually present. A trailing part of a sample frame
    // is dropped (OpenAL takes whole frames only).
    if (dataOffset > fileSize || dataOffset > UINT32_MAX)
        return kSoundUnusable;
    const off_t present = fileSize - dataOffset;
    const uint32_t available =
        present < off_t(claimedDataSize) ? static_cast<uint32_t>(present) : claimedDataSize;
    const uint32_t dataSize = available - available % format.blockAlign;
    if (dataSize == 0)
        return kSoundUnusable;

    format.dataSize = dataSize;
    format.dataOffset = static_cast<uint32_t>(dataOffset);
    format.duration = format.averageBytesPerSecond != 0
                          ? static_cast<double>(dataSize) / static_cast<double>(format.averageBytesPerSecond)
                          : 0.0;
    return kSoundOk;
}
