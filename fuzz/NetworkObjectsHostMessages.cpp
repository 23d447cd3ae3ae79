// libFuzzer target over the host's handling of object messages: a hosting
// session on loopback with two remote players and networked objects of the
// host and of each player is fed frames (mostly object messages) from the
// players' and from strangers' addresses, with send ticks and departures.
// Input: records of [selector, message id, length (2 bytes), payload].
// After every record the layers file each object under its own name; after
// the input every object is let go (see NetworkObjectsFuzzSupport.h).
#include <cstddef>
#include <cstdint>

#include "foundation/core/Core_Time.h"
#include "foundation/pal/PAL_Socket.h"
#include "fuzz/support/NetworkObjectsFuzzSupport.h"
#include "fuzz/support/SessionFuzzSupport.h"
#include "network/Network_Frame.h"
#include "network/Network_Session.h"
#include "network/Zemira_ZemNet.h"

namespace
{
using namespace Zemira;

struct Host
{
    Host() : objects(net)
    {
        Core::Startup(startup);
        PAL::SetLocalIPv4Override("127.0.0.1");
        port = SessionFuzz::FreeDatagramPort();
        net.StartSession(true, &SessionFuzz::Accept, "fuzz", "", 5, 0, 60, port, 0);
        net.HostSession("host", 8, 3, 1.0f);
    }
    // Every input starts alike: players 2 and 3 at ports 40001 and 40002,
    // one object of the host and one of each player, with the same ids.
    void Reset()
    {
        for (ZemPlayer* player : net.GetAllPlayers()->GetPlayers())
            if (player != net.GetLocalPlayer())
                net.RemoveSessionPlayer(player);
        for (uint32_t id = 2; id <= 3; ++id)
        {
            Core::Pointer<ZemPlayer> player = new (__FILE__, __LINE__)
                ZemPlayer("p", false, false, Network::NetworkAddress("127.0.0.1", uint16_t(40001 + id - 2)));
            player->SetID(id);
            net.AddSessionPlayer(player.Get());
        }
        NetworkObjects::nextObjectID = 0;
        for (uint32_t owner = 1; owner <= 3; ++owner)
        {
            Core::Pointer<GameObject> object =
                new (__FILE__, __LINE__) NetworkObjectsFuzz::Counted<GameObject>();
            object->SetNetworkTypeName("Ball");
            if (objects.objects.CreateNetworkObject(object.Get(), owner % 2, net.FindPlayerByID(owner)))
                objects.level->GetLayer(owner % 2)->InsertGameObject(object.Get());
        }
    }
    Core::StartupRecord startup;
    uint16_t port = 0;
    ZemNet net;
    NetworkObjectsFuzz::ObjectLevel objects;
};

void Feed(Host& host, const uint8_t* data, size_t size)
{
    Network::Zem_Session* session = host.net.GetSession();
    size_t position = 0;
    SessionFuzz::Record record;
    while (SessionFuzz::NextRecord(data, size, position, record))
    {
        Network::NetworkAddress peer("127.0.0.1", uint16_t(40001 + (record.selector & 3)));
        if (record.selector >= 0xF0)
        {
            // A player's connection closes.
            Network::NetworkEvent closed(Network::NetworkEventKind::ConnectionClosed, session,
                                         &ZemNet::OnHostMessage, 2, nullptr, peer, nullptr, 0);
            ZemNet::OnHostMessage(&closed);
        }
        else if (record.selector >= 0xE0)
        {
            host.objects.objects.OnSendTick();
        }
        else
        {
            const int32_t id = NetworkObjectsFuzz::MessageId(record.selector, record.messageId);
            uint8_t* frame = Network::MakeFrame(id, record.payload, record.length);
            Network::NetworkEvent event(Network::NetworkEventKind::DataReceived, session,
                                        &ZemNet::OnHostMessage, (record.selector & 4) ? 4 : 2, nullptr, peer,
                                        frame, 0);
            if (ZemNet::OnHostMessage(&event))
                event.FreeFrame();
            else
                Network::FreeFrame(frame);
        }
        host.objects.CheckNameIndexes();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Host* host = new Host();
    if (!host->net.GetSession() || !host->net.IsHosting())
        return 0;
    host->Reset();
    Feed(*host, data, size);
    host->objects.EmptyAndCheck();
    return 0;
}
