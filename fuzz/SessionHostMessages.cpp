// libFuzzer target over the host's message handler: a hosting session on
// loopback is fed arbitrary frames and connection events from four peers.
// Input: records of [selector, message id, length (2 bytes), payload]; the
// selector picks the peer, the socket and now and then a closed connection.
// The listener's own failure, which ends the hosting, is left to the tests.
// A group of the host's own must come out of every input as it went in.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/core/Core_Time.h"
#include "foundation/pal/PAL_Socket.h"
#include "fuzz/support/SessionFuzzSupport.h"
#include "network/Network_Frame.h"
#include "network/Network_Session.h"
#include "network/Zemira_ZemNet.h"

namespace
{
using namespace Zemira;

struct Host
{
    Host()
    {
        Core::Startup(startup);
        PAL::SetLocalIPv4Override("127.0.0.1");
        port = SessionFuzz::FreeDatagramPort();
        net.StartSession(true, &SessionFuzz::Accept, "fuzz", "pw", 5, 0, 60, port, 0);
        net.HostSession("host", 6, 3, 1.0f);
        // A group of the host's own, which nothing a peer sends may change.
        hostGroup = new (__FILE__, __LINE__) ZemGroup("host's", nullptr);
        hostGroup->SetID(kHostGroupId);
        hostGroup->AddPlayer(net.GetLocalPlayer());
        net.CreateGroup(hostGroup.Get());
    }
    // Every input starts from the host alone, with the same next player id.
    // The session itself lives for the whole run: no thread starts while an
    // input runs (the leak checker would not see a new thread's stack).
    void Reset()
    {
        for (ZemPlayer* player : net.GetAllPlayers()->GetPlayers())
            if (player != net.GetLocalPlayer())
                net.RemoveSessionPlayer(player);
        while (net.GetGroups().size() > 2)
            net.DestroyGroup(net.GetGroups().back().Get());
        if (net.GetLocalPlayer())
            ZemNet::nextPlayerID = net.GetLocalPlayer()->GetID();
    }
    // The host's group is listed as it was made, and holds only the host.
    bool HostGroupIsIntact() const
    {
        const auto& groups = net.GetGroups();
        return groups.size() >= 2 && groups[1] == hostGroup && !hostGroup->GetOwner() &&
               hostGroup->GetSize() == 1 && hostGroup->Contains(net.GetLocalPlayer());
    }
    // Small, so that inputs name it.
    static constexpr uint32_t kHostGroupId = 2;
    Core::StartupRecord startup;
    uint16_t port = 0;
    ZemNet net;
    Core::Pointer<ZemGroup> hostGroup;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Host* host = new Host();
    host->Reset();
    Network::Zem_Session* session = host->net.GetSession();
    if (!session || !host->net.IsHosting())
        return 0;
    size_t position = 0;
    SessionFuzz::Record record;
    while (SessionFuzz::NextRecord(data, size, position, record))
    {
        Network::NetworkAddress peer("127.0.0.1", 40001 + (record.selector & 3));
        Network::NetworkEvent event;
        if (record.selector >= 0xF0)
        {
            // A connection closes.
            event = Network::NetworkEvent(Network::NetworkEventKind::ConnectionClosed, session,
                                          &ZemNet::OnHostMessage, 2, nullptr, peer, nullptr, 0);
            ZemNet::OnHostMessage(&event);
            continue;
        }
        uint8_t* frame = Network::MakeFrame(record.messageId, record.payload, record.length);
        event =
            Network::NetworkEvent(Network::NetworkEventKind::DataReceived, session, &ZemNet::OnHostMessage,
                                  (record.selector & 4) ? 4 : 2, nullptr, peer, frame, 0);
        if (ZemNet::OnHostMessage(&event))
            event.FreeFrame();
        else
            Network::FreeFrame(frame);
    }
    if (!host->HostGroupIsIntact())
        __builtin_trap();
    return 0;
}
