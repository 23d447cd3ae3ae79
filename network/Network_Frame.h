#pragma once

#include <cstdint>

// The frame every message travels in, on TCP and UDP alike (little-endian):
// int32 message id, u32 total length including this 8-byte header, payload.
// Frames follow each other back to back on a stream; a datagram holds one.
namespace Network
{
constexpr uint32_t kFrameHeaderSize = 8;
// The largest total a peer may announce; a larger one (or one below the
// header size) on a stream closes the connection.
constexpr uint32_t kMaxFrameLength = 1u << 20;

void WriteFrameHeader(uint8_t* frame, int32_t messageId, uint32_t totalLength);
int32_t ReadFrameMessageId(const uint8_t* frame);
uint32_t ReadFrameTotal(const uint8_t* frame);
inline bool IsValidFrameTotal(uint32_t total)
{
    return total >= kFrameHeaderSize && total <= kMaxFrameLength;
}

// A new owned block holding the frame (header and payload); null when the
// payload is too large for a frame.
uint8_t* MakeFrame(int32_t messageId, const void* payload, uint32_t payloadLength);
// A copy of the frame at the start of a received datagram, or null when the
// datagram does not hold one: its total must be at least the header and at
// most the bytes received.
uint8_t* CopyDatagramFrame(const uint8_t* bytes, uint32_t received);
uint8_t* AllocateFrameBlock(uint32_t length);
void FreeFrame(uint8_t* frame);
} // namespace Network
