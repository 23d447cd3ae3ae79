/*
 * Rebuilds whole frames from the arbitrary pieces in which a stream delivers them. The table looks
 * up a NetworkStream by handle, creating it on the first read; the stream adds new bytes behind
 * its unfinished frame, and CutFrames copies complete frames into blocks of their own for the
 * caller's list. After a good read only the incomplete rest stays buffered.
 */
#include "network/Network_Stream.h"

#include <cstring>

#include "foundation/core/Core_Allocator.h"
#include "network/Network_Frame.h"

namespace Network
{
NetworkStream::~NetworkStream()
{
    delete[] buffer;
}

bool NetworkStream::Reserve(uint32_t extra)
{
    if (capacity - used >= extra)
        return true;
    // Summed in 64 bits so that the limit is checked before the size could wrap.
    uint64_t wanted = static_cast<uint64_t>(used) + extra;
    // Never more than one partial frame and one read.
    if (wanted > static_cast<uint64_t>(kMaxFrameLength) + kReadChunk)
        return false;
    uint8_t* grown = new (__FILE__, __LINE__) uint8_t[wanted];
    if (used)
        std::memcpy(grown, buffer, used);
    delete[] buffer;
    buffer = grown;
    capacity = static_cast<uint32_t>(wanted);
    return true;
}

// With 250 bytes holding two frames of 100, both are copied out and the last 50 move to the front.
// An invalid length ends the cutting, since the next frame's start depends on it; frames before it
// are still handed over.
bool NetworkStream::CutFrames(std::vector<uint8_t*>& frames)
{
    uint32_t position = 0;
    bool valid = true;
    while (used - position >= kFrameHeaderSize)
    {
        uint32_t total = ReadFrameTotal(buffer + position);
        if (!IsValidFrameTotal(total))
        {
            valid = false;
            break;
        }
        if (used - position < total)
            break;
        uint8_t* frame = AllocateFrameBlock(total);
        std::memcpy(frame, buffer + position, total);
        frames.push_back(frame);
        position += total;
    }
    if (position)
    {
        std::memmove(buffer, buffer + position, used - position);
        used -= position;
    }
    return valid;
}

bool NetworkStream::Append(const uint8_t* bytes, uint32_t length, std::vector<uint8_t*>& frames)
{
    if (length == 0)
        return true;
    // Cut what can be cut before growing, so the buffer never holds more
    // than one partial frame and the bytes of one read.
    uint32_t offset = 0;
    while (offset < length)
    {
        uint32_t step = length - offset;
        if (step > kReadChunk)
            step = kReadChunk;
        if (!Reserve(step))
            return false;
        std::memcpy(buffer + used, bytes + offset, step);
        used += step;
        offset += step;
        if (!CutFrames(frames))
            return false;
    }
    return true;
}

// True means the stream is finished: closed by the peer, failed or invalid. That is the reverse of
// Append and CutFrames, where true means it can go on.
bool NetworkStream::ReadFrames(std::vector<uint8_t*>& frames)
{
    int64_t waiting = PAL::GetBytesWaiting(handle);
    // At least one byte is asked for, so that a closed connection shows up as a read of 0.
    uint32_t want = 1;
    if (waiting > 0)
        want = waiting > kReadChunk ? kReadChunk : static_cast<uint32_t>(waiting);
    if (!Reserve(want))
        return true;
    int64_t received = PAL::ReceiveFromSocket(handle, buffer + used, want);
    if (received == 0)
        return true;
    if (received < 0)
    {
        PAL::SocketError error = PAL::GetLastSocketError();
        // Nothing there after all: the stream goes on.
        return !(error == PAL::SocketError::WouldBlock || error == PAL::SocketError::Interrupted);
    }
    used += static_cast<uint32_t>(received);
    return !CutFrames(frames);
}

bool NetworkStreamTable::Read(PAL::SocketHandle handle, std::vector<uint8_t*>& frames)
{
    for (NetworkStream* stream : streams)
        if (stream->GetHandle() == handle)
            return stream->ReadFrames(frames);
    auto* stream = new (__FILE__, __LINE__) NetworkStream(handle);
    streams.push_back(stream);
    return stream->ReadFrames(frames);
}

// Systems reuse handle values, so an entry has to go before its value returns; otherwise old
// partial bytes would precede the new connection's first frame.
void NetworkStreamTable::Release(PAL::SocketHandle handle)
{
    for (auto it = streams.begin(); it != streams.end(); ++it)
    {
        if ((*it)->GetHandle() == handle)
        {
            delete *it;
            streams.erase(it);
            return;
        }
    }
}

void NetworkStreamTable::ReleaseAll()
{
    for (NetworkStream* stream : streams)
        delete stream;
    streams.clear();
}
} // namespace Network
