// The session layer's records and bookkeeping: the player-info record and the
// announcement byte for byte, groups, the discovered-session list and the
// send rate.
#include <gtest/gtest.h>

#include "foundation/input/Internal_Keyboard.h"
#include "foundation/input/Internal_Mouse.h"
#include "network/Zemira_NetPayload.h"
#include "tests/network/SessionLayerSupport.h"

using namespace Zemira;
using Network::NetworkAddress;

namespace
{
// Builds a player that is never local (the second constructor argument is false) and sets its ID
// afterwards, because the constructor takes none. Groups are handed the raw pointer from Get(), so
// a test holds on to the returned Core::Pointer for as long as the group is in use.
Core::Pointer<ZemPlayer> Player(const char* name, uint32_t id, bool host = false,
                                const NetworkAddress& address = NetworkAddress())
{
    Core::Pointer<ZemPlayer> player(new (__FILE__, __LINE__) ZemPlayer(name, false, host, address));
    player->SetID(id);
    return player;
}
} // namespace

TEST(SessionRecords, PlayerInfoRecordBytes)
{
    Core::Pointer<ZemPlayer> player = Player("Ann", 0x01020304, true, NetworkAddress("192.168.1.20", 3000));
    std::vector<uint8_t> bytes;
    player->WriteInfo(bytes);
    // The ID comes first, low byte first, then one byte for the host flag and a 16-byte address
    // block: 02 00, the port high byte first (3000 is 0x0BB8), the four IPv4 bytes and eight
    // zeros. The name and its zero byte close the record.
    const std::vector<uint8_t> expected = {0x04, 0x03, 0x02, 0x01, 0x01, 0x02, 0x00, 0x0B, 0xB8,
                                           0xC0, 0xA8, 0x01, 0x14, 0,    0,    0,    0,    0,
                                           0,    0,    0,    'A',  'n',  'n',  0};
    EXPECT_EQ(bytes, expected);
    // The fixed size already counts the name's zero byte: 4 + 1 + 16 + 1 = 22, and the three
    // letters of "Ann" make 25.
    EXPECT_EQ(bytes.size(), ZemPlayer::kInfoFixedSize + 3);

    ZemPlayer back;
    PayloadReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(back.ReadInfo(reader));
    EXPECT_EQ(back.GetID(), 0x01020304u);
    EXPECT_TRUE(back.IsHost());
    EXPECT_FALSE(back.IsLocal());
    EXPECT_EQ(back.GetName(), "Ann");
    EXPECT_EQ(back.GetAddress().GetText(), "192.168.1.20");
    EXPECT_EQ(back.GetAddress().GetPort(), 3000);

    // Cut anywhere, or without the name's zero byte, the record is refused
    // and the player keeps what it had.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        // A fresh player with ID 0 for each length shows any half-applied record. The ID is
        // complete after four bytes, yet ReadInfo must not store it until the name has been
        // checked too; at length 24 only the final zero is missing.
        ZemPlayer partial("kept", true, false, NetworkAddress());
        PayloadReader cut(bytes.data(), static_cast<uint32_t>(length));
        EXPECT_FALSE(partial.ReadInfo(cut)) << length;
        EXPECT_EQ(partial.GetName(), "kept");
        EXPECT_EQ(partial.GetID(), 0u);
    }
}

