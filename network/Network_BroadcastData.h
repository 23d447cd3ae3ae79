#pragma once

#include <cstdint>

#include "foundation/core/Core_Object.h"
#include "foundation/pal/PAL_ThreadManager.h"
#include "network/Network_Address.h"

namespace Network
{
class NetworkSocket;

// What the announcement thread sends: the whole frame, to the announcer
// socket's destination, every intervalMs. The frame is shared with
// SetBroadcastPacket under the mutex; the handle and the destination are
// fixed before the thread starts.
class Zem_Broadcast_Data : public Core::Object
{
public:
    Zem_Broadcast_Data() = default;
    ~Zem_Broadcast_Data() override;

    // Destroys the mutex, lets go of the announcer socket and deletes the
    // record; the thread has ended.
    void Free(PAL::ThreadManager& manager);
    const char* GetClassName() const override { return "Network::Zem_Broadcast_Data"; }

    NetworkSocket* socket = nullptr;
    PAL::MutexHandle mutex = nullptr;
    uint8_t* frame = nullptr;
    uint32_t intervalMs = 0;
    PAL::SocketHandle handle = PAL::kNoSocket;
    NetworkAddress destination;
};
} // namespace Network
