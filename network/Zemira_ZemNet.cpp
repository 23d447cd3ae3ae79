/*
 * Runs a game session for a host or a client on top of one engine session. The order is
 * StartSession, then HostSession or JoinSession, then Update once a frame, and finally EndSession.
 * Update ages the discovered sessions, sends what is due and dispatches the queued engine events,
 * whose handlers find their object through Running(). The flags isHost, hosting, connected and
 * joining decide which calls are accepted and which socket a message leaves by, and sendBuffer is
 * shared scratch space, cleared before each message built in it.
 */
#include "network/Zemira_ZemNet.h"

#include <algorithm>
#include <cassert>

#include "foundation/core/Core_Time.h"
#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "network/Network_LockRank.h"
#include "network/Network_Session.h"
#include "network/Zemira_NetPacketType.h"
#include "network/Zemira_NetPayload.h"

namespace Zemira
{
using Network::NetworkAddress;
using Network::NetworkSocket;
using Network::SocketMode;
using Network::SocketOption;

ZemNet* ZemNet::current = nullptr;
uint32_t ZemNet::nextPlayerID = 0;

namespace
{
// Every object with a running session, so that each handler finds the object
// its event belongs to (a host and its clients can share a process).
std::vector<ZemNet*>& Running()
{
    // Built on the first call, so it does not depend on the order of static initialization.
    // Entries stay in start order, which is why back() gives the right value for current when a
    // later session ends.
    static std::vector<ZemNet*> running;
    return running;
}
} // namespace

ZemNet::ZemNet()
{
    network.StartUp();
    // The constructor draws from the process-wide counter, so a second ZemNet in one process would
    // not get 1 here; the id is therefore overwritten below.
    allPlayers = new (__FILE__, __LINE__) ZemGroup("All_Players", nullptr);
    // Everyone is group 1 on every peer.
    allPlayers->SetID(1);
    groups.push_back(allPlayers);
}

ZemNet::~ZemNet()
{
    // Set before the sessions go, while this object is still in Running(), so that a close event
    // delivered during the teardown finds the object and sees that it is ending.
    ending = true;
    network.DestroyAllSessions();
    session = nullptr;
    auto& running = Running();
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
    if (current == this)
        current = running.empty() ? nullptr : running.back();
    allPlayers->RemoveAllPlayers();
    groups.clear();
    localPlayer = nullptr;
}

ZemNet* ZemNet::OwnerOf(const Network::Zem_Session* engineSession)
{
    // The null test matters because a ZemNet without a session would otherwise match a null
    // engineSession.
    for (ZemNet* net : Running())
        if (net->session == engineSession && engineSession)
            return net;
    return nullptr;
}

bool ZemNet::IsConnected() const
{
    // A client has a localPlayer while its join is still waiting for the answer, so the player
    // alone does not prove a connection.
    return localPlayer && (isHost ? hosting : connected);
}

void ZemNet::Deliver(NetMessage* message)
{
    Ask(message);
}

bool ZemNet::Ask(NetMessage* message)
{
    // The reference keeps the message alive through the whole callback, whatever the callback does
    // with its own references. Without a callback the answer is true.
    message->AddReference();
    bool answer = callback ? callback(message) : true;
    message->Release();
    return answer;
}

void ZemNet::CloseOwn(int32_t id)
{
    // Counted per socket id, since an id can be closed again before its first close event is
    // handled: two failed joins in a row can leave 2 for socket 3. A Close that fails adds
    // nothing.
    if (session && session->Close(id, false))
        ++ownCloses[id];
}

bool ZemNet::IsOwnClose(const Network::NetworkEvent& event)
{
    auto found = ownCloses.find(event.socketId);
    if (found == ownCloses.end() || found->second == 0)
        return false;
    // Each call that returns true uses up one count, so ask once per close event; a second call
    // could swallow a later, real disconnect.
    --found->second;
    return true;
}

bool ZemNet::StartSession(bool asHost, NetMessageCallback messageCallback, const Core::String& sessionName,
                          const Core::String& password, uint32_t budgetMs, uint32_t idleMs, uint32_t sendRate,
                          uint16_t announcementPort, uint16_t listenerPort)
{
    if (session)
        return false;
    Network::NetworkHandler handler = asHost ? &ZemNet::OnHostMessage : &ZemNet::OnClientMessage;
    const char* sessionPassword = asHost ? password.c_str() : "";
    session = network.CreateSession(sessionName.c_str(), sessionPassword, asHost && !password.empty(),
                                    handler, 0, false, 0, 0, 1);
    if (!session)
        return false;
    Running().push_back(this);
    current = this;
    ownCloses.clear();
    joinWaits.clear();
    callback = messageCallback;
    discoveryPort = announcementPort;
    listenPort = listenerPort;
    isHost = asHost;
    // Listening needs session and discoveryPort, both set above. If it fails, the registration is
    // undone so that the object can be started again.
    if (!asHost && !ListenForSessions())
    {
        network.DestroySession(session);
        session = nullptr;
        auto& running = Running();
        running.erase(std::remove(running.begin(), running.end(), this), running.end());
        current = running.empty() ? nullptr : running.back();
        isHost = false;
        return false;
    }
    dispatchBudgetMs = budgetMs;
    idleWaitMs = idleMs;
    // A rate of 0 becomes 1 to keep the division defined; a rate of 20 gives an interval of 0.05
    // seconds.
    sendsPerSecond = sendRate == 0 ? 1 : sendRate;
    sendInterval = 1.0f / static_cast<float>(sendsPerSecond);
    sendAccumulator = 0.0f;
    return true;
}

bool ZemNet::HostSession(const Core::String& playerName, uint32_t playerLimit, int32_t kind,
                         float intervalSeconds)
{
    if (!session || !isHost || hosting)
        return false;
    NetworkAddress listenAddress(session->GetLocalAddressText().c_str(), listenPort);
    // Small messages leave at once on every connection (no Nagle delay).
    if (!session->Listen(listenAddress, static_cast<int>(std::min<uint32_t>(playerLimit, 128)),
                         SocketOption::NoDelay))
        return false;
    maxPlayers = playerLimit;
    // The UDP socket is opened on the listener's own address, because peers use a single host
    // address for both TCP and UDP.
    session->GetLocalAddress(2, hostAddress);
    if (!session->OpenSocket(4, NetworkSocket::kDatagram, hostAddress, SocketMode::ReadByWorker,
                             SocketOption::NonBlocking))
    {
        session->StopListening(true);
        return false;
    }
    announceInterval = intervalSeconds;
    announceKind = kind;
    ZemBroadcast announcement;
    announcement.address = hostAddress;
    announcement.maxPlayers = maxPlayers;
    // The host counts as the first player although localPlayer is only added further down;
    // UpdateAnnouncement later puts in the real count.
    announcement.playerCount = 1;
    announcement.passwordProtected = session->HasPassword() ? 1 : 0;
    announcement.sessionName = session->GetName();
    announcement.networkID = networkID;
    sendBuffer.clear();
    announcement.Write(sendBuffer);
    // Seconds to milliseconds, with negative values raised to 0 before the unsigned cast: 0.5
    // gives 500, -1 gives 0.
    uint32_t intervalMs = static_cast<uint32_t>(std::max(0.0f, intervalSeconds) * 1000.0f);
    if (!session->StartBroadcast(discoveryPort, kind, intervalMs, 0, sendBuffer.data(),
                                 static_cast<uint32_t>(sendBuffer.size()), 0))
    {
        // Nothing of the attempt stays open, so the next one can start.
        session->Close(4, true);
        session->StopListening(true);
        return false;
    }
    // At this point hosting is still false and localPlayer is not set, so a Send from the callback
    // returns false.
    Deliver(new (__FILE__, __LINE__) NetSessionMessage(NetMessageKind::SessionHosted, hostAddress));
    hosting = true;
    localPlayer = new (__FILE__, __LINE__) ZemPlayer(playerName, true, true, hostAddress);
    localPlayer->SetID(++nextPlayerID);
    AddSessionPlayer(localPlayer.Get());
    hostAddress = localPlayer->GetAddress();
    return true;
}

bool ZemNet::JoinSession(const Core::String& playerName, const NetworkAddress& host,
                         const Core::String& password)
{
    if (!session || isHost || connected || joining)
        return false;
    // Opened with SocketMode::None so that the Receive below can read the reply on this thread;
    // the socket goes to ReadByWorker only once the join has succeeded.
    if (!session->OpenSocket(3, NetworkSocket::kStream, NetworkAddress(nullptr, 0), SocketMode::None,
                             SocketOption::NoDelay))
        return false;
    NetworkAddress local;
    if (!session->Connect(3, host) || !session->GetLocalAddress(3, local) ||
        !session->OpenSocket(5, NetworkSocket::kDatagram, local, SocketMode::ReadByWorker,
                             SocketOption::NonBlocking))
    {
        // Closed through CloseOwn so that the close event is not taken for the host dropping the
        // connection. Socket 5 is the last step of the condition, so it is not open here.
        CloseOwn(3);
        return false;
    }
    localPlayer = new (__FILE__, __LINE__) ZemPlayer(playerName, true, false, local);
    AddSessionPlayer(localPlayer.Get());

    // The password travels as the protocol has it, and is never kept or shown.
    sendBuffer.clear();
    PayloadWriter writer(sendBuffer);
    writer.Text(password);
    localPlayer->WriteInfo(sendBuffer);
    joining = true;
    joinTarget = host;
    std::vector<Network::NetworkEvent> events;
    bool answered = session->Send(3, static_cast<int32_t>(NetPacketType::JoinRequest), sendBuffer.data(),
                                  static_cast<uint32_t>(sendBuffer.size()), host) &&
                    session->Receive(3, events);
    // Overwrites the password bytes while the buffer still has its size; after a clear() the range
    // would be empty and the fill would touch nothing.
    std::fill(sendBuffer.begin(), sendBuffer.end(), uint8_t(0));
    // The handlers run inside DeliverEvents, and the outcome is read from connected afterwards; an
    // answer alone does not mean the join was accepted.
    if (answered)
        session->DeliverEvents(events);
    session->DiscardEvents(events);
    joining = false;
    if (!connected)
    {
        if (localPlayer)
            allPlayers->RemovePlayer(localPlayer->GetID());
        localPlayer = nullptr;
        // Every socket the attempt opened goes, so the next attempt can open them.
        CloseOwn(3);
        CloseOwn(5);
        return false;
    }
    session->SetSocketMode(3, SocketMode::ReadByWorker);
    hostAddress = host;
    Deliver(new (__FILE__, __LINE__) NetSessionMessage(NetMessageKind::SessionJoined, hostAddress));
    return true;
}

bool ZemNet::EndSession()
{
    if (!session)
        return false;
    assert(!Network::IsInsideEventHandler() && "a session must not be ended from its message callback");
    // Called while the session still exists, before the flags and players are reset.
    if (objectHandler)
        objectHandler->OnSessionEnd();
    // The engine delivers the close events of every socket while it ends;
    // they must not act on the session being ended.
    ending = true;
    network.DestroySession(session);
    ending = false;
    session = nullptr;
    auto& running = Running();
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
    if (current == this)
        current = running.empty() ? nullptr : running.back();
    // Ready for the next session: no flags, no players, only "All_Players".
    isHost = hosting = connected = joining = false;
    localPlayer = nullptr;
    allPlayers->RemoveAllPlayers();
    // Drops the other groups but keeps the same allPlayers object. The discovered sessions,
    // network id, game link and object handler also carry over to the next session.
    groups.assign(1, allPlayers);
    pingRecords.clear();
    ownCloses.clear();
    joinWaits.clear();
    return true;
}

bool ZemNet::ListenForSessions()
{
    return session && session->BindDiscovery(discoveryPort);
}

void ZemNet::Update(float dt)
{
    if (!session)
        return;
    sendAccumulator += dt;
    secondAccumulator += dt;
    // Ageing comes before the dispatch, so an announcement handled later in this call starts again
    // at age 0. With the default timeout of 0.5, an entry last heard 0.5 seconds ago is removed.
    for (ZemBroadcast& entry : sessions)
        entry.age += dt;
    sessions.erase(std::remove_if(sessions.begin(), sessions.end(),
                                  [&](const ZemBroadcast& entry) { return entry.age >= sessionTimeOut; }),
                   sessions.end());
    if (isHost)
    {
        SendPings();
        UpdateAnnouncement();
        session->DispatchEvents(dispatchBudgetMs, idleWaitMs, nullptr, nullptr);
        ExpireJoinWaits(dt);
        // SendTick stands first in the condition so that the accumulator and tick count advance
        // even before HostSession has succeeded.
        if (SendTick(dt) && hosting)
        {
            if (gameLink)
            {
                sendBuffer.clear();
                PayloadWriter(sendBuffer).Text(gameLink->GetCurrentLevelName());
                Send(static_cast<uint32_t>(NetPacketType::LevelName), sendBuffer.data(),
                     static_cast<uint32_t>(sendBuffer.size()), nullptr, false);
            }
            if (objectHandler)
                objectHandler->OnSendTick();
        }
    }
    else
    {
        if (SendTick(dt))
            SendInput();
        session->DispatchEvents(dispatchBudgetMs, idleWaitMs, nullptr, nullptr);
    }
    if (secondAccumulator >= 1.0f)
    {
        measuredSendsPerSecond = sendsThisSecond == 0 ? 1 : sendsThisSecond;
        sendsThisSecond = 0;
        secondAccumulator -= 1.0f;
        // Limits what a long stall leaves behind: with 2.5 left over and a next frame of 0.016,
        // 2.516 drops to 1.516 and is then cut to 0.016.
        if (dt < secondAccumulator)
            secondAccumulator = dt;
    }
}

bool ZemNet::SendTick(float dt)
{
    // With an interval of 0.05 and frames of 0.02, the accumulator reaches 0.06 on the third
    // frame: one tick, and 0.01 is carried on.
    if (sendAccumulator < sendInterval)
        return false;
    ++sendsThisSecond;
    ++sendTickCount;
    sendAccumulator -= sendInterval;
    // At most one tick per frame, and never more than a frame carried over.
    if (dt < sendAccumulator)
        sendAccumulator = dt;
    return true;
}

void ZemNet::SendInput()
{
    if (!localPlayer || !connected)
        return;
    Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    // Nothing is sent while no key is down, so a release reaches the host only as silence; the
    // Clear in UpdatePlayerKeyboards is what drops the old keys there.
    if (keyboard && keyboard->AnyKey())
    {
        const uint8_t* entries = nullptr;
        uint32_t size = 0;
        keyboard->GetState(entries, size);
        if (size > 0)
        {
            sendBuffer.clear();
            PayloadWriter writer(sendBuffer);
            writer.U32(localPlayer->GetID());
            writer.Bytes(entries, size);
            Send(static_cast<uint32_t>(NetPacketType::KeyboardState), sendBuffer.data(),
                 static_cast<uint32_t>(sendBuffer.size()), nullptr, false);
        }
    }
    if (Input::Mouse* mouse = Input::Mouse::GetInstance())
    {
        const uint8_t* state = nullptr;
        uint32_t size = 0;
        mouse->GetState(state, size);
        if (size > 0)
        {
            sendBuffer.clear();
            PayloadWriter writer(sendBuffer);
            writer.U32(localPlayer->GetID());
            writer.Bytes(state, size);
            Send(static_cast<uint32_t>(NetPacketType::MouseState), sendBuffer.data(),
                 static_cast<uint32_t>(sendBuffer.size()), nullptr, false);
        }
    }
}

void ZemNet::UpdatePlayerKeyboards(float)
{
    for (ZemPlayer* player : allPlayers->GetPlayers())
    {
        Input::Keyboard* keyboard = player->GetKeyboard();
        // Only the host's own keyboard is spared; on a client the local player's network keyboard
        // is cleared as well.
        if (!keyboard || (isHost && player == localPlayer.Get()))
            continue;
        keyboard->Clear();
    }
}

bool ZemNet::Send(uint32_t messageId, const void* data, uint32_t size, ZemGroup* group, bool reliable)
{
    if (!session)
        return false;
    int32_t id = static_cast<int32_t>(messageId);
    if (isHost)
    {
        if (!hosting)
            return false;
        ZemGroup* target = group ? group : allPlayers.Get();
        // Counted pointers hold the members for the length of the loop, since GetPlayers returns
        // plain ones.
        std::vector<Core::Pointer<ZemPlayer>> members;
        for (ZemPlayer* member : target->GetPlayers())
            members.emplace_back(member);
        bool all = true;
        for (const auto& member : members)
        {
            if (member == localPlayer)
                continue;
            // The send stands left of && so that it runs for every remaining member even after a
            // failure: if the second of three fails, the third is still sent to and the result is
            // false. A group with nobody else in it gives true.
            all = session->Send(reliable ? 2 : 4, id, data, size, member->GetAddress()) && all;
        }
        return all;
    }
    if (!connected)
        return false;
    // The group argument plays no part on a client; everything goes to the host.
    return session->Send(reliable ? 3 : 5, id, data, size, hostAddress);
}

bool ZemNet::SendToPlayer(uint32_t messageId, const void* data, uint32_t size, ZemPlayer* player,
                          bool reliable)
{
    if (!session)
        return false;
    int32_t id = static_cast<int32_t>(messageId);
    if (isHost && hosting && player)
        return session->Send(reliable ? 2 : 4, id, data, size, player->GetAddress());
    // A client ignores player, even null, and sends to the host; on a host a null player ends in
    // false.
    if (!isHost && connected)
        return session->Send(reliable ? 3 : 5, id, data, size, hostAddress);
    return false;
}

void ZemNet::SendPings()
{
    // Rebuilt on each call, so SetPingTime measures a reply against the latest round of pings.
    pingRecords.clear();
    if (!localPlayer || !hosting)
        return;
    std::vector<uint8_t> payload;
    PayloadWriter(payload).U32(localPlayer->GetID());
    for (ZemPlayer* member : allPlayers->GetPlayers())
    {
        if (member == localPlayer.Get())
            continue;
        pingRecords.push_back({member->GetID(), Core::GetTime()});
        session->Send(4, static_cast<int32_t>(NetPacketType::Ping), payload.data(), 4, member->GetAddress());
    }
}

void ZemNet::SendPingReply()
{
    if (!localPlayer || !session)
        return;
    std::vector<uint8_t> payload;
    PayloadWriter(payload).U32(localPlayer->GetID());
    session->Send(5, static_cast<int32_t>(NetPacketType::PingReply), payload.data(), 4, hostAddress);
}

void ZemNet::SetPingTime(uint32_t playerId, double now)
{
    ZemPlayer* player = allPlayers->FindPlayerByID(playerId);
    if (!player)
        return;
    // Stays 0 when there is no record for the player.
    double time = 0.0;
    for (const PingRecord& record : pingRecords)
        if (record.playerId == playerId)
            time = now - record.sentAt;
    player->SetPingTime(time);
}

void ZemNet::UpdateAnnouncement()
{
    if (!session || !hosting)
        return;
    // Built anew in each host Update so that the player count follows joins and leaves. This only
    // replaces the packet; the interval was fixed in StartBroadcast.
    ZemBroadcast announcement;
    announcement.address = localPlayer ? localPlayer->GetAddress() : hostAddress;
    announcement.maxPlayers = maxPlayers;
    announcement.playerCount = allPlayers->GetSize();
    announcement.passwordProtected = session->HasPassword() ? 1 : 0;
    announcement.sessionName = session->GetName();
    announcement.networkID = networkID;
    sendBuffer.clear();
    announcement.Write(sendBuffer);
    session->SetBroadcastPacket(sendBuffer.data(), static_cast<uint32_t>(sendBuffer.size()));
}

void ZemNet::AddDiscoveredSession(const ZemBroadcast& broadcast)
{
    // Sessions are told apart by endpoint, not by name. Known ones are refreshed before the size
    // check, so a full list still keeps its entries up to date and only turns away new hosts.
    for (ZemBroadcast& entry : sessions)
    {
        if (entry.address.SameEndpoint(broadcast.address))
        {
            entry = broadcast;
            entry.age = 0.0f;
            return;
        }
    }
    // Anyone on the network can announce: the list stays bounded.
    if (sessions.size() < kMaxDiscoveredSessions)
    {
        sessions.push_back(broadcast);
        sessions.back().age = 0.0f;
    }
}
} // namespace Zemira
