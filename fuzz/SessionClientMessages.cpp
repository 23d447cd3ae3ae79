// libFuzzer target over a client's message handler: a client joined to a
// host on loopback (both in this process) is fed arbitrary frames as if from
// the host, from strangers and on the discovery socket.
// Input: records of [selector, message id, length (2 bytes), payload].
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

struct Game : NetworkGameLink
{
    Core::String GetCurrentLevelName() override { return "Level1"; }
    void GoToLevel(const Core::String&) override {}
};

struct Peers
{
    Peers()
    {
        Core::Startup(startup);
        PAL::SetLocalIPv4Override("127.0.0.1");
        port = SessionFuzz::FreeDatagramPort();
        host.StartSession(true, &SessionFuzz::Accept, "fuzz", "", 5, 0, 60, port, 0);
        host.HostSession("host", 64, 3, 1.0f);
        client.StartSession(false, &SessionFuzz::Accept, "", "", 5, 0, 60, port, 0);
        client.SetGameLink(&game);
    }
    // A client joined to the host, with only the two of them as players and
    // no sessions heard of. Both sessions live for the whole run (no thread
    // starts while an input runs: the leak checker would not see its stack);
    // a client whose session ended joins again on the same engine session.
    void Reset()
    {
        if (!client.IsConnected())
        {
            client.ListenForSessions();
            SessionFuzz::JoinInProcess(client, host);
            for (int i = 0; i < 50 && client.GetAllPlayers()->GetSize() < 2; ++i)
            {
                host.Update(0.0f);
                client.Update(0.0f);
            }
        }
        for (ZemPlayer* player : client.GetAllPlayers()->GetPlayers())
            if (!player->IsLocal() && !player->IsHost())
                client.RemoveSessionPlayer(player);
        // Ages out every session heard of, and takes what the host sent.
        client.Update(1.0f);
        host.Update(0.0f);
    }
    Core::StartupRecord startup;
    uint16_t port = 0;
    Game game;
    ZemNet host;
    ZemNet client;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Peers* peers = new Peers();
    peers->Reset();
    Network::Zem_Session* session = peers->client.GetSession();
    if (!session || !peers->client.IsConnected())
        return 0;
    static const int32_t sockets[4] = {3, 5, 1, 3};
    size_t position = 0;
    SessionFuzz::Record record;
    while (SessionFuzz::NextRecord(data, size, position, record))
    {
        // Mostly the host; now and then a stranger.
        Network::NetworkAddress from = (record.selector & 0x30) == 0x30
                                           ? Network::NetworkAddress("127.0.0.1", 40009)
                                           : peers->client.GetHostAddress();
        if (record.selector == 0xFF)
        {
            // The connection to the host fails: the client's session ends.
            Network::NetworkEvent closed(Network::NetworkEventKind::SocketClosed, session,
                                         &ZemNet::OnClientMessage, 3, nullptr, from, nullptr, 0);
            ZemNet::OnClientMessage(&closed);
            return 0;
        }
        uint8_t* frame = Network::MakeFrame(record.messageId, record.payload, record.length);
        Network::NetworkEvent event(Network::NetworkEventKind::DataReceived, session,
                                    &ZemNet::OnClientMessage, sockets[record.selector & 3], nullptr, from,
                                    frame, 0);
        if (ZemNet::OnClientMessage(&event))
            event.FreeFrame();
        else
            Network::FreeFrame(frame);
        if (!peers->client.IsConnected())
            return 0;
    }
    return 0;
}
