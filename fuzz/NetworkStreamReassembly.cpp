// libFuzzer target over stream reassembly: the input is a split pattern and a
// byte stream; the stream is fed in pieces of those sizes and must give the
// same frames, and fail at the same point, as when it arrives whole.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "network/Network_Frame.h"
#include "network/Network_Stream.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

struct Frames
{
    ~Frames()
    {
        for (uint8_t* frame : list)
            Network::FreeFrame(frame);
    }
    std::vector<uint8_t*> list;
};

// The frames a correct reader finds, reading the whole stream at once.
size_t ReferenceCut(const uint8_t* bytes, size_t size, bool& valid, std::vector<size_t>& offsets)
{
    size_t position = 0;
    valid = true;
    while (size - position >= Network::kFrameHeaderSize)
    {
        uint32_t total = Network::ReadFrameTotal(bytes + position);
        if (total < Network::kFrameHeaderSize || total > Network::kMaxFrameLength)
        {
            valid = false;
            break;
        }
        if (size - position < total)
            break;
        offsets.push_back(position);
        position += total;
    }
    return position;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    size_t splitCount = (data[0] & 15) + 1;
    if (size < 1 + splitCount)
        return 0;
    const uint8_t* splits = data + 1;
    const uint8_t* stream = data + 1 + splitCount;
    size_t length = size - 1 - splitCount;

    bool referenceValid = true;
    std::vector<size_t> offsets;
    ReferenceCut(stream, length, referenceValid, offsets);

    Network::NetworkStream reassembly;
    Frames frames;
    bool valid = true;
    size_t fed = 0;
    for (size_t piece = 0; fed < length && valid; ++piece)
    {
        size_t step = splits[piece % splitCount] + 1u;
        if (step > length - fed)
            step = length - fed;
        valid = reassembly.Append(stream + fed, static_cast<uint32_t>(step), frames.list);
        fed += step;
    }
    Check(valid == referenceValid);
    Check(frames.list.size() == offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i)
    {
        uint32_t total = Network::ReadFrameTotal(frames.list[i]);
        Check(std::memcmp(frames.list[i], stream + offsets[i], total) == 0);
    }
    if (valid)
        Check(reassembly.GetPendingBytes() < Network::kMaxFrameLength);
    return 0;
}