TEST(SessionRecords, AnnouncementBytes)
{
    ZemBroadcast announcement;
    announcement.address = NetworkAddress("10.0.0.7", 4242);
    announcement.maxPlayers = 8;
    announcement.playerCount = 3;
    announcement.passwordProtected = 1;
    announcement.sessionName = "Room";
    announcement.networkID = "id";
    std::vector<uint8_t> bytes;
    announcement.Write(bytes);
    // The port is high byte first (4242 is 0x1092), while the counts and the name length are low
    // byte first. The fixed part is 16 + 4 + 4 + 1 + 4 = 29 bytes, so the name length sits at
    // offsets 25 to 28 and the name starts at 29. The damaged cases below patch bytes by these
    // offsets.
    const std::vector<uint8_t> expected = {0x02, 0x00, 0x10, 0x92, 10, 0,   0,   7,
                                           0,    0,    0,    0,    0,  0,   0,   0, // listener address
                                           8,    0,    0,    0,                     // maximum players
                                           3,    0,    0,    0,                     // players
                                           1,                                       // password flag
                                           5,    0,    0,    0, // name length with its zero byte
                                           'R',  'o',  'o',  'm',  0,  'i', 'd', 0};
    EXPECT_EQ(bytes, expected);

    ZemBroadcast back;
    ASSERT_TRUE(back.Read(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(back.GetSessionName(), "Room");
    EXPECT_EQ(back.GetNetworkID(), "id");
    EXPECT_EQ(back.GetMaxPlayers(), 8u);
    EXPECT_EQ(back.GetPlayerCount(), 3u);
    EXPECT_TRUE(back.IsPasswordProtected());
    EXPECT_TRUE(back.GetAddress().SameEndpoint(announcement.address));
    EXPECT_EQ(back.GetAddress().GetText(), "10.0.0.7");

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } damaged[] = {
        {"shorter than the fixed part", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 28)},
        {"name length past the payload",
         [&]
         {
             // Only eight bytes follow the fixed part, so a name of 50 would run past the end.
             auto b = bytes;
             b[25] = 50;
             return b;
         }()},
        {"name length of 0",
         [&]
         {
             auto b = bytes;
             // The length counts the zero byte, so even an empty name needs 1.
             b[25] = 0;
             return b;
         }()},
        {"name length without its zero byte",
         [&]
         {
             auto b = bytes;
             // With 4 the last byte counted as name is 'm', not zero.
             b[25] = 4;
             return b;
         }()},
        {"huge name length",
         [&]
         {
             auto b = bytes;
             // Offset 28 is the top byte of the length, which becomes 0x80000005. A signed
             // comparison would take that as negative and let it through.
             b[28] = 0x80;
             return b;
         }()},
        {"network id without its zero byte", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)},
    };
    for (const Case& c : damaged)
    {
        // The last case carries a complete, valid name and fails only at the network ID, so Read
        // may not assign the name before the whole payload has been checked.
        ZemBroadcast target;
        target.sessionName = "untouched";
        EXPECT_FALSE(target.Read(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()))) << c.what;
        EXPECT_EQ(target.GetSessionName(), "untouched") << c.what;
    }
}

TEST(SessionRecords, GroupsKeepOneMemberPerIdInIdOrder)
{
    ZemGroup group("g", nullptr);
    // The IDs go in as 7, 2, 5 to show that the group sorts them. The fourth player shares ID 5
    // with c under another name, which makes it a duplicate.
    Core::Pointer<ZemPlayer> a = Player("a", 7), b = Player("b", 2), c = Player("c", 5),
                             again = Player("x", 5);
    EXPECT_TRUE(group.AddPlayer(a.Get()));
    EXPECT_TRUE(group.AddPlayer(b.Get()));
    EXPECT_TRUE(group.AddPlayer(c.Get()));
    EXPECT_FALSE(group.AddPlayer(again.Get()));
    EXPECT_FALSE(group.AddPlayer(nullptr));
    std::vector<uint32_t> ids;
    for (ZemPlayer* member : group.GetPlayers())
        ids.push_back(member->GetID());
    EXPECT_EQ(ids, (std::vector<uint32_t>{2, 5, 7}));
    EXPECT_EQ(group.GetSize(), 3u);
    // The refused duplicate has not replaced the member that was there first.
    EXPECT_EQ(group.FindPlayerByName("c"), c.Get());
    EXPECT_TRUE(group.Contains(again.Get())) << "membership goes by id";
    // RemovePlayer is overloaded: the explicit String selects removal by name, the u suffix
    // removal by ID. Afterwards only ID 5 is left.
    EXPECT_TRUE(group.RemovePlayer(Core::String("a")));
    EXPECT_TRUE(group.RemovePlayer(2u));
    EXPECT_FALSE(group.RemovePlayer(2u));
    EXPECT_EQ(group.GetSize(), 1u);

    // The counter is shared by all groups and has already moved on, so the new ID is checked
    // relative to it rather than against a fixed number.
    uint32_t before = ZemGroup::nextGroupID;
    ZemGroup next("n", nullptr);
    EXPECT_EQ(next.GetID(), before + 1);
}

TEST(SessionRecords, PlayersUseTheApplicationsDevicesOnlyForTheHostsOwnPlayer)
{
    // The host's own player must return these very objects. A client's own player gets none
    // although it is local, and a remote player has none until SetNetworkDevices gives it separate
    // ones.
    Core::Pointer<Input::Keyboard> keyboard = Input::KeyboardImp::CreateLocalKeyboard();
    Core::Pointer<Input::Mouse> mouse = Input::MouseImp::CreateLocalMouse();
    ZemPlayer hostOwn("h", true, true, NetworkAddress());
    ZemPlayer remote("r", false, false, NetworkAddress());
    ZemPlayer clientOwn("c", true, false, NetworkAddress());
    EXPECT_EQ(hostOwn.GetKeyboard(), keyboard.Get());
    EXPECT_EQ(hostOwn.GetMouse(), mouse.Get());
    EXPECT_EQ(remote.GetKeyboard(), nullptr);
    EXPECT_EQ(clientOwn.GetKeyboard(), nullptr);
    remote.SetNetworkDevices(Input::KeyboardImp::CreateNetworkKeyboard(),
                             Input::MouseImp::CreateNetworkMouse());
    EXPECT_NE(remote.GetKeyboard(), nullptr);
    EXPECT_NE(remote.GetKeyboard(), keyboard.Get());
}

