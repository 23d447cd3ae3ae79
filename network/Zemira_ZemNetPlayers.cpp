/*
 * Keeps the list of players and the groups of a session and tells the other side about changes. On
 * the host a change takes effect locally and is sent to each remote member; on a client a group is
 * first announced to the host and then kept or dropped. RemoveSessionPlayer is also the way a
 * session ends, since removing the local player or the host closes the sockets and empties the
 * list. Messages are built in the shared sendBuffer, so each must be sent before the next is
 * written.
 */
#include <algorithm>

#include "foundation/input/Internal_Keyboard.h"
#include "foundation/input/Internal_Mouse.h"
#include "network/Network_Session.h"
#include "network/Zemira_NetPacketType.h"
#include "network/Zemira_NetPayload.h"
#include "network/Zemira_ZemNet.h"

// Players joining and leaving, groups, and text messages.
namespace Zemira
{
// Used by the host for a player it admits and by a client for each PlayerInfo record. Returns
// false only without a session or a player.
bool ZemNet::AddSessionPlayer(ZemPlayer* player)
{
    if (!session || !player)
        return false;
    if (isHost && hosting)
    {
        player->SetNetworkDevices(Input::KeyboardImp::CreateNetworkKeyboard(),
                                  Input::MouseImp::CreateNetworkMouse());
        // Every earlier remote member learns about the new player.
        std::vector<uint8_t> record;
        player->WriteInfo(record);
        // This runs before AddPlayer, so the new player is not sent its own record.
        for (ZemPlayer* member : allPlayers->GetPlayers())
            if (member != localPlayer.Get())
                session->Send(2, static_cast<int32_t>(NetPacketType::PlayerInfo), record.data(),
                              static_cast<uint32_t>(record.size()), member->GetAddress());
    }
    else if (!isHost && player->IsHost())
    {
        // The host's address as this client's connection sees it.
        Network::NetworkAddress peer;
        // If the peer address cannot be had, the address from the host's record stays.
        if (session->GetPeerAddress(3, peer))
            player->SetAddress(peer);
    }
    allPlayers->AddPlayer(player);
    if (callback)
        Deliver(new (__FILE__, __LINE__) NetPlayerMessage(NetMessageKind::PlayerJoined, player));
    return true;
}

// Announces the departure, takes the player off the list, and then ends the client or host session
// if the player was the local one or the host. On a client the argument may be a temporary object
// read from a message, so removal goes by id and not by pointer.
bool ZemNet::RemoveSessionPlayer(ZemPlayer* player)
{
    if (!session || !player)
        return false;
    // Held for the whole call: the player may be the local one, which this
    // call releases before it is done with it.
    Core::Pointer<ZemPlayer> held(player);
    if (callback)
        Deliver(new (__FILE__, __LINE__) NetPlayerMessage(NetMessageKind::PlayerLeft, player));
    allPlayers->RemovePlayer(player->GetID());
    if (isHost && hosting)
    {
        ForgetGroupsOf(player);
        std::vector<uint8_t> record;
        player->WriteInfo(record);
        // The player is already off the list, so only those who stay are told.
        for (ZemPlayer* member : allPlayers->GetPlayers())
            if (member != localPlayer.Get())
                session->Send(2, static_cast<int32_t>(NetPacketType::PlayerLeft), record.data(),
                              static_cast<uint32_t>(record.size()), member->GetAddress());
    }
    // Ends the client side once. Because connected is cleared first, a second call during the same
    // removal returns at once, as for a player that is both local and host.
    auto endClient = [&]
    {
        if (!connected)
            return;
        connected = false;
        CloseOwn(3);
        CloseOwn(5);
        if (callback)
            Deliver(new (__FILE__, __LINE__) NetSessionMessage(NetMessageKind::SessionEnded, hostAddress));
        allPlayers->RemoveAllPlayers();
    };
    if (player->IsLocal())
    {
        endClient();
        localPlayer = nullptr;
    }
    // Reached on a client when its host leaves, and on the host when its own player is removed. In
    // the second case the local branch has already released localPlayer, and the hosting ends
    // here.
    if (player->IsHost())
    {
        if (connected)
        {
            endClient();
            localPlayer = nullptr;
        }
        if (hosting)
        {
            hosting = false;
            CloseOwn(4);
            if (callback)
                Deliver(new (__FILE__, __LINE__)
                            NetSessionMessage(NetMessageKind::SessionEnded, hostAddress));
            allPlayers->RemoveAllPlayers();
            localPlayer = nullptr;
            // Counted so that the SocketClosed event for socket 2 can be told from a failed
            // listener; nothing is counted when StopListening returns false.
            if (session->StopListening(false))
                ++ownCloses[2];
        }
    }
    return true;
}

// Drops the groups the player owns and takes it out of the others. Groups without an owner stay,
// which is why the owner is tested for null before its id is compared. For the local player
// nothing is done.
void ZemNet::ForgetGroupsOf(ZemPlayer* player)
{
    if (player == localPlayer.Get())
        return;
    uint32_t id = player->GetID();
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [&](const Core::Pointer<ZemGroup>& group)
                                { return group->GetOwner() && group->GetOwner()->GetID() == id; }),
                 groups.end());
    for (const auto& group : groups)
        group->RemovePlayer(id);
}

