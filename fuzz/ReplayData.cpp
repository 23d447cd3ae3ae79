// Fuzz target: the replay data file read into frames. Checks, beyond the
// sanitizers: a refused file appends nothing; every frame read keeps the
// bounds; what is written from them reads back and writes the same bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "framework/saves/Zemira_ReplayData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    Core::MemoryFile file(data, static_cast<uint32_t>(size));
    std::vector<Zemira::ReplayFrame> frames;
    Zemira::ReplayOrigin origin;
    if (!Zemira::ReplayData::Read(file, frames, origin))
    {
        if (!frames.empty() || !file.HasFailed())
            __builtin_trap();
        return 0;
    }
    for (const Zemira::ReplayFrame& frame : frames)
    {
        if (frame.keyIndices.size() > Zemira::ReplayData::kMaxKeys ||
            frame.buttonIndices.size() > Zemira::ReplayData::kMaxButtons ||
            frame.keyIndices.size() != frame.keyRecords.size() ||
            frame.buttonIndices.size() != frame.buttonRecords.size() || !std::isfinite(frame.dt) ||
            frame.dt <= 0.0f || frame.dt > Zemira::ReplayData::kMaxFrameTime)
            __builtin_trap();
    }
    // The writer leaves out the last frame (the one recording stopped in).
    frames.emplace_back();
    Core::MemoryFile first;
    Zemira::ReplayData::Write(first, frames, origin.randomState);
    Core::MemoryFile in(first.GetData(), first.GetSize());
    std::vector<Zemira::ReplayFrame> again;
    Zemira::ReplayOrigin originAgain;
    if (!Zemira::ReplayData::Read(in, again, originAgain) || in.GetRemaining() != 0 ||
        again.size() + 1 != frames.size() || !originAgain.timed ||
        originAgain.randomState != origin.randomState)
        __builtin_trap();
    again.emplace_back();
    Core::MemoryFile second;
    Zemira::ReplayData::Write(second, again, originAgain.randomState);
    if (second.GetSize() != first.GetSize() ||
        std::memcmp(second.GetData(), first.GetData(), first.GetSize()) != 0)
        __builtin_trap();
    return 0;
}
