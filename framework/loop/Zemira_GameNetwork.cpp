#include <cstring>

#include "framework/loop/Zemira_Game.h"
#include "framework/network/Zemira_NetworkObjects.h"

// The game's side of network sessions: its message callback, starting,
// hosting, joining and ending sessions, and the list of this game's sessions
// heard of.
namespace Zemira
{
namespace
{
// The session settings of the game: events dispatched for at most 5 ms a
// frame with an idle wait of 3 ms, 60 sends a second, a listener on a port
// the system picks, an announcement to the local subnet every 0.25 s.
constexpr uint32_t kDispatchBudgetMs = 5;
constexpr uint32_t kIdleWaitMs = 3;
constexpr uint32_t kSendsPerSecond = 60;
constexpr uint16_t kListenPort = 0;
constexpr int32_t kAnnouncementKind = 1;
constexpr float kAnnouncementInterval = 0.25f;
} // namespace

bool Game::OnNetworkMessage(NetMessage* message)
{
    Game* game = GetInstance();
    if (!game || !message)
        return false;
    switch (message->GetType())
    {
    case NetMessageKind::SessionHosted:
        game->OnSessionHosted();
        return true;
    case NetMessageKind::SessionJoined:
        game->OnSessionJoined();
        return true;
    case NetMessageKind::JoinRequest:
        return game->OnJoinRequest(static_cast<NetPlayerMessage*>(message)->GetPlayer());
    case NetMessageKind::JoinResult:
    {
        // A player id means accepted (0); a code of 0 or less passes as it is.
        int32_t code = 0;
        if (const uint8_t* data = static_cast<NetDataMessage*>(message)->GetData())
            std::memcpy(&code, data, sizeof code);
        game->OnJoinResult(code > 0 ? 0 : code);
        return true;
    }
    case NetMessageKind::PlayerJoined:
        game->OnPlayerJoined(static_cast<NetPlayerMessage*>(message)->GetPlayer());
        return true;
    case NetMessageKind::PlayerLeft:
        game->OnPlayerLeft(static_cast<NetPlayerMessage*>(message)->GetPlayer());
        return true;
    case NetMessageKind::TextReceived:
    {
        auto* text = static_cast<NetTextMessage*>(message);
        game->OnTextMessage(text->GetPlayer(), text->GetText());
        return true;
    }
    case NetMessageKind::DataReceived:
    {
        auto* data = static_cast<NetDataMessage*>(message);
        game->OnDataMessage(data->GetPlayer(), data->GetValue(), data->GetDataSize(), data->GetData());
        return true;
    }
    case NetMessageKind::SessionEnded:
    {
        // A client's copies of the host's objects go before the game hears of it.
        const bool client = !game->network->IsHost();
        if (client && game->networkObjects)
            game->networkObjects->RemoveNetworkObjects();
        game->OnDisconnected();
        if (client)
            game->network->ListenForSessions();
        return true;
    }
    }
    return true;
}

bool Game::NetworkStart(const Core::String& networkID)
{
    network->EndSession();
    if (!network->StartSession(false, &Game::OnNetworkMessage, "", "", kDispatchBudgetMs, kIdleWaitMs,
                               kSendsPerSecond, discoveryPort, kListenPort))
        return false;
    network->SetNetworkID(networkID);
    return true;
}

bool Game::HostNetworkGame(const Core::String& sessionName, const Core::String& playerName,
                           const Core::String& password, uint32_t maxPlayers)
{
    // Only in place of a running session (the one NetworkStart made).
    if (!network->EndSession())
        return false;
    if (!network->StartSession(true, &Game::OnNetworkMessage, sessionName, password, kDispatchBudgetMs,
                               kIdleWaitMs, kSendsPerSecond, discoveryPort, kListenPort))
        return false;
    return network->HostSession(playerName, maxPlayers, kAnnouncementKind, kAnnouncementInterval);
}

bool Game::JoinNetworkGame(const Core::String& playerName, const ZemBroadcast& session,
                           const Core::String& password)
{
    return network->JoinSession(playerName, session.GetAddress(), password);
}

bool Game::NetworkShutdown()
{
    return network->EndSession();
}

bool Game::IsNetworkGame() const
{
    return network->IsConnected();
}

bool Game::IsServer() const
{
    return network->IsHost();
}

void Game::UpdateOnlineSessions()
{
    onlineSessions.clear();
    for (const ZemBroadcast& session : network->GetDiscoveredSessions())
        if (session.GetNetworkID() == network->GetNetworkID())
            onlineSessions.push_back(session);
}

ZemBroadcast Game::GetOnlineSession(uint32_t index) const
{
    return index < onlineSessions.size() ? onlineSessions[index] : ZemBroadcast();
}
} // namespace Zemira
