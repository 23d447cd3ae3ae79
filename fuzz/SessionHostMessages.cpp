// libFuzzer target over the host's message handler: a hosting session on
// loopback is fed arbitrary frames and connection events from four peers.
// Input: records of [selector, message id, length (2 bytes), payload]; the
// selector picks the peer, the socket and now and then a closed connection.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/core/Core_Time.h"
#include "foundation/pal/PAL_Socket.h"
#include "network/Network_Frame.h"
#include "network/Network_Session.h"
#include "network/Zemira_ZemNet.h"

namespace
{
using namespace Zemira;

bool Accept(NetMessage*)
{
    return true;
}

uint16_t FreeDatagramPort()
{
    PAL::SocketHandle handle = PAL::CreateSocket(PAL::SocketKind::Datagram);
    PAL::SocketAddress address;
    address.addressNetworkOrder = 0x0100007F;
    PAL::BindSocket(handle, address);
    PAL::GetSocketName(handle, address);
    PAL::CloseSocket(handle);
    return static_cast<uint16_t>((address.portNetworkOrder >> 8) | (address.portNetworkOrder << 8));
}

struct Host
{
    Host()
    {
        Core::Startup(startup);
        PAL::SetLocalIPv4Override("127.0.0.1");
        port = FreeDatagramPort();
        Restart();
    }
    void Restart()
    {
        net.EndSession();
        net.StartSession(true, &Accept, "fuzz", "pw", 5, 0, 60, port, 0);
        net.HostSession("host", 6, 3, 1.0f);
    }
    // Every input starts from the host alone, with the same next player id.
    void Reset()
    {
        if (!net.IsHosting())
            Restart();
        for (ZemPlayer* player : net.GetAllPlayers()->GetPlayers())
            if (player != net.GetLocalPlayer())
                net.RemoveSessionPlayer(player);
        while (net.GetGroups().size() > 1)
            net.DestroyGroup(net.GetGroups().back().Get());
        if (net.GetLocalPlayer())
            ZemNet::nextPlayerID = net.GetLocalPlayer()->GetID();
    }
    Core::StartupRecord startup;
    uint16_t port = 0;
    ZemNet net;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Host* host = new Host();
    host->Reset();
    Network::Zem_Session* session = host->net.GetSession();
    if (!session)
        return 0;
    size_t position = 0;
    while (size - position >= 4)
    {
        uint8_t selector = data[position];
        int32_t messageId = data[position + 1] % 20;
        uint32_t length = data[position + 2] | (data[position + 3] << 8);
        position += 4;
        if (length > size - position)
            length = static_cast<uint32_t>(size - position);
        Network::NetworkAddress peer("127.0.0.1", 40001 + (selector & 3));
        Network::NetworkEvent event;
        if (selector >= 0xF0)
        {
            // A connection or, rarely, the listener closes.
            bool listener = selector == 0xFF;
            event = Network::NetworkEvent(listener ? Network::NetworkEventKind::SocketClosed
                                                   : Network::NetworkEventKind::ConnectionClosed,
                                          session, &ZemNet::OnHostMessage, 2, nullptr, peer, nullptr, 0);
            ZemNet::OnHostMessage(&event);
            if (listener)
                return 0;
            continue;
        }
        uint8_t* frame = Network::MakeFrame(messageId, data + position, length);
        position += length;
        event =
            Network::NetworkEvent(Network::NetworkEventKind::DataReceived, session, &ZemNet::OnHostMessage,
                                  (selector & 4) ? 4 : 2, nullptr, peer, frame, 0);
        if (ZemNet::OnHostMessage(&event))
            event.FreeFrame();
        else
            Network::FreeFrame(frame);
    }
    return 0;
}
