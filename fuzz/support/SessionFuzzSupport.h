#pragma once

// What the session-layer fuzz targets share: a message callback that accepts
// everything, a free UDP port on loopback for the announcements, and the
// input's records.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

#include "foundation/pal/PAL_Socket.h"
#include "foundation/pal/PAL_ThreadManager.h"
#include "network/Zemira_NetMessage.h"
#include "network/Zemira_ZemNet.h"

namespace SessionFuzz
{
inline bool Accept(Zemira::NetMessage*)
{
    return true;
}

inline uint16_t FreeDatagramPort()
{
    PAL::SocketHandle handle = PAL::CreateSocket(PAL::SocketKind::Datagram);
    PAL::SocketAddress address;
    address.addressNetworkOrder = 0x0100007F;
    PAL::BindSocket(handle, address);
    PAL::GetSocketName(handle, address);
    PAL::CloseSocket(handle);
    return static_cast<uint16_t>((address.portNetworkOrder >> 8) | (address.portNetworkOrder << 8));
}

// Joins the client to the host, both in this process: the join waits for the
// host's answer, which the host gives from its update, so the join runs on a
// thread of its own meanwhile.
inline void JoinInProcess(Zemira::ZemNet& client, Zemira::ZemNet& host)
{
    std::atomic<bool> done{false};
    std::thread joining(
        [&]
        {
            client.JoinSession("client", host.GetHostAddress(), "");
            done = true;
        });
    while (!done.load())
    {
        host.Update(0.0f);
        PAL::SleepThread(1, nullptr);
    }
    joining.join();
}

// One record of the input: [selector, message id, length (2 bytes), payload].
struct Record
{
    uint8_t selector = 0;
    int32_t messageId = 0;
    const uint8_t* payload = nullptr;
    uint32_t length = 0;
};

// The next record; false at the end of the input. A length past the end is
// cut to what is left; message ids cover the session's twenty.
inline bool NextRecord(const uint8_t* data, size_t size, size_t& position, Record& record)
{
    if (size - position < 4)
        return false;
    record.selector = data[position];
    record.messageId = data[position + 1] % 20;
    record.length = static_cast<uint32_t>(data[position + 2] | (data[position + 3] << 8));
    position += 4;
    if (record.length > size - position)
        record.length = static_cast<uint32_t>(size - position);
    record.payload = data + position;
    position += record.length;
    return true;
}
} // namespace SessionFuzz
