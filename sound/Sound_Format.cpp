/*
 * Maps a sound's channel count, sample depth and speaker mask to the name of an OpenAL buffer
 * format. ChooseALFormatName picks one of three helpers by file kind and, for WAV, by format kind;
 * the helpers are plain lookups that share no state. A layout without an entry yields null, as
 * does an unknown file kind.
 */
#include "sound/Sound_Format.h"

namespace
{
const char* ChooseOggFormatName(const SoundFormatInfo& format)
{
    // The sample depth is not consulted, as every name here is 16-bit. Three or five channels give
    // null.
    switch (format.channels)
    {
    case 1:
        return "AL_FORMAT_MONO16";
    case 2:
        return "AL_FORMAT_STEREO16";
    case 4:
        return "AL_FORMAT_QUAD16";
    case 6:
        return "AL_FORMAT_51CHN16";
    default:
        return nullptr;
    }
}

const char* ChoosePcmFormatName(const SoundFormatInfo& format)
{
    const bool eightBit = format.bitsPerSample == 8;
    switch (format.channels)
    {
    case 1:
        return eightBit ? "AL_FORMAT_MONO8" : "AL_FORMAT_MONO16";
    case 2:
        return eightBit ? "AL_FORMAT_STEREO8" : "AL_FORMAT_STEREO16";
    case 4:
        // 8-bit quad gives null, although 8-bit stereo has a name.
        return format.bitsPerSample == 16 ? "AL_FORMAT_QUAD16" : nullptr;
    default:
        return nullptr;
    }
}

// Extensible PCM: the speaker mask must match the layout exactly.
const char* ChooseExtensibleFormatName(const SoundFormatInfo& format)
{
    const bool eightBit = format.bitsPerSample == 8;
    const bool sixteenBit = format.bitsPerSample == 16;
    const uint32_t mask = format.channelMask;
    switch (format.channels)
    {
    case 1:
        if (mask == 0x4)
            return eightBit ? "AL_FORMAT_MONO8" : "AL_FORMAT_MONO16";
        return nullptr;
    case 2:
        if (mask == 0x3)
            return eightBit ? "AL_FORMAT_STEREO8" : "AL_FORMAT_STEREO16";
        if (mask == 0x30 && sixteenBit)
            return "AL_FORMAT_REAR16";
        return nullptr;
    case 4:
        return mask == 0x33 && sixteenBit ? "AL_FORMAT_QUAD16" : nullptr;
    case 6:
        return mask == 0x3F && sixteenBit ? "AL_FORMAT_51CHN16" : nullptr;
    case 7:
        // A mask has one bit per channel: 0x3F has six, 0x13F adds 0x100 for seven, 0x63F adds
        // 0x600 for eight.
        return mask == 0x13F && sixteenBit ? "AL_FORMAT_61CHN16" : nullptr;
    case 8:
        return mask == 0x63F && sixteenBit ? "AL_FORMAT_71CHN16" : nullptr;
    default:
        return nullptr;
    }
}
} // namespace

const char* ChooseALFormatName(int32_t fileKind, const SoundFormatInfo& format)
{
    if (fileKind == kSoundFileOgg)
        return ChooseOggFormatName(format);
    if (fileKind != kSoundFileWav)
        return nullptr;
    if (format.formatKind == kFormatExtensible)
        return ChooseExtensibleFormatName(format);
    return ChoosePcmFormatName(format);
}
