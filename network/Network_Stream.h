#pragma once

#include <cstdint>
#include <vector>

#include "foundation/pal/PAL_Socket.h"

namespace Network
{
// Cuts the frames of one TCP stream out of the bytes as they arrive. Each
// completed frame comes out as its own owned block (header included), in
// stream order; a frame split over several reads comes out with the read that
// completes it.
class NetworkStream
{
public:
    // The most bytes taken from the socket in one read.
    static constexpr uint32_t kReadChunk = 256u * 1024u;

    explicit NetworkStream(PAL::SocketHandle handle = PAL::kNoSocket) : handle(handle) {}
    ~NetworkStream();
    NetworkStream(const NetworkStream&) = delete;
    NetworkStream& operator=(const NetworkStream&) = delete;

    // Reads what the socket holds and appends the completed frames. True when
    // the stream is finished: the peer shut it down, aborted or reset it, a
    // read failed for good, or a frame announced an impossible total.
    bool ReadFrames(std::vector<uint8_t*>& frames);
    // Adds received bytes and appends the completed frames; false when a
    // frame's total is below the header size or above the frame limit (the
    // stream cannot be followed after that).
    bool Append(const uint8_t* bytes, uint32_t length, std::vector<uint8_t*>& frames);

    PAL::SocketHandle GetHandle() const { return handle; }
    // Bytes received and not yet cut into a frame.
    uint32_t GetPendingBytes() const { return used; }

private:
    bool Reserve(uint32_t extra);
    bool CutFrames(std::vector<uint8_t*>& frames);

    PAL::SocketHandle handle;
    uint8_t* buffer = nullptr;
    uint32_t used = 0;
    uint32_t capacity = 0;
};

// The reassembly records of one session, by socket handle. A record is made
// at the first read of a handle and released when its socket closes, so a
// new socket that gets the same descriptor starts empty.
class NetworkStreamTable
{
public:
    NetworkStreamTable() = default;
    ~NetworkStreamTable() { ReleaseAll(); }
    NetworkStreamTable(const NetworkStreamTable&) = delete;
    NetworkStreamTable& operator=(const NetworkStreamTable&) = delete;

    // NetworkStream::ReadFrames on the record of this handle.
    bool Read(PAL::SocketHandle handle, std::vector<uint8_t*>& frames);
    void Release(PAL::SocketHandle handle);
    void ReleaseAll();
    size_t GetCount() const { return streams.size(); }

private:
    std::vector<NetworkStream*> streams;
};
} // namespace Network
