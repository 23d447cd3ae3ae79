/*
 * Sorts the events of an engine session into host work and client work and turns each message into
 * a change of players, groups, input devices or level. On the host an accepted connection waits in
 * joinWaits until its JoinRequest is answered, and from then on its messages are matched to a
 * player in allPlayers. On the client nothing but announcements counts until a JoinReply sets
 * connected and gives the local player its id. The order of sending on the host therefore matters:
 * reply first, then the list of players. Group messages pass through the host, which checks them
 * and relays the payload unchanged.
 */
#include <algorithm>

#include "foundation/core/Core_Time.h"
#include "foundation/input/Input_Mouse.h"
#include "foundation/pal/PAL_Backend.h"
#include "network/Network_Session.h"
#include "network/Zemira_NetPacketType.h"
#include "network/Zemira_NetPayload.h"
#include "network/Zemira_ZemNet.h"

// The two handlers of the engine session: what the host and a client do with
// each received message and with the engine's connection events. Every read
// is checked against the payload, and a message that names its sender is
// taken only from that sender's own address.
namespace Zemira
{
namespace
{
using Kind = Network::NetworkEventKind;

// Both texts are scanned in full whatever they hold: only their lengths can
// show in the time taken.
bool SamePassword(const char* given, uint32_t givenLength, const Core::String& expected)
{
    // The loop runs over the longer text, so it never stops at the end of the shorter one.
    size_t length = givenLength > expected.size() ? givenLength : expected.size();
    // A missing character is read as 0 below, so a difference in length has to be recorded here:
    // without it a text would equal the same text with zero bytes behind it.
    uint8_t difference = givenLength == expected.size() ? 0 : 1;
    for (size_t i = 0; i < length; ++i)
    {
        uint8_t a = i < givenLength ? static_cast<uint8_t>(given[i]) : 0;
        uint8_t b = i < expected.size() ? static_cast<uint8_t>(expected[i]) : 0;
        // Differences are gathered with OR instead of returning at the first one. 'a' against 'b'
        // gives 0x61 ^ 0x62 = 3, and no later match can clear those bits.
        difference |= static_cast<uint8_t>(a ^ b);
    }
    return difference == 0;
}

// A remote mouse record with its position moved into the host's window (the
// application mouse's window); without a window it is taken as it came.
void ClampToHostWindow(const uint8_t* received, uint8_t* record)
{
    Input::MouseState state = Input::DecodeMouseState(received);
    Input::Mouse* local = Input::Mouse::GetInstance();
    PAL::WindowHandle window = local ? local->GetWindow() : nullptr;
    if (window)
    {
        int32_t width = 0, height = 0;
        PAL::GetBackend().GetWindowClientSize(window, width, height);
        // The last valid pixel is width - 1: in a window 800 wide, x = 900 becomes 799 and x = -5
        // becomes 0. The inner max keeps the upper limit at 0 for a window without area, because
        // std::clamp is undefined when the upper limit lies below the lower one.
        state.x = std::clamp(state.x, 0, std::max(width - 1, 0));
        state.y = std::clamp(state.y, 0, std::max(height - 1, 0));
    }
    Input::EncodeMouseState(state, record);
}
} // namespace

// Adds dt, in the unit of kJoinWaitSeconds, to each waiting connection and closes those that reach
// the limit. An entry leaves the list earlier through ForgetJoinWait, when its connection closes
// or its join succeeds.
void ZemNet::ExpireJoinWaits(float dt)
{
    for (auto it = joinWaits.begin(); it != joinWaits.end();)
    {
        it->waited += dt;
        if (it->waited < kJoinWaitSeconds)
        {
            ++it;
            continue;
        }
        // Its ConnectionClosed finds no player.
        session->CloseConnection(2, it->peer, false);
        // erase returns the entry after the removed one, so the loop advances only in the branch
        // that keeps an entry.
        it = joinWaits.erase(it);
    }
}

// Removes every wait entry of this endpoint and does nothing if there is none, so the close
// handler can call it for joined and unjoined peers alike.
void ZemNet::ForgetJoinWait(const Network::NetworkAddress& peer)
{
    joinWaits.erase(std::remove_if(joinWaits.begin(), joinWaits.end(),
                                   [&](const JoinWait& wait) { return wait.peer.SameEndpoint(peer); }),
                    joinWaits.end());
}

// Everyone's group is found for any sender; another group needs both its id and its owner to
// match, since two players may use the same id. The pointer returned is borrowed from the lists.
ZemGroup* ZemNet::FindGroupOf(uint32_t id, ZemPlayer* sender) const
{
    // The host's own groups have no owner and are the host's alone: a remote
    // player that names one, or that kept a group the host refused it, finds
    // nothing.
    if (id == allPlayers->GetID())
        return allPlayers.Get();
    for (const auto& group : groups)
        if (group->GetID() == id && group->GetOwner() == sender)
            return group.Get();
    return nullptr;
}

// Returns false only when no ZemNet owns the event's session. While that ZemNet is ending, the
// event is dropped but the result is still true.
bool ZemNet::OnHostMessage(Network::NetworkEvent* event)
{
    ZemNet* net = OwnerOf(event->session);
    if (!net)
        return false;
    if (!net->ending)
        net->HandleHostEvent(*event);
    return true;
}

// The client's counterpart of OnHostMessage, with the same result while ending.
bool ZemNet::OnClientMessage(Network::NetworkEvent* event)
{
    ZemNet* net = OwnerOf(event->session);
    if (!net)
        return false;
    if (!net->ending)
        net->HandleClientEvent(*event);
    return true;
}

// Takes the sender id from the front of the payload, which moves the reader on by four bytes: the
// handlers continue with the field behind it. The id is only the message's own claim, so a message
// from player 3's address that names player 5 gives null, as do an unknown id and a payload that
// is too short.
ZemPlayer* ZemNet::CheckedSender(PayloadReader& reader, const Network::NetworkEvent& event) const
{
    uint32_t senderId = 0;
    if (!reader.U32(senderId))
        return nullptr;
    ZemPlayer* sender = allPlayers->FindPlayerByID(senderId);
    return sender && sender->GetAddress().SameEndpoint(event.address) ? sender : nullptr;
}

// Finds the sender by address alone, for messages that carry no sender id. Only socket 2, where
// the host's connections arrive, is accepted, and the host's own player is never returned.
ZemPlayer* ZemNet::ConnectionPlayer(const Network::NetworkEvent& event) const
{
    if (event.socketId != 2)
        return nullptr;
    ZemPlayer* player = allPlayers->FindPlayerByAddress(event.address);
    return player != localPlayer.Get() ? player : nullptr;
}

void ZemNet::HandleHostEvent(Network::NetworkEvent& event)
{
    // Connection events are finished inside this switch; only DataReceived goes on to the message
    // types below.
    switch (event.kind)
    {
    case Kind::DataReceived:
        break;
    // IsOwnClose separates a close that this side asked for from a failure. For the sockets other
    // than 2 its result is not used, so that call stands for its effect alone.
    case Kind::SocketClosed:
        // The listener failed: the hosting ends.
        if (event.socketId == 2 && !IsOwnClose(event) && localPlayer)
            RemoveSessionPlayer(localPlayer.Get());
        else if (event.socketId != 2)
            IsOwnClose(event);
        return;
    case Kind::ConnectionAccepted:
        // Until it joins, the connection waits under a time limit.
        if (event.socketId == 2 && event.flag == 0)
            joinWaits.push_back({event.address, 0.0f});
        return;
    // A peer that closes before joining has only a wait entry, one that closes later has a player;
    // both cases are covered. The local player is left out because removing it would end the
    // hosting.
    case Kind::ConnectionClosed:
        ForgetJoinWait(event.address);
        if (ZemPlayer* player = allPlayers->FindPlayerByAddress(event.address))
            if (player != localPlayer.Get())
                RemoveSessionPlayer(player);
        return;
    default:
        return;
    }

    PayloadReader reader(event.payload, event.payloadLength);
    switch (static_cast<NetPacketType>(event.messageId))
    {
    // The one request taken without a sender check, as the peer has no player id yet.
    case NetPacketType::JoinRequest:
        HandleJoinRequest(event);
        return;
    case NetPacketType::CreateGroup:
        if (ZemPlayer* sender = CheckedSender(reader, event))
            HandleCreateGroup(sender, reader);
        return;
    case NetPacketType::RemoveGroup:
        if (ZemPlayer* sender = CheckedSender(reader, event))
            HandleRemoveGroup(sender, reader);
        return;
    case NetPacketType::GroupText:
    case NetPacketType::GroupData:
        // The host's own player is left out, so a message naming it is not relayed from here.
        if (ZemPlayer* sender = CheckedSender(reader, event))
            if (sender != localPlayer.Get())
                HandleGroupMessage(sender, reader, event);
        return;
    case NetPacketType::KeyboardState:
        if (ZemPlayer* sender = CheckedSender(reader, event))
            if (Input::Keyboard* keyboard = sender->GetKeyboard())
                keyboard->SetState(reader.Current(), reader.Remaining());
        return;
    // DecodeMouseState is given no length, so the rest of the payload must be exactly one record
    // before it is decoded.
    case NetPacketType::MouseState:
        if (ZemPlayer* sender = CheckedSender(reader, event))
            if (Input::Mouse* mouse = sender->GetMouse();
                mouse && reader.Remaining() == Input::kMouseStateSize)
            {
                uint8_t record[Input::kMouseStateSize];
                ClampToHostWindow(reader.Current(), record);
                mouse->SetState(record, Input::kMouseStateSize);
            }
        return;
    // Stores the time of arrival, not a duration; nothing behind the sender id is read.
    case NetPacketType::PingReply:
        if (ZemPlayer* sender = CheckedSender(reader, event))
            SetPingTime(sender->GetID(), Core::GetTime());
        return;
    case NetPacketType::DestroyObject:
        // Names no sender: only a joined player's own connection may ask.
        if (ZemPlayer* sender = ConnectionPlayer(event); sender && objectHandler)
            objectHandler->OnClientObjectMessage(NetPacketType::DestroyObject, sender, event.payload,
                                                 event.payloadLength);
        return;
    // CheckedSender moves only the reader: the handler still gets the whole payload, with the
    // sender id at its front.
    case NetPacketType::StateRequest:
        if (ZemPlayer* sender = CheckedSender(reader, event); sender && objectHandler)
            objectHandler->OnClientObjectMessage(NetPacketType::StateRequest, sender, event.payload,
                                                 event.payloadLength);
        return;
    default:
        return;
    }
}

// Decides on a join in the order room, password, claimed identity, then the callback's answer. The
// reply is a single number: above zero it admits the player and is its id, otherwise it is a
// JoinReplyCode.
void ZemNet::HandleJoinRequest(Network::NetworkEvent& event)
{
    // Only over a connection: the new player is reached through it.
    if (event.socketId != 2 || !hosting)
        return;
    PayloadReader reader(event.payload, event.payloadLength);
    const char* password = nullptr;
    uint32_t passwordLength = 0;
    // The pointer owns the new player, so every path that does not admit it releases it.
    Core::Pointer<ZemPlayer> player(new (__FILE__, __LINE__) ZemPlayer());
    // A request that does not hold a terminated password and a whole record
    // is dropped unanswered.
    if (!reader.TextSpan(password, passwordLength) || !player->ReadInfo(reader))
        return;

    int32_t reply = 0;
    if (allPlayers->GetSize() >= maxPlayers)
    {
        reply = JoinReplyCode::Full;
    }
    else if (session->HasPassword() && !SamePassword(password, passwordLength, session->GetPassword()))
    {
        reply = JoinReplyCode::WrongPassword;
    }
    else
    {
        // This replaces the id from the request. The number is used up even if a check below
        // fails: with nextPlayerID at 4, a player refused for its name has taken 5 and the next
        // one gets 6.
        player->SetID(++nextPlayerID);
        // Nobody may join as host, and the address in the record must be the one the request came
        // from, since later sends and sender checks use the stored address. Without a callback, a
        // request that passes these checks is accepted.
        if (player->IsHost() || !player->GetAddress().SameEndpoint(event.address))
            reply = JoinReplyCode::Refused;
        else if (allPlayers->FindPlayerByID(player->GetID()) ||
                 allPlayers->FindPlayerByName(player->GetName()) ||
                 allPlayers->FindPlayerByAddress(player->GetAddress()))
            reply = JoinReplyCode::Duplicate;
        else if (!callback ||
                 Ask(new (__FILE__, __LINE__) NetPlayerMessage(NetMessageKind::JoinRequest, player.Get())))
            reply = static_cast<int32_t>(player->GetID());
        else
            reply = JoinReplyCode::Refused;
    }
    // One I32 fills exactly the 4 bytes that Send is given as length.
    std::vector<uint8_t> code;
    PayloadWriter(code).I32(reply);
    // The reply has to go out before the player list, because the client ignores PlayerInfo until
    // a JoinReply has set connected.
    session->Send(event.socketId, static_cast<int32_t>(NetPacketType::JoinReply), code.data(), 4,
                  event.address);
    if (reply > 0)
    {
        // Without this, ExpireJoinWaits would later close the connection of a player that has
        // joined.
        ForgetJoinWait(event.address);
        // The list is sent before the player is added, so the newcomer receives the earlier
        // members and not itself.
        SendPlayerList(player.Get());
        AddSessionPlayer(player.Get());
    }
}

// Reads what the client's CreateGroup writes after the sender id: group id, name, then member ids
// up to the end. Whatever is left after the name must be whole ids, so 12 bytes are three members
// and 10 bytes drop the message. No answer is sent in either case.
void ZemNet::HandleCreateGroup(ZemPlayer* sender, PayloadReader& reader)
{
    uint32_t groupId = 0;
    Core::String name;
    if (!reader.U32(groupId) || !reader.Text(name) || reader.Remaining() % 4 != 0)
        return;
    // Group ids are counted by each peer: a group is its owner's id for it.
    // Everyone's id is nobody's, and what remote players make the host keep
    // is bounded.
    if (groupId == allPlayers->GetID() || name.size() > kMaxGroupNameLength)
        return;
    // One pass finds a repeated id of this sender, which is ignored, and counts both this sender's
    // groups and those of all remote players for the limits below.
    size_t owned = 0, remote = 0;
    for (const auto& group : groups)
    {
        ZemPlayer* owner = group->GetOwner();
        if (owner == sender && group->GetID() == groupId)
            return;
        owned += owner == sender ? 1 : 0;
        remote += owner && owner != localPlayer.Get() ? 1 : 0;
    }
    if (owned >= kMaxGroupsPerPlayer || remote >= kMaxRemoteGroups)
        return;
    Core::Pointer<ZemGroup> group(new (__FILE__, __LINE__) ZemGroup(name, sender));
    group->SetID(groupId);
    uint32_t memberId = 0;
    // Ids that match no player are skipped, so the group may hold fewer members than the message
    // named.
    while (reader.Remaining() >= 4 && reader.U32(memberId))
        if (ZemPlayer* member = allPlayers->FindPlayerByID(memberId))
            group->AddPlayer(member);
    CreateGroup(group.Get());
}

// The lookup is by id and owner, so a player can remove only its own groups; an id that matches
// none is ignored.
void ZemNet::HandleRemoveGroup(ZemPlayer* sender, PayloadReader& reader)
{
    uint32_t groupId = 0;
    if (!reader.U32(groupId) || groupId == allPlayers->GetID())
        return;
    if (ZemGroup* group = FindGroupOf(groupId, sender))
        if (group != allPlayers.Get())
            DestroyGroup(group);
}

// The payload is read to its end before anything is relayed, so a message that does not parse
// reaches no member. A text message holds the group id and the text, a data message the group id,
// a value, a size and that many bytes.
void ZemNet::HandleGroupMessage(ZemPlayer* sender, PayloadReader& reader, Network::NetworkEvent& event)
{
    bool isText = event.messageId == static_cast<int32_t>(NetPacketType::GroupText);
    uint32_t groupId = 0, value = 0, size = 0;
    Core::String text;
    const uint8_t* data = nullptr;
    if (!reader.U32(groupId))
        return;
    if (isText ? !reader.Text(text) : (!reader.U32(value) || !reader.U32(size) || !reader.Bytes(data, size)))
        return;
    // Held, not borrowed: the group is still needed for Contains after Send, whatever happens to
    // the list in between.
    Core::Pointer<ZemGroup> group(FindGroupOf(groupId, sender));
    if (!group)
        return;
    Core::Pointer<ZemPlayer> from(sender);
    // Relayed to every member, the sender included (it ignores its own).
    Send(static_cast<uint32_t>(event.messageId), event.payload, event.payloadLength, group.Get(), true);
    // The host is told of the message only as a member of the group; the relay above does not
    // depend on that.
    if (!callback || !group->Contains(localPlayer.Get()))
        return;
    // The message names the player object found by the sender check. Data of size 0 is passed on
    // as a null pointer.
    if (isText)
        Deliver(new (__FILE__, __LINE__) NetTextMessage(text, from.Get()));
    else
        Deliver(new (__FILE__, __LINE__) NetDataMessage(NetMessageKind::DataReceived, value, size,
                                                        size ? data : nullptr, from.Get()));
}

// A client reacts to received data and to closed sockets only; other connection events are
// ignored.
void ZemNet::HandleClientEvent(Network::NetworkEvent& event)
{
    switch (event.kind)
    {
    case Kind::DataReceived:
        HandleClientData(event);
        return;
    // IsOwnClose is tested first, so it is called for a close of any socket, not just for socket
    // 3.
    case Kind::SocketClosed:
        // The connection to the host failed: this client's session ends.
        if (!IsOwnClose(event) && event.socketId == 3 && localPlayer)
            RemoveSessionPlayer(localPlayer.Get());
        return;
    default:
        return;
    }
}

// Session announcements are handled before the address check, because they may come from any host.
// For the rest, the expected sender is joinTarget while joining and hostAddress otherwise.
void ZemNet::HandleClientData(Network::NetworkEvent& event)
{
    PayloadReader reader(event.payload, event.payloadLength);
    auto type = static_cast<NetPacketType>(event.messageId);
    if (type == NetPacketType::SessionAnnouncement)
    {
        ZemBroadcast broadcast;
        if (event.socketId == 1 && !connected && broadcast.Read(event.payload, event.payloadLength))
            AddDiscoveredSession(broadcast);
        return;
    }
    // Everything else comes from the host this client joined or is joining.
    if (!(connected || joining) || !event.address.SameEndpoint(joining ? joinTarget : hostAddress))
        return;

    switch (type)
    {
    case NetPacketType::JoinReply:
    {
        int32_t code = 0;
        // Only a reply to a join still in progress counts; once connected, a second one cannot
        // change the id.
        if (!joining || connected || !reader.I32(code))
            return;
        if (callback)
            Deliver(new (__FILE__, __LINE__)
                        NetDataMessage(NetMessageKind::JoinResult, 0, 0, event.payload, nullptr));
        // The host's reply doubles as the player id: a reply of 5 makes this player number 5.
        // Setting connected opens the message types below that test it.
        if (code >= 0 && localPlayer)
        {
            connected = true;
            session->StopListeningForSessions(false);
            localPlayer->SetID(static_cast<uint32_t>(code));
        }
        return;
    }
    case NetPacketType::PlayerInfo:
    case NetPacketType::PlayerLeft:
    {
        if (!connected)
            return;
        // A temporary player carries the record. RemoveSessionPlayer works from its id and host
        // flag, so a PlayerLeft record of the host ends this client's session.
        Core::Pointer<ZemPlayer> player(new (__FILE__, __LINE__) ZemPlayer());
        if (!player->ReadInfo(reader))
            return;
        if (type == NetPacketType::PlayerInfo)
            AddSessionPlayer(player.Get());
        else
            RemoveSessionPlayer(player.Get());
        return;
    }
    case NetPacketType::GroupText:
    case NetPacketType::GroupData:
    {
        // The group id is read only to get past it: the host has already chosen who receives the
        // message.
        uint32_t senderId = 0, groupId = 0, value = 0, size = 0;
        Core::String text;
        const uint8_t* data = nullptr;
        bool isText = type == NetPacketType::GroupText;
        if (!connected || !reader.U32(senderId) || !reader.U32(groupId))
            return;
        if (isText ? !reader.Text(text)
                   : (!reader.U32(value) || !reader.U32(size) || !reader.Bytes(data, size)))
            return;
        // The host relays to the sender as well, so a client's own message comes back and is
        // dropped here; its echo is delivered locally when it is sent.
        Core::Pointer<ZemPlayer> sender(allPlayers->FindPlayerByID(senderId));
        if (!sender || sender == localPlayer || !callback)
            return;
        if (isText)
            Deliver(new (__FILE__, __LINE__) NetTextMessage(text, sender.Get()));
        else
            Deliver(new (__FILE__, __LINE__) NetDataMessage(NetMessageKind::DataReceived, value, size,
                                                            size ? data : nullptr, sender.Get()));
        return;
    }
    case NetPacketType::LevelName:
    {
        Core::String level;
        if (!connected || !gameLink || !reader.Text(level))
            return;
        // A different name starts a change of level. If the level is already current there is
        // nothing to load, and the object handler is told so at once.
        if (level != gameLink->GetCurrentLevelName())
            gameLink->GoToLevel(level);
        else if (objectHandler)
            objectHandler->OnHostLevelIsCurrent();
        return;
    }
    case NetPacketType::Ping:
        if (connected)
            SendPingReply();
        return;
    // These payloads are handed on whole and unread, for the object handler to parse.
    case NetPacketType::CreateObject:
    case NetPacketType::DestroyObject:
    case NetPacketType::ObjectUpdate:
    case NetPacketType::PlayerState:
        if (connected && objectHandler)
            objectHandler->OnHostObjectMessage(type, event.payload, event.payloadLength);
        return;
    default:
        return;
    }
}
} // namespace Zemira
