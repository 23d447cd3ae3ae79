#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_ScriptLifetime.h"
#include "foundation/core/Core_ScriptObject.h"
#include "foundation/core/Core_String.h"
#include "network/Network_Address.h"
#include "network/Network_Event.h"
#include "network/Network_Manager.h"
#include "network/Zemira_NetMessage.h"
#include "network/Zemira_NetworkGameLink.h"
#include "network/Zemira_NetworkObjectHandler.h"
#include "network/Zemira_ZemBroadcast.h"
#include "network/Zemira_ZemGroup.h"
#include "network/Zemira_ZemPlayer.h"

struct lua_State;

namespace Network
{
class Zem_Session;
}

namespace Zemira
{
class PayloadReader;

// The game's network session object: a host announces its session and takes
// players over TCP; clients collect the announcements, join one with a
// password, and then exchange the player list, text and their keyboard and
// mouse with the host. Everything here runs on the main thread; the handlers
// run inside Update (the engine's dispatch) and, for the join reply, inside
// JoinSession.
//
// Sockets of the engine session: 1 discovery (client), 2 listener and its
// connections (host), 3 connection to the host (client), 4 the host's UDP
// socket, 5 the client's UDP socket.
class ZemNet
{
public:
    // Sessions kept in the discovered list at most, and groups one player
    // may have the host keep for it.
    static constexpr size_t kMaxDiscoveredSessions = 64;
    static constexpr size_t kMaxGroupsPerPlayer = 16;
    // The longest group name the host keeps for a remote player, and the
    // most groups it keeps for all remote players together.
    static constexpr size_t kMaxGroupNameLength = 256;
    static constexpr size_t kMaxRemoteGroups = 256;
    // Session time (the frame times given to Update) a connection to the host
    // has to send an accepted join before the host closes it.
    static constexpr float kJoinWaitSeconds = 5.0f;

    ZemNet();
    virtual ~ZemNet();
    ZemNet(const ZemNet&) = delete;
    ZemNet& operator=(const ZemNet&) = delete;

    virtual void* GetScriptEngine() { return nullptr; }
    // A script may keep the engine past the game that owns it: its values see
    // that it is gone (foundation/core/Core_ScriptLifetime.h).
    virtual void PushToLua(lua_State* state) { Core::PushRecordToScript(state, this, "ZemNet", scriptLifetime); }
    // The per-frame work: ages the discovered sessions, pings and announces
    // (host), sends at the send rate, and delivers the queued network events.
    virtual void Update(float dt);

    bool StartSession(bool asHost, NetMessageCallback messageCallback, const Core::String& sessionName,
                      const Core::String& password, uint32_t budgetMs, uint32_t idleMs, uint32_t sendRate,
                      uint16_t announcementPort, uint16_t listenerPort);
    bool HostSession(const Core::String& playerName, uint32_t playerLimit, int32_t kind,
                     float intervalSeconds);
    // Blocks until the host answers (at most the engine's peer wait).
    bool JoinSession(const Core::String& playerName, const Network::NetworkAddress& host,
                     const Core::String& password);
    // Ends the session; the layer is then ready for the next StartSession.
    bool EndSession();
    bool ListenForSessions();
    // Empties the remote players' network keyboards before the next messages.
    void UpdatePlayerKeyboards(float dt);

    bool IsHost() const { return isHost; }
    bool IsHosting() const { return hosting; }
    bool IsConnected() const;
    ZemPlayer* GetLocalPlayer() const { return localPlayer.Get(); }
    const std::vector<ZemBroadcast>& GetDiscoveredSessions() const { return sessions; }
    float GetBroadcastTimeOut() const { return sessionTimeOut; }
    const Network::NetworkAddress& GetHostAddress() const { return hostAddress; }
    Network::Zem_Session* GetSession() const { return session; }
    const Core::String& GetNetworkID() const { return networkID; }
    void SetNetworkID(const Core::String& id) { networkID = id; }
    void SetGameLink(NetworkGameLink* link) { gameLink = link; }
    // The keeper of the networked objects; without one, object messages are
    // dropped. Not owned.
    void SetObjectHandler(NetworkObjectHandler* handler) { objectHandler = handler; }
    NetworkObjectHandler* GetObjectHandler() const { return objectHandler; }
    // Passed to the keeper of the networked objects: a prototype by network
    // type name (false without a keeper, or for an object that cannot be
    // one), and the removal of a player's objects.
    bool AddBaseNetObject(Core::Object* object, const Core::String& name)
    {
        return objectHandler && objectHandler->AddPrototype(object, name);
    }
    void RemoveNetObjectsControlledBy(ZemPlayer* player)
    {
        if (objectHandler)
            objectHandler->RemoveObjectsOf(player);
    }

    // Host: to every member of the group (null: everyone) but the local
    // player, over TCP (reliable) or UDP. Client: to the host, which relays.
    bool Send(uint32_t messageId, const void* data, uint32_t size, ZemGroup* group, bool reliable);
    bool SendToPlayer(uint32_t messageId, const void* data, uint32_t size, ZemPlayer* player, bool reliable);

