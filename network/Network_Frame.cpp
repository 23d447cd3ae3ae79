/*
 * Builds, reads and copies message frames as single heap blocks, which FreeFrame releases. The
 * header is handled byte by byte, so its layout does not depend on the host's byte order.
 */
#include "network/Network_Frame.h"

#include <cstring>

#include "foundation/core/Core_Allocator.h"

namespace Network
{
void WriteFrameHeader(uint8_t* frame, int32_t messageId, uint32_t totalLength)
{
    uint32_t id = static_cast<uint32_t>(messageId);
    for (int i = 0; i < 4; ++i)
    {
        // Lowest byte first: id 258 is stored as 2, 1, 0, 0.
        frame[i] = static_cast<uint8_t>(id >> (8 * i));
        frame[4 + i] = static_cast<uint8_t>(totalLength >> (8 * i));
    }
}

int32_t ReadFrameMessageId(const uint8_t* frame)
{
    uint32_t id = 0;
    for (int i = 0; i < 4; ++i)
        id |= static_cast<uint32_t>(frame[i]) << (8 * i);
    return static_cast<int32_t>(id);
}

uint32_t ReadFrameTotal(const uint8_t* frame)
{
    uint32_t total = 0;
    for (int i = 0; i < 4; ++i)
        total |= static_cast<uint32_t>(frame[4 + i]) << (8 * i);
    return total;
}

uint8_t* AllocateFrameBlock(uint32_t length)
{
    return new (__FILE__, __LINE__) uint8_t[length];
}

void FreeFrame(uint8_t* frame)
{
    delete[] frame;
}

uint8_t* MakeFrame(int32_t messageId, const void* payload, uint32_t payloadLength)
{
    // Subtracting from the constant keeps the test free of overflow; the largest payload is
    // 1048568 bytes.
    if (payloadLength > kMaxFrameLength - kFrameHeaderSize)
        return nullptr;
    uint32_t total = payloadLength + kFrameHeaderSize;
    uint8_t* frame = AllocateFrameBlock(total);
    WriteFrameHeader(frame, messageId, total);
    if (payloadLength)
        std::memcpy(frame + kFrameHeaderSize, payload, payloadLength);
    return frame;
}

uint8_t* CopyDatagramFrame(const uint8_t* bytes, uint32_t received)
{
    // The header may be read only once 8 bytes are known to be there.
    if (received < kFrameHeaderSize)
        return nullptr;
    uint32_t total = ReadFrameTotal(bytes);
    if (!IsValidFrameTotal(total) || total > received)
        return nullptr;
    // Bytes after the frame are dropped: 20 received with a total of 12 yields a 12-byte copy.
    uint8_t* frame = AllocateFrameBlock(total);
    std::memcpy(frame, bytes, total);
    return frame;
}
} // namespace Network