// Sends one PlayerInfo record for each current member to this player. The result is true only if
// every send succeeded, and also true for an empty list.
bool ZemNet::SendPlayerList(ZemPlayer* player)
{
    if (!session || !hosting || !player)
        return false;
    bool all = true;
    std::vector<uint8_t> record;
    for (ZemPlayer* member : allPlayers->GetPlayers())
    {
        record.clear();
        member->WriteInfo(record);
        // Send stands to the left of &&, so one failure does not keep the remaining records from
        // being sent.
        all = session->Send(2, static_cast<int32_t>(NetPacketType::PlayerInfo), record.data(),
                            static_cast<uint32_t>(record.size()), player->GetAddress()) &&
              all;
    }
    return all;
}

// The host only stores the group; a client becomes its owner, sends it to the host and stores it
// if the sending worked. Everyone's group is refused.
bool ZemNet::CreateGroup(ZemGroup* group)
{
    if (!localPlayer || !group || group == allPlayers.Get())
        return false;
    if (isHost)
    {
        if (!hosting)
            return false;
        // Creating a group that is already stored succeeds without a second entry.
        if (std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.emplace_back(group);
        return true;
    }
    if (!connected)
        return false;
    group->SetOwner(localPlayer.Get());
    if (group->GetSize() == 0)
        return false;
    // The order must match HandleCreateGroup: sender id, group id, name, member ids. The name
    // "red" with two members takes 4 + 4 + 4 + 8 = 20 bytes, the name counting its zero byte, and
    // the last 8 are read as two ids.
    sendBuffer.clear();
    PayloadWriter writer(sendBuffer);
    writer.U32(localPlayer->GetID());
    writer.U32(group->GetID());
    writer.Text(group->GetName());
    for (ZemPlayer* member : group->GetPlayers())
        writer.U32(member->GetID());
    if (!Send(static_cast<uint32_t>(NetPacketType::CreateGroup), sendBuffer.data(),
              static_cast<uint32_t>(sendBuffer.size()), nullptr, true))
        return false;
    // Kept because it was sent, not because the host took it: the host does not answer.
    groups.emplace_back(group);
    return true;
}

bool ZemNet::DestroyGroup(ZemGroup* group)
{
    // Everyone stays everyone.
    if (!localPlayer || !group || group == allPlayers.Get())
        return false;
    // Keeps the group alive if the list held the last reference, and gives std::remove a value
    // that does not lie inside the list it is rearranging.
    Core::Pointer<ZemGroup> held(group);
    auto forget = [&] { groups.erase(std::remove(groups.begin(), groups.end(), held), groups.end()); };
    if (isHost)
    {
        if (!hosting)
            return false;
        forget();
        return true;
    }
    if (!connected)
        return false;
    sendBuffer.clear();
    PayloadWriter writer(sendBuffer);
    writer.U32(localPlayer->GetID());
    writer.U32(group->GetID());
    // Two ids of four bytes each make the length of 8. If the sending fails, the group stays in
    // the list and the call can be repeated.
    if (!Send(static_cast<uint32_t>(NetPacketType::RemoveGroup), sendBuffer.data(), 8, nullptr, true))
        return false;
    forget();
    return true;
}

// Without an owner the local player is meant. A group that has no owner matches whoever is asked
// for, and the first match in list order is returned, as a borrowed pointer.
ZemGroup* ZemNet::FindGroupByID(uint32_t id, ZemPlayer* owner) const
{
    ZemPlayer* who = owner ? owner : localPlayer.Get();
    for (const auto& group : groups)
        if (group->GetID() == id && (!group->GetOwner() || group->GetOwner() == who))
            return group.Get();
    return nullptr;
}

// Follows the owner rule of FindGroupByID, but compares the name exactly.
ZemGroup* ZemNet::FindGroupByName(const Core::String& name, ZemPlayer* owner) const
{
    ZemPlayer* who = owner ? owner : localPlayer.Get();
    for (const auto& group : groups)
        if (group->GetName() == name && (!group->GetOwner() || group->GetOwner() == who))
            return group.Get();
    return nullptr;
}

namespace
{
// Starts the buffer afresh and writes sender, target and text, the layout in which both sides read
// GroupText. The target is a group id or, for a message to one player, that player's id.
void WriteText(std::vector<uint8_t>& buffer, uint32_t sender, uint32_t target, const Core::String& text)
{
    buffer.clear();
    PayloadWriter writer(buffer);
    writer.U32(sender);
    writer.U32(target);
    writer.Text(text);
}
} // namespace

bool ZemNet::SendTextMessage(bool reliable, const Core::String& text, bool echo)
{
    return SendTextMessageToGroup(reliable, text, allPlayers.Get(), echo);
}

// Sends the text to the group and, if asked, reports it to the local callback too. The echo
// follows only a successful send.
bool ZemNet::SendTextMessageToGroup(bool reliable, const Core::String& text, ZemGroup* group, bool echo)
{
    if (!localPlayer || !group)
        return false;
    // Held so that the echo can still name the sender if localPlayer is released in the meantime.
    Core::Pointer<ZemPlayer> sender = localPlayer;
    WriteText(sendBuffer, sender->GetID(), group->GetID(), text);
    bool sent = Send(static_cast<uint32_t>(NetPacketType::GroupText), sendBuffer.data(),
                     static_cast<uint32_t>(sendBuffer.size()), group, reliable);
    if (sent && echo && callback)
        Deliver(new (__FILE__, __LINE__) NetTextMessage(text, sender.Get()));
    return sent;
}

// The host sends straight to the player. The player's id then stands where the group id belongs,
// which does no harm because a receiving client reads that field without using it.
bool ZemNet::SendTextMessageToPlayer(bool reliable, const Core::String& text, ZemPlayer* player, bool echo)
{
    if (!localPlayer || !player)
        return false;
    // From a client the text goes to the host, which reads the player's id
    // as a group id: an id that names everyone (the host's own player has
    // it) or a group of this client's would take the text to all of that
    // group. The message cannot say "this player alone", so such a text is
    // not sent.
    if (!isHost && FindGroupByID(player->GetID()))
        return false;
    Core::Pointer<ZemPlayer> sender = localPlayer;
    WriteText(sendBuffer, sender->GetID(), player->GetID(), text);
    bool sent = SendToPlayer(static_cast<uint32_t>(NetPacketType::GroupText), sendBuffer.data(),
                             static_cast<uint32_t>(sendBuffer.size()), player, reliable);
    if (sent && echo && callback)
        Deliver(new (__FILE__, __LINE__) NetTextMessage(text, sender.Get()));
    return sent;
}
} // namespace Zemira