    // Players and groups.
    bool AddSessionPlayer(ZemPlayer* player);
    bool RemoveSessionPlayer(ZemPlayer* player);
    bool SendPlayerList(ZemPlayer* player);
    ZemPlayer* FindPlayerByID(uint32_t id) const { return allPlayers->FindPlayerByID(id); }
    ZemPlayer* FindPlayerByName(const Core::String& name) const { return allPlayers->FindPlayerByName(name); }
    ZemGroup* GetAllPlayers() const { return allPlayers.Get(); }
    const std::vector<Core::Pointer<ZemGroup>>& GetGroups() const { return groups; }
    bool CreateGroup(ZemGroup* group);
    bool DestroyGroup(ZemGroup* group);
    // The first group with the id (or name) whose owner is none or the given
    // player (null: the local player).
    ZemGroup* FindGroupByID(uint32_t id, ZemPlayer* owner = nullptr) const;
    ZemGroup* FindGroupByName(const Core::String& name, ZemPlayer* owner = nullptr) const;
    bool SendTextMessage(bool reliable, const Core::String& text, bool echo);
    bool SendTextMessageToGroup(bool reliable, const Core::String& text, ZemGroup* group, bool echo);
    // Host: straight to the player. Client: through the host, and false
    // without a send when the player's id names a group this client knows
    // (everyone's, or one it made), which the host would relay to.
    bool SendTextMessageToPlayer(bool reliable, const Core::String& text, ZemPlayer* player, bool echo);

    // Pings, the announcement and the discovered sessions.
    void SendPings();
    void SendPingReply();
    void SetPingTime(uint32_t playerId, double now);
    void UpdateAnnouncement();
    void AddDiscoveredSession(const ZemBroadcast& broadcast);

    // The send rate's bookkeeping.
    float GetSendAccumulator() const { return sendAccumulator; }
    uint32_t GetMeasuredSendsPerSecond() const { return measuredSendsPerSecond; }
    uint32_t GetSendTickCount() const { return sendTickCount; }

    // The engine session's handlers.
    static bool OnHostMessage(Network::NetworkEvent* event);
    static bool OnClientMessage(Network::NetworkEvent* event);

    // The object whose session started last and still runs; null when none.
    static ZemNet* current;
    // Player ids handed out by hosts in this process; the first is 1.
    static uint32_t nextPlayerID;

private:
    struct PingRecord
    {
        uint32_t playerId;
        double sentAt;
    };

    static ZemNet* OwnerOf(const Network::Zem_Session* engineSession);
    void Deliver(NetMessage* message);
    bool Ask(NetMessage* message);
    bool SendTick(float dt);
    void SendInput();
    // Closes one of the session's sockets and remembers that its close event
    // is this object's own doing.
    void CloseOwn(int32_t id);
    bool IsOwnClose(const Network::NetworkEvent& event);
    ZemPlayer* CheckedSender(PayloadReader& reader, const Network::NetworkEvent& event) const;

    // Connections that have not joined yet, and how long each has waited.
    void ExpireJoinWaits(float dt);
    void ForgetJoinWait(const Network::NetworkAddress& peer);
    // A remote player that leaves the host leaves its groups, and the groups
    // it owned go.
    void ForgetGroupsOf(ZemPlayer* player);
    // For a remote sender: its own group of the id, or everyone for
    // everyone's id; never a group of the host's or of another player.
    ZemGroup* FindGroupOf(uint32_t id, ZemPlayer* sender) const;

    void HandleHostEvent(Network::NetworkEvent& event);
    void HandleJoinRequest(Network::NetworkEvent& event);
    void HandleCreateGroup(ZemPlayer* sender, PayloadReader& reader);
    void HandleRemoveGroup(ZemPlayer* sender, PayloadReader& reader);
    void HandleGroupMessage(ZemPlayer* sender, PayloadReader& reader, Network::NetworkEvent& event);
    // A remote player's own TCP connection, or null.
    ZemPlayer* ConnectionPlayer(const Network::NetworkEvent& event) const;
    void HandleClientEvent(Network::NetworkEvent& event);
    void HandleClientData(Network::NetworkEvent& event);

    Network::Zem_Network_Manager network;
    Network::Zem_Session* session = nullptr;
    NetMessageCallback callback = nullptr;
    uint32_t idleWaitMs = 0;
    uint32_t dispatchBudgetMs = 0;
    bool isHost = false;
    bool hosting = false;
    bool connected = false;
    uint16_t discoveryPort = 0;
    uint16_t listenPort = 0;
    int32_t announceKind = 0;
    float announceInterval = 0.0f;
    uint32_t maxPlayers = 0;
    uint32_t sendsPerSecond = 1;
    uint32_t measuredSendsPerSecond = 1;
    uint32_t sendsThisSecond = 0;
    float sendInterval = 1.0f;
    float sendAccumulator = 0.0f;
    float secondAccumulator = 0.0f;
    std::vector<uint8_t> sendBuffer;
    std::vector<ZemBroadcast> sessions;
    float sessionTimeOut = 0.5f;
    Core::Pointer<ZemGroup> allPlayers;
    std::vector<Core::Pointer<ZemGroup>> groups;
    Core::Pointer<ZemPlayer> localPlayer;
    Network::NetworkAddress hostAddress;
    Core::String networkID;
    std::vector<PingRecord> pingRecords;

    NetworkGameLink* gameLink = nullptr;
    NetworkObjectHandler* objectHandler = nullptr;
    uint32_t sendTickCount = 0;
    // The host a join in progress waits for.
    bool joining = false;
    Network::NetworkAddress joinTarget;
    // The session is being ended: its last events change nothing.
    bool ending = false;
    // Close events still to come for sockets this object closed itself.
    std::map<int32_t, uint32_t> ownCloses;
    struct JoinWait
    {
        Network::NetworkAddress peer;
        float waited;
    };
    std::vector<JoinWait> joinWaits;
    Core::ScriptLifetime scriptLifetime{"network engine"};
};
} // namespace Zemira
