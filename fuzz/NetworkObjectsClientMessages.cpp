// libFuzzer target over a client's handling of object messages: a client
// joined to a host on loopback (both in this process), with a level and
// prototypes of its own, is fed frames (mostly object messages) as if from
// the host, and now and then from a stranger.
// Input: records of [selector, message id, length (2 bytes), payload].
// After every record the layers file each copy under its own name; after
// the input every copy is let go (see NetworkObjectsFuzzSupport.h).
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

struct Peers
{
    Peers() : objects(client)
    {
        Core::Startup(startup);
        PAL::SetLocalIPv4Override("127.0.0.1");
        port = SessionFuzz::FreeDatagramPort();
        host.StartSession(true, &SessionFuzz::Accept, "fuzz", "", 5, 0, 60, port, 0);
        host.HostSession("host", 64, 3, 1.0f);
        client.StartSession(false, &SessionFuzz::Accept, "", "", 5, 0, 60, port, 0);
    }
    // A client joined to the host, not ready, without copies. Both sessions
    // live for the whole run (no thread starts while an input runs); a
    // client whose session ended joins again on the same engine session.
    void Reset()
    {
        objects.Empty();
        if (!client.IsConnected())
        {
            client.ListenForSessions();
            SessionFuzz::JoinInProcess(client, host);
        }
        if (ZemPlayer* local = client.GetLocalPlayer())
            local->SetReady(false);
        host.Update(0.0f);
        client.Update(0.0f);
    }
    Core::StartupRecord startup;
    uint16_t port = 0;
    ZemNet host;
    ZemNet client;
    NetworkObjectsFuzz::ObjectLevel objects;
};

void Feed(Peers& peers, const uint8_t* data, size_t size)
{
    Network::Zem_Session* session = peers.client.GetSession();
    if (!session || !peers.client.IsConnected())
        return;
    size_t position = 0;
    SessionFuzz::Record record;
    while (SessionFuzz::NextRecord(data, size, position, record))
    {
        // Mostly the host; now and then a stranger.
        Network::NetworkAddress from = (record.selector & 0x30) == 0x30
                                           ? Network::NetworkAddress("127.0.0.1", 40009)
                                           : peers.client.GetHostAddress();
        const int32_t id = NetworkObjectsFuzz::MessageId(record.selector, record.messageId);
        uint8_t* frame = Network::MakeFrame(id, record.payload, record.length);
        Network::NetworkEvent event(Network::NetworkEventKind::DataReceived, session,
                                    &ZemNet::OnClientMessage, (record.selector & 1) ? 5 : 3, nullptr, from,
                                    frame, 0);
        if (ZemNet::OnClientMessage(&event))
            event.FreeFrame();
        else
            Network::FreeFrame(frame);
        peers.objects.CheckNameIndexes();
        if (!peers.client.IsConnected())
            return;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Peers* peers = new Peers();
    peers->Reset();
    Feed(*peers, data, size);
    peers->objects.EmptyAndCheck();
    return 0;
}