TEST(SessionRecords, DiscoveredSessionsAreReplacedBySenderAndCapped)
{
    ZemNet net;
    ZemBroadcast entry;
    entry.sessionName = "first";
    entry.address = NetworkAddress("10.0.0.1", 5000);
    net.AddDiscoveredSession(entry);
    entry.sessionName = "renamed";
    entry.playerCount = 4;
    // Same address and port as before, so this entry replaces the first one instead of adding a
    // second, and takes over the new name and player count.
    net.AddDiscoveredSession(entry);
    ASSERT_EQ(net.GetDiscoveredSessions().size(), 1u);
    EXPECT_EQ(net.GetDiscoveredSessions()[0].GetSessionName(), "renamed");
    EXPECT_EQ(net.GetDiscoveredSessions()[0].GetPlayerCount(), 4u);
    // These senders differ only in their port, which is enough to make them distinct. With the
    // entry above that is 101 candidates, and the list has to stop at its cap.
    for (int32_t port = 1; port <= 100; ++port)
    {
        entry.address = NetworkAddress("10.0.0.2", port);
        net.AddDiscoveredSession(entry);
    }
    EXPECT_EQ(net.GetDiscoveredSessions().size(), ZemNet::kMaxDiscoveredSessions);

    // Without a session nothing ages and nothing is sent.
    net.Update(5.0f);
    EXPECT_EQ(net.GetDiscoveredSessions().size(), ZemNet::kMaxDiscoveredSessions);
    EXPECT_EQ(net.GetDiscoveredSessions()[0].GetAge(), 0.0f);
    EXPECT_EQ(net.GetSendAccumulator(), 0.0f);
    EXPECT_EQ(net.GetSendTickCount(), 0u);
}

TEST(SessionRecords, SendTicksFollowTheRateAndNeverBurst)
{
    SessionLayerTest::Trio trio;
    // Update only counts ticks while a session is running, so the client is started; it does not
    // need to join anyone.
    ASSERT_TRUE(trio.StartClient(trio.clientA, 1));
    ZemNet& net = trio.clientA;
    // Frames of 0.05 s at 60 sends a second: one tick per frame, never more
    // than one frame carried over.
    for (int frame = 1; frame <= 40; ++frame)
    {
        // At 60 sends a second a 0.05 s frame covers three send intervals (0.05 * 60 = 3), but the
        // two missed ones are dropped instead of being caught up.
        net.Update(0.05f);
        EXPECT_EQ(net.GetSendTickCount(), static_cast<uint32_t>(frame));
        EXPECT_LE(net.GetSendAccumulator(), 0.05f);
    }
    // One tick per 0.05 s frame gives 1 / 0.05 = 20 a second, the rate really reached and not the
    // 60 asked for.
    EXPECT_EQ(net.GetMeasuredSendsPerSecond(), 20u);
    // One slow frame of a whole second is still one tick.
    net.Update(1.0f);
    EXPECT_EQ(net.GetSendTickCount(), 41u);
    EXPECT_LE(net.GetSendAccumulator(), 1.0f);
    // Fast frames: about 60 ticks in a second of 1 ms frames.
    uint32_t before = net.GetSendTickCount();
    for (int frame = 0; frame < 1000; ++frame)
        net.Update(0.001f);
    uint32_t ticks = net.GetSendTickCount() - before;
    // A send interval is about 16.7 ms. If each tick waited for a full 17 frames there would be
    // 1000 / 17, or 58, ticks; the upper bound leaves room for one more than 60, since time may be
    // carried over from the slow frame.
    EXPECT_GE(ticks, 58u);
    EXPECT_LE(ticks, 61u);
}

TEST(SessionRecords, AHostAloneSendsToNobodyAndSucceeds)
{
    SessionLayerTest::Trio trio;
    ASSERT_TRUE(trio.StartHost());
    const uint8_t data[] = {1, 2, 3};
    // Having no recipients counts as success: the host is the only player in its session. The idle
    // peer below never started a session, and there the same calls fail.
    EXPECT_TRUE(trio.host.Send(99, data, 3, nullptr, true));
    EXPECT_TRUE(trio.host.SendTextMessage(true, "anyone?", false));
    EXPECT_EQ(trio.host.GetAllPlayers()->GetSize(), 1u);
    ZemNet idle;
    EXPECT_FALSE(idle.Send(99, data, 3, nullptr, true));
    EXPECT_FALSE(idle.SendTextMessage(true, "x", false));
}
