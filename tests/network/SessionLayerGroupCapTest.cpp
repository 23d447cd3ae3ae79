// The groups a host keeps for its remote players, all of them together, are
// capped: more players than the cap has room for fill it, the groups past it
// are refused, and a player that leaves makes room again. The players join
// over plain connections and write their frames themselves.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "network/Zemira_NetPacketType.h"
#include "network/Zemira_NetPayload.h"
#include "tests/network/SessionLayerSupport.h"

using namespace Zemira;
using SessionLayerTest::LogOf;
using SessionLayerTest::Trio;

namespace
{
static_assert(ZemNet::kMaxRemoteGroups % ZemNet::kMaxGroupsPerPlayer == 0,
              "the cap is filled by whole players");
constexpr uint32_t kPlayersToFill = ZemNet::kMaxRemoteGroups / ZemNet::kMaxGroupsPerPlayer;

class RawPlayer
{
public:
    // Joins the host with a record that names the connection's own endpoint.
    bool Join(Trio& trio, const std::string& playerName)
    {
        name = playerName;
        connection = std::make_unique<NetworkTest::RawClient>(trio.host.GetHostAddress().GetPort());
        if (!connection->IsConnected())
            return false;
        Core::Pointer<ZemPlayer> record(new (__FILE__, __LINE__) ZemPlayer(
            name.c_str(), false, false, NetworkTest::LoopbackAddress(connection->GetLocalPort())));
        std::vector<uint8_t> request = {0}; // no password
        record->WriteInfo(request);
        if (!connection->Write(NetworkTest::Frame(static_cast<int32_t>(NetPacketType::JoinRequest), request)))
            return false;
        std::vector<uint8_t> reply;
        if (!trio.PumpUntil([&] { return connection->Read(reply, 12, 1); }))
            return false;
        int32_t code = 0;
        PayloadReader(reply.data() + 8, 4).I32(code);
        id = static_cast<uint32_t>(code);
        return code > 0;
    }

    // Asks for a group of its own with itself as the one member.
    bool CreateGroup(uint32_t groupId)
    {
        std::vector<uint8_t> payload;
        PayloadWriter writer(payload);
        writer.U32(id);
        writer.U32(groupId);
        writer.Text("a group");
        writer.U32(id);
        return connection->Write(
            NetworkTest::Frame(static_cast<int32_t>(NetPacketType::CreateGroup), payload));
    }

    // Text to everyone: it reaches the host after all this player sent before.
    bool SayToEveryone(const std::string& text)
    {
        std::vector<uint8_t> payload;
        PayloadWriter writer(payload);
        writer.U32(id);
        writer.U32(1);
        writer.Text(text.c_str());
        return connection->Write(NetworkTest::Frame(static_cast<int32_t>(NetPacketType::GroupText), payload));
    }

    std::string name;
    uint32_t id = 0;
    std::unique_ptr<NetworkTest::RawClient> connection;
};

size_t GroupsOwnedBy(const ZemNet& host, uint32_t playerId)
{
    size_t count = 0;
    for (const auto& group : host.GetGroups())
        count += group->GetOwner() && group->GetOwner()->GetID() == playerId ? 1 : 0;
    return count;
}

bool HostHasText(const std::string& text)
{
    for (const auto& seen : LogOf(0).Of(NetMessageKind::TextReceived))
        if (seen.text == text)
            return true;
    return false;
}
} // namespace

TEST(SessionGroupCap, GroupsPastTheCapForAllRemotePlayersAreRefusedUntilOneLeaves)
{
    // The host, the players that fill the cap, and one more.
    Trio trio("", kPlayersToFill + 2);
    ASSERT_TRUE(trio.StartHost());
    std::vector<RawPlayer> players(kPlayersToFill + 1);
    for (uint32_t i = 0; i < players.size(); ++i)
        ASSERT_TRUE(players[i].Join(trio, "Player " + std::to_string(i))) << i;

    // Each of the first fills its own share; group ids are each player's own
    // count, so they repeat from player to player.
    for (uint32_t i = 0; i < kPlayersToFill; ++i)
        for (uint32_t groupId = 2; groupId < 2 + ZemNet::kMaxGroupsPerPlayer; ++groupId)
            ASSERT_TRUE(players[i].CreateGroup(groupId));
    ASSERT_TRUE(trio.PumpUntil([&] { return trio.host.GetGroups().size() == 1 + ZemNet::kMaxRemoteGroups; }));

    // The cap is reached: the last player, with none of its own, gets none.
    RawPlayer& last = players.back();
    ASSERT_TRUE(last.CreateGroup(2));
    ASSERT_TRUE(last.SayToEveryone("after the refused group"));
    ASSERT_TRUE(trio.PumpUntil([&] { return HostHasText("after the refused group"); }));
    EXPECT_EQ(trio.host.GetGroups().size(), 1 + ZemNet::kMaxRemoteGroups);
    EXPECT_EQ(GroupsOwnedBy(trio.host, last.id), 0u);

    // One leaves and its groups go with it: the last player's group fits.
    players.front().connection->Close();
    ASSERT_TRUE(trio.PumpUntil([&] { return GroupsOwnedBy(trio.host, players.front().id) == 0; }));
    ASSERT_TRUE(last.CreateGroup(2));
    ASSERT_TRUE(trio.PumpUntil([&] { return GroupsOwnedBy(trio.host, last.id) == 1; }));
    EXPECT_EQ(trio.host.GetGroups().size(), 1 + ZemNet::kMaxRemoteGroups - ZemNet::kMaxGroupsPerPlayer + 1);
}
