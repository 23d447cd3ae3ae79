// Session messages between a host and two clients on loopback: text, input
// forwarding, pings, the level name, groups, and what the checks on senders
// and payloads keep out.
#include <arpa/inet.h>
#include <climits>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "foundation/input/Internal_Mouse.h"
#include "foundation/pal/PAL_FakeBackend.h"
#include "foundation/pal/PAL_Window.h"
#include "network/Network_Frame.h"
#include "network/Network_Session.h"
#include "network/Zemira_NetPacketType.h"
#include "network/Zemira_NetPayload.h"
#include "tests/network/SessionLayerSupport.h"

using namespace Zemira;
using SessionLayerTest::LogOf;
using SessionLayerTest::Trio;

namespace
{
class Joined : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(trio.StartHost());
        ASSERT_TRUE(trio.StartClient(trio.clientA, 1));
        ASSERT_TRUE(trio.StartClient(trio.clientB, 2));
        ASSERT_TRUE(trio.JoinWhenAnswered(trio.clientA, "Ann"));
        ASSERT_TRUE(trio.JoinWhenAnswered(trio.clientB, "Bob"));
        ASSERT_TRUE(trio.PumpUntil(
            [&] {
                return trio.clientA.GetAllPlayers()->GetSize() == 3 &&
                       trio.clientB.GetAllPlayers()->GetSize() == 3;
            }));
        ann = trio.host.FindPlayerByName("Ann");
        bob = trio.host.FindPlayerByName("Bob");
        ASSERT_NE(ann, nullptr);
        ASSERT_NE(bob, nullptr);
    }

    std::vector<uint8_t> Payload(uint32_t sender, std::initializer_list<uint32_t> numbers,
                                 const char* text = nullptr)
    {
        std::vector<uint8_t> bytes;
        PayloadWriter writer(bytes);
        writer.U32(sender);
        for (uint32_t number : numbers)
            writer.U32(number);
        if (text)
            writer.Text(text);
        return bytes;
    }

    // Sends a frame from a socket of nobody in the session.
    void SendFromStranger(uint16_t port, int32_t messageId, const std::vector<uint8_t>& payload)
    {
        int handle = ::socket(AF_INET, SOCK_DGRAM, 0);
        std::vector<uint8_t> frame(payload.size() + 8);
        Network::WriteFrameHeader(frame.data(), messageId, static_cast<uint32_t>(frame.size()));
        std::copy(payload.begin(), payload.end(), frame.begin() + 8);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::sendto(handle, frame.data(), frame.size(), 0, reinterpret_cast<sockaddr*>(&address),
                 sizeof(address));
        ::close(handle);
    }

    // Ann texts everyone and the host and Bob are pumped until both have it:
    // over Ann's connection it comes after everything she sent before.
    bool HostAndBobHaveTheLastWordOfAnn()
    {
        if (!trio.clientA.SendTextMessage(true, "last word", false))
            return false;
        auto has = [](int peer)
        {
            for (const auto& text : LogOf(peer).Of(NetMessageKind::TextReceived))
                if (text.text == "last word")
                    return true;
            return false;
        };
        return trio.PumpUntil([&] { return has(0) && has(2); });
    }

    // A group the host's application makes: it has no owner.
    Core::Pointer<ZemGroup> HostGroupWithBob()
    {
        Core::Pointer<ZemGroup> group(new (__FILE__, __LINE__) ZemGroup("host and bob", nullptr));
        group->AddPlayer(trio.host.GetLocalPlayer());
        group->AddPlayer(bob);
        return group;
    }

    Trio trio;
    ZemPlayer* ann = nullptr;
    ZemPlayer* bob = nullptr;
};

// As in a process's first session: the host's own player has id 1, which is
// also the id of everyone.
class JoinedFirst : public Joined
{
protected:
    void SetUp() override
    {
        ZemNet::nextPlayerID = 0;
        Joined::SetUp();
    }
};
} // namespace

TEST_F(Joined, TextToEveryoneReachesEveryPeerButComesBackToNoSender)
{
    ASSERT_TRUE(trio.clientA.SendTextMessage(true, "hello all", false));
    ASSERT_TRUE(trio.PumpUntil(
        [&]
        {
            return LogOf(0).Count(NetMessageKind::TextReceived) == 1 &&
                   LogOf(2).Count(NetMessageKind::TextReceived) == 1;
        }));
    trio.Pump(50);
    for (int peer : {0, 2})
    {
        auto text = LogOf(peer).Of(NetMessageKind::TextReceived)[0];
        EXPECT_EQ(text.text, "hello all");
        EXPECT_EQ(text.player, "Ann");
    }
    EXPECT_EQ(LogOf(1).Count(NetMessageKind::TextReceived), 0u)
        << "the relayed copy is ignored by its sender";

    // With echo, the sender hears itself at once; so does the host's own text.
    ASSERT_TRUE(trio.clientA.SendTextMessage(false, "echoed", true));
    EXPECT_EQ(LogOf(1).Of(NetMessageKind::TextReceived).back().player, "Ann");
    ASSERT_TRUE(trio.host.SendTextMessage(true, "from the host", false));
    auto fromHost = [&](int peer)
    {
        for (const auto& text : LogOf(peer).Of(NetMessageKind::TextReceived))
            if (text.text == "from the host" && text.player == "Hoster")
                return true;
        return false;
    };
    ASSERT_TRUE(trio.PumpUntil([&] { return fromHost(1) && fromHost(2); }));
}

TEST_F(Joined, TextToOnePlayer)
{
    // From the host straight to Bob.
    ASSERT_TRUE(trio.host.SendTextMessageToPlayer(true, "just you", bob, false));
    ASSERT_TRUE(trio.PumpUntil([&] { return LogOf(2).Count(NetMessageKind::TextReceived) == 1; }));
    EXPECT_EQ(LogOf(1).Count(NetMessageKind::TextReceived), 0u);

    // From a client, the player's id travels as a group id: the host relays it
    // only to a group of that id the sender owns.
    ZemPlayer* bobOnAnn = trio.clientA.FindPlayerByName("Bob");
    ASSERT_TRUE(trio.clientA.SendTextMessageToPlayer(true, "no such group", bobOnAnn, false));
    trio.Pump(100);
    EXPECT_EQ(LogOf(2).Count(NetMessageKind::TextReceived), 1u);
}

// A client's text to one player carries the player's id where a group id
// goes, and the host reads it as one. For the host's player (id 1, everyone)
// or a player whose id is also one of the client's groups, the text would
// reach that whole group, so it is not sent at all.
TEST_F(JoinedFirst, AClientsTextForOnePlayerReachesNoGroup)
{
    ZemPlayer* hostOnAnn = trio.clientA.FindPlayerByName("Hoster");
    ZemPlayer* bobOnAnn = trio.clientA.FindPlayerByName("Bob");
    ASSERT_EQ(hostOnAnn->GetID(), trio.clientA.GetAllPlayers()->GetID());
    Core::Pointer<ZemGroup> withHost(new (__FILE__, __LINE__) ZemGroup("ann and the host", nullptr));
    withHost->SetID(bobOnAnn->GetID());
    withHost->AddPlayer(trio.clientA.GetLocalPlayer());
    withHost->AddPlayer(hostOnAnn);
    ASSERT_TRUE(trio.clientA.CreateGroup(withHost.Get()));
    ASSERT_TRUE(trio.PumpUntil([&] { return trio.host.GetGroups().size() == 2; }));

    for (bool reliable : {true, false})
    {
        EXPECT_FALSE(trio.clientA.SendTextMessageToPlayer(reliable, "for the host alone", hostOnAnn, true));
        EXPECT_FALSE(trio.clientA.SendTextMessageToPlayer(reliable, "for bob alone", bobOnAnn, true));
    }
    EXPECT_EQ(LogOf(1).Count(NetMessageKind::TextReceived), 0u) << "nothing sent, nothing echoed";
    ASSERT_TRUE(HostAndBobHaveTheLastWordOfAnn());
    for (int peer : {0, 2})
        EXPECT_EQ(LogOf(peer).Count(NetMessageKind::TextReceived), 1u) << "only the last word";
}

// The host sends a text for one player straight to him: group and player ids
// come from separate counters, so a group of the host's may well have the
// player's id, and that group has nothing to do with the text.
TEST_F(Joined, TheHostsTextForAPlayerWhoseIdIsAGroupOfItsReachesHimAlone)
{
    Core::Pointer<ZemGroup> withAnn(new (__FILE__, __LINE__) ZemGroup("host and ann", nullptr));
    withAnn->SetID(bob->GetID());
    withAnn->AddPlayer(trio.host.GetLocalPlayer());
    withAnn->AddPlayer(ann);
    ASSERT_TRUE(trio.host.CreateGroup(withAnn.Get()));
    ASSERT_EQ(trio.host.FindGroupByID(bob->GetID()), withAnn.Get());

    ASSERT_TRUE(trio.host.SendTextMessageToPlayer(true, "bob alone", bob, false));
    ASSERT_TRUE(trio.PumpUntil([&] { return LogOf(2).Count(NetMessageKind::TextReceived) == 1; }));
    // Over Ann's connection a text the host sends her later comes after
    // anything it sent her before.
    ASSERT_TRUE(trio.host.SendTextMessageToPlayer(true, "ann alone", ann, false));
    ASSERT_TRUE(trio.PumpUntil([&] { return LogOf(1).Count(NetMessageKind::TextReceived) == 1; }));
    trio.Pump(50);
    EXPECT_EQ(LogOf(2).Count(NetMessageKind::TextReceived), 1u) << "once";
    EXPECT_EQ(LogOf(2).Of(NetMessageKind::TextReceived)[0].text, "bob alone");
    EXPECT_EQ(LogOf(2).Of(NetMessageKind::TextReceived)[0].player, "Hoster");
    EXPECT_EQ(LogOf(1).Of(NetMessageKind::TextReceived)[0].text, "ann alone") << "only her own";
    EXPECT_EQ(LogOf(0).Count(NetMessageKind::TextReceived), 0u) << "nothing comes back to the host";
}

TEST_F(Joined, GroupsAddressTheirMembersOnly)
{
    Core::Pointer<ZemGroup> pair(new (__FILE__, __LINE__) ZemGroup("pair", nullptr));
    pair->AddPlayer(trio.clientA.FindPlayerByName("Bob"));
    pair->AddPlayer(trio.clientA.GetLocalPlayer());
    Core::Pointer<ZemGroup> empty(new (__FILE__, __LINE__) ZemGroup("nobody", nullptr));
    EXPECT_FALSE(trio.clientA.CreateGroup(empty.Get())) << "a group without members is not sent";
    ASSERT_TRUE(trio.clientA.CreateGroup(pair.Get()));
    ASSERT_TRUE(trio.PumpUntil([&] { return trio.host.GetGroups().size() == 2; }));
    ZemGroup* onHost = trio.host.GetGroups()[1].Get();
    EXPECT_EQ(onHost->GetID(), pair->GetID());
    EXPECT_EQ(onHost->GetOwner(), ann);
    EXPECT_EQ(onHost->GetSize(), 2u);

    ASSERT_TRUE(trio.clientA.SendTextMessageToGroup(true, "pair only", pair.Get(), false));
    ASSERT_TRUE(trio.PumpUntil([&] { return LogOf(2).Count(NetMessageKind::TextReceived) == 1; }));
    trio.Pump(50);
    EXPECT_EQ(LogOf(0).Count(NetMessageKind::TextReceived), 0u) << "the host is not a member";

    ASSERT_TRUE(trio.clientA.DestroyGroup(pair.Get()));
    ASSERT_TRUE(trio.PumpUntil([&] { return trio.host.GetGroups().size() == 1; }));
}

// Group ids are counted by each process, so two clients' groups can carry
// the same id: the host tells them apart by their owners.
TEST_F(Joined, GroupsOfSeveralClientsWithOneIdEachReachTheirOwnMembers)
{
    ZemPlayer* hostOnBob = trio.clientB.FindPlayerByName("Hoster");
    ZemPlayer* annOnBob = trio.clientB.FindPlayerByName("Ann");
    ASSERT_NE(hostOnBob, nullptr);
    ASSERT_NE(annOnBob, nullptr);
    Core::Pointer<ZemGroup> annsGroup(new (__FILE__, __LINE__) ZemGroup("ann and bob", nullptr));
    annsGroup->SetID(2);
    annsGroup->AddPlayer(trio.clientA.GetLocalPlayer());
    annsGroup->AddPlayer(trio.clientA.FindPlayerByName("Bob"));
    Core::Pointer<ZemGroup> bobsGroup(new (__FILE__, __LINE__) ZemGroup("bob and the host", nullptr));
    bobsGroup->SetID(2);
    bobsGroup->AddPlayer(trio.clientB.GetLocalPlayer());
    bobsGroup->AddPlayer(hostOnBob);
    ASSERT_TRUE(trio.clientA.CreateGroup(annsGroup.Get()));
    ASSERT_TRUE(trio.clientB.CreateGroup(bobsGroup.Get()));
    ASSERT_TRUE(trio.PumpUntil([&] { return trio.host.GetGroups().size() == 3; }));
    EXPECT_EQ(trio.host.FindGroupByID(2, ann)->GetName(), "ann and bob");
    EXPECT_EQ(trio.host.FindGroupByID(2, bob)->GetName(), "bob and the host");

    ASSERT_TRUE(trio.clientA.SendTextMessageToGroup(true, "from ann", annsGroup.Get(), false));
    ASSERT_TRUE(trio.clientB.SendTextMessageToGroup(true, "from bob", bobsGroup.Get(), false));
    ASSERT_TRUE(trio.PumpUntil(
        [&]
        {
            return LogOf(2).Count(NetMessageKind::TextReceived) == 1 &&
                   LogOf(0).Count(NetMessageKind::TextReceived) == 1;
        }));
    trio.Pump(50);
    EXPECT_EQ(LogOf(2).Of(NetMessageKind::TextReceived)[0].text, "from ann");
    EXPECT_EQ(LogOf(0).Of(NetMessageKind::TextReceived)[0].text, "from bob");
    EXPECT_EQ(LogOf(2).Count(NetMessageKind::TextReceived), 1u);
    EXPECT_EQ(LogOf(1).Count(NetMessageKind::TextReceived), 0u) << "Ann is not in Bob's group";

    // Each removes only its own group.
    ASSERT_TRUE(trio.clientB.DestroyGroup(bobsGroup.Get()));
    ASSERT_TRUE(trio.PumpUntil([&] { return trio.host.GetGroups().size() == 2; }));
    EXPECT_EQ(trio.host.FindGroupByID(2, ann)->GetName(), "ann and bob");
}

// What the host keeps for its players' groups is bounded by count and name
// length, and goes with the player: joining and leaving again and again
// leaves nothing behind.
TEST_F(Joined, GroupsOfAPlayerWhoLeftAreNotKept)
{
    uint32_t annId = trio.clientA.GetLocalPlayer()->GetID();
    auto create = [&](uint32_t groupId, const std::string& name)
    {
        std::vector<uint8_t> payload = Payload(annId, {groupId}, name.c_str());
        PayloadWriter(payload).U32(annId);
        return trio.clientA.Send(static_cast<uint32_t>(NetPacketType::CreateGroup), payload.data(),
                                 static_cast<uint32_t>(payload.size()), nullptr, true);
    };
    // A name longer than the host keeps is refused; the longest it keeps is taken.
    ASSERT_TRUE(create(10, std::string(ZemNet::kMaxGroupNameLength + 1, 'n')));
    ASSERT_TRUE(create(11, std::string(ZemNet::kMaxGroupNameLength, 'n')));
    ASSERT_TRUE(trio.PumpUntil([&] { return trio.host.GetGroups().size() == 2; }));
    trio.Pump(50);
    EXPECT_EQ(trio.host.GetGroups().size(), 2u);
    EXPECT_EQ(trio.host.GetGroups()[1]->GetID(), 11u);

    // Bob is a member of a group of Ann's; when Bob leaves he is no member of
    // anything, and when Ann leaves her groups go.
    std::vector<uint8_t> withBob = Payload(annId, {12}, "with bob");
    PayloadWriter(withBob).U32(bob->GetID());
    ASSERT_TRUE(trio.clientA.Send(static_cast<uint32_t>(NetPacketType::CreateGroup), withBob.data(),
                                  static_cast<uint32_t>(withBob.size()), nullptr, true));
    ASSERT_TRUE(trio.PumpUntil([&] { return trio.host.GetGroups().size() == 3; }));
    ZemGroup* annsWithBob = trio.host.GetGroups()[2].Get();
    ASSERT_EQ(annsWithBob->GetSize(), 1u);
    ASSERT_TRUE(trio.clientB.EndSession());
    ASSERT_TRUE(trio.PumpUntil([&] { return trio.host.GetAllPlayers()->GetSize() == 2; }));
    EXPECT_EQ(annsWithBob->GetSize(), 0u);
    ASSERT_TRUE(trio.clientA.EndSession());
    ASSERT_TRUE(trio.PumpUntil([&] { return trio.host.GetAllPlayers()->GetSize() == 1; }));
    EXPECT_EQ(trio.host.GetGroups().size(), 1u) << "only everyone is left";

    // A peer that joins, fills its groups and leaves, over and over, leaves
    // the host holding no more than its live players' groups.
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_TRUE(trio.StartClient(trio.clientA, 1));
        ASSERT_TRUE(trio.JoinWhenAnswered(trio.clientA, "Ann"));
        annId = trio.clientA.GetLocalPlayer()->GetID();
        for (uint32_t id = 100; id < 100 + ZemNet::kMaxGroupsPerPlayer; ++id)
            ASSERT_TRUE(create(id, "again"));
        ASSERT_TRUE(
            trio.PumpUntil([&] { return trio.host.GetGroups().size() == 1 + ZemNet::kMaxGroupsPerPlayer; }));
        ASSERT_TRUE(trio.clientA.EndSession());
        ASSERT_TRUE(trio.PumpUntil([&] { return trio.host.GetGroups().size() == 1; }));
    }
}

TEST_F(Joined, GroupRequestsThatWouldHarmOthersAreRefused)
{
    uint32_t annId = trio.clientA.GetLocalPlayer()->GetID();
    uint32_t bobId = trio.clientB.GetLocalPlayer()->GetID();
    auto create = [&](uint32_t groupId)
    {
        std::vector<uint8_t> payload = Payload(annId, {groupId}, "mine");
        PayloadWriter(payload).U32(bobId);
        return trio.clientA.Send(static_cast<uint32_t>(NetPacketType::CreateGroup), payload.data(),
                                 static_cast<uint32_t>(payload.size()), nullptr, true);
    };
    // Group 1 is everyone, and its id is taken.
    ASSERT_TRUE(create(1));
    // One player may have only so many groups.
    for (uint32_t id = 1000; id < 1000 + ZemNet::kMaxGroupsPerPlayer + 4; ++id)
        ASSERT_TRUE(create(id));
    // An id another group has is refused too.
    ASSERT_TRUE(create(1000));
    trio.Pump(200);
    const auto& groups = trio.host.GetGroups();
    ASSERT_EQ(groups.size(), 1 + ZemNet::kMaxGroupsPerPlayer);
    EXPECT_EQ(groups[0].Get(), trio.host.GetAllPlayers());
    EXPECT_EQ(groups[1]->GetID(), 1000u);

    // Nobody removes everyone.
    std::vector<uint8_t> removeAll = Payload(annId, {1});
    ASSERT_TRUE(trio.clientA.Send(static_cast<uint32_t>(NetPacketType::RemoveGroup), removeAll.data(), 8,
                                  nullptr, true));
    // Nor a group of someone else.
    std::vector<uint8_t> removeOthers = Payload(bobId, {1000});
    ASSERT_TRUE(trio.clientB.Send(static_cast<uint32_t>(NetPacketType::RemoveGroup), removeOthers.data(), 8,
                                  nullptr, true));
    trio.Pump(150);
    EXPECT_EQ(trio.host.GetGroups().size(), 1 + ZemNet::kMaxGroupsPerPlayer);
    EXPECT_EQ(trio.host.FindGroupByID(1), trio.host.GetAllPlayers());
}

// The host's groups are the host's: a client that names one by its id
// removes nothing, sends nobody anything and joins nothing.
TEST_F(Joined, AClientCannotTouchAGroupOfTheHosts)
{
    Core::Pointer<ZemGroup> team = HostGroupWithBob();
    ASSERT_TRUE(trio.host.CreateGroup(team.Get()));
    const uint32_t teamId = team->GetID();
    const uint32_t annId = trio.clientA.GetLocalPlayer()->GetID();
    auto send = [&](NetPacketType type, const std::vector<uint8_t>& payload)
    {
        return trio.clientA.Send(static_cast<uint32_t>(type), payload.data(),
                                 static_cast<uint32_t>(payload.size()), nullptr, true);
    };
    ASSERT_TRUE(send(NetPacketType::GroupText, Payload(annId, {teamId}, "into the host's group")));
    ASSERT_TRUE(send(NetPacketType::GroupData, Payload(annId, {teamId, 7, 0})));
    ASSERT_TRUE(send(NetPacketType::RemoveGroup, Payload(annId, {teamId})));
    // A group of Ann's own with that id is hers alone; the host's stays as it was.
    std::vector<uint8_t> join = Payload(annId, {teamId}, "ann joins");
    PayloadWriter(join).U32(annId);
    ASSERT_TRUE(send(NetPacketType::CreateGroup, join));
    ASSERT_TRUE(send(NetPacketType::GroupText, Payload(annId, {teamId}, "to ann's own group")));
    ASSERT_TRUE(HostAndBobHaveTheLastWordOfAnn());
    for (int peer : {0, 2})
    {
        EXPECT_EQ(LogOf(peer).Count(NetMessageKind::TextReceived), 1u) << "only the last word";
        EXPECT_EQ(LogOf(peer).Count(NetMessageKind::DataReceived), 0u);
    }
    EXPECT_EQ(trio.host.FindGroupByID(teamId), team.Get());
    EXPECT_EQ(team->GetOwner(), nullptr);
    ASSERT_EQ(team->GetSize(), 2u);
    EXPECT_FALSE(team->Contains(ann));
    ASSERT_EQ(trio.host.GetGroups().size(), 3u);
    EXPECT_EQ(trio.host.GetGroups()[2]->GetOwner(), ann);
}

// A client keeps a group whose making the host refused; its id reaches no
// group of the host's that happens to have it.
TEST_F(Joined, AGroupTheHostRefusedReachesNoGroupOfTheHosts)
{
    Core::Pointer<ZemGroup> team = HostGroupWithBob();
    ASSERT_TRUE(trio.host.CreateGroup(team.Get()));
    // Refused by the host for its name, kept by Ann.
    Core::Pointer<ZemGroup> refused(new (__FILE__, __LINE__) ZemGroup(
        std::string(ZemNet::kMaxGroupNameLength + 1, 'n').c_str(), nullptr));
    refused->SetID(team->GetID());
    refused->AddPlayer(trio.clientA.GetLocalPlayer());
    refused->AddPlayer(trio.clientA.FindPlayerByName("Bob"));
    ASSERT_TRUE(trio.clientA.CreateGroup(refused.Get()));
    ASSERT_TRUE(trio.clientA.SendTextMessageToGroup(true, "through a refused group", refused.Get(), false));
    ASSERT_TRUE(HostAndBobHaveTheLastWordOfAnn());
    EXPECT_EQ(LogOf(0).Count(NetMessageKind::TextReceived), 1u) << "only the last word";
    EXPECT_EQ(LogOf(2).Count(NetMessageKind::TextReceived), 1u) << "only the last word";
    EXPECT_EQ(trio.host.GetGroups().size(), 2u) << "everyone and the host's group";
}

TEST_F(Joined, InputReachesTheSendersNetworkDevicesOnlyFromItsOwnAddress)
{
    uint32_t annId = trio.clientA.GetLocalPlayer()->GetID();
    Input::InputRecord down;
    down.down = 1;
    uint8_t entry[Input::kKeyboardEntrySize];
    Input::EncodeKeyboardEntry(down, static_cast<uint32_t>(Input::VirtualKeyOf(Input::kKeyA)), entry);
    std::vector<uint8_t> keyboard = Payload(annId, {});
    keyboard.insert(keyboard.end(), entry, entry + sizeof(entry));
    Input::MouseState state;
    state.x = 321;
    state.y = 123;
    uint8_t record[Input::kMouseStateSize];
    Input::EncodeMouseState(state, record);
    std::vector<uint8_t> mouse = Payload(annId, {});
    mouse.insert(mouse.end(), record, record + sizeof(record));

    // A stranger names Ann as the sender: nothing changes.
    uint16_t hostPort = trio.host.GetHostAddress().GetPort();
    SendFromStranger(hostPort, static_cast<int32_t>(NetPacketType::KeyboardState), keyboard);
    SendFromStranger(hostPort, static_cast<int32_t>(NetPacketType::MouseState), mouse);
    trio.Pump(100);
    EXPECT_FALSE(ann->GetKeyboard()->AnyKey());
    EXPECT_EQ(ann->GetMouse()->GetPositionX(), 0);

    // Bob names Ann: refused as well.
    ASSERT_TRUE(trio.clientB.Send(static_cast<uint32_t>(NetPacketType::MouseState), mouse.data(),
                                  static_cast<uint32_t>(mouse.size()), nullptr, false));
    trio.Pump(100);
    EXPECT_EQ(ann->GetMouse()->GetPositionX(), 0);

    // From Ann's own sockets they arrive.
    ASSERT_TRUE(trio.clientA.Send(static_cast<uint32_t>(NetPacketType::MouseState), mouse.data(),
                                  static_cast<uint32_t>(mouse.size()), nullptr, false));
    ASSERT_TRUE(trio.PumpUntil([&] { return ann->GetMouse()->GetPositionX() == 321; }));
    EXPECT_EQ(ann->GetMouse()->GetPositionY(), 123);
    EXPECT_EQ(bob->GetMouse()->GetPositionX(), 0);

    // A key state lives for the frame after its message: the next
    // UpdatePlayerKeyboards clears it when no new message came.
    ASSERT_TRUE(trio.clientA.Send(static_cast<uint32_t>(NetPacketType::KeyboardState), keyboard.data(),
                                  static_cast<uint32_t>(keyboard.size()), nullptr, false));
    bool seen = false;
    for (int frame = 0; frame < 500 && !seen; ++frame)
    {
        trio.host.Update(0.001f);
        seen = ann->GetKeyboard()->IsPressed(Input::kKeyA);
        PAL::SleepThread(1, nullptr);
    }
    ASSERT_TRUE(seen);
    trio.host.UpdatePlayerKeyboards(0.001f);
    EXPECT_FALSE(ann->GetKeyboard()->AnyKey());
    // On a client, players have no network devices.
    EXPECT_EQ(trio.clientA.GetLocalPlayer()->GetKeyboard(), nullptr);
}

// The host's window bounds where a remote player's mouse can be.
TEST_F(Joined, RemoteMousePositionsAreClampedToTheHostsWindow)
{
    PAL::FakeBackendScope fake;
    PAL::Window window{200, 100};
    Core::Pointer<Input::Mouse> hostMouse = Input::MouseImp::CreateLocalMouse();
    hostMouse->SetWindow(window.GetHandle());
    uint32_t annId = trio.clientA.GetLocalPlayer()->GetID();
    struct Case
    {
        int32_t x, y, clampedX, clampedY;
    };
    const Case cases[] = {
        {5000, 7000, 199, 99}, {-3, -40000, 0, 0}, {INT32_MIN, INT32_MAX, 0, 99},
        {150, 20, 150, 20},    {0, 99, 0, 99},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        Input::MouseState state;
        state.x = c.x;
        state.y = c.y;
        state.inWindow = true;
        uint8_t record[Input::kMouseStateSize];
        Input::EncodeMouseState(state, record);
        std::vector<uint8_t> mouse = Payload(annId, {});
        mouse.insert(mouse.end(), record, record + sizeof(record));
        // Sent until it arrives (datagrams), with only the host running: the
        // clients would send the local mouse of this process.
        ASSERT_TRUE(NetworkTest::RepeatUntil(
            [&]
            {
                int32_t x = 0, y = 0;
                ann->GetMouse()->GetPosition(x, y);
                return x == c.clampedX && y == c.clampedY;
            },
            [&]
            {
                trio.clientA.Send(static_cast<uint32_t>(NetPacketType::MouseState), mouse.data(),
                                  static_cast<uint32_t>(mouse.size()), nullptr, false);
                trio.host.Update(0.001f);
            },
            3000));
        // The rest of the record is taken as it came.
        EXPECT_TRUE(ann->GetMouse()->IsInWindow());
    }
}

// Small messages leave at once: both ends of a player's connection send
// without waiting to gather more.
TEST_F(Joined, SessionStreamsSendWithoutDelay)
{
    Network::NetworkAddress annAddress = ann->GetAddress();
    Network::NetworkAddress hostAddress = trio.host.GetHostAddress();
    PAL::SocketHandle annEnd = NetworkTest::FindStreamSocket(annAddress, hostAddress);
    PAL::SocketHandle hostEnd = NetworkTest::FindStreamSocket(hostAddress, annAddress);
    ASSERT_NE(annEnd, PAL::kNoSocket);
    ASSERT_NE(hostEnd, PAL::kNoSocket);
    EXPECT_TRUE(NetworkTest::SendsWithoutDelay(annEnd));
    EXPECT_TRUE(NetworkTest::SendsWithoutDelay(hostEnd));
}

TEST_F(Joined, ClientsHeedOnlyTheHost)
{
    // A stranger's ping and text to Ann's UDP socket change nothing.
    uint32_t hostId = trio.host.GetLocalPlayer()->GetID();
    Network::NetworkAddress annLocal = trio.clientA.GetLocalPlayer()->GetAddress();
    SendFromStranger(annLocal.GetPort(), static_cast<int32_t>(NetPacketType::GroupText),
                     Payload(hostId, {1}, "spoofed"));
    SendFromStranger(annLocal.GetPort(), static_cast<int32_t>(NetPacketType::LevelName), {'X', 0});
    trio.Pump(100);
    EXPECT_EQ(LogOf(1).Count(NetMessageKind::TextReceived), 0u);
}

TEST_F(Joined, PingsMeasureEachRemotePlayer)
{
    ASSERT_TRUE(trio.PumpUntil([&] { return ann->GetPingTime() > 0.0 && bob->GetPingTime() > 0.0; }));
    EXPECT_EQ(trio.host.GetLocalPlayer()->GetPingTime(), 0.0);
    EXPECT_EQ(trio.clientA.GetLocalPlayer()->GetPingTime(), 0.0) << "clients measure nothing";
}

TEST_F(Joined, ClientsFollowTheHostsLevel)
{
    SessionLayerTest::FakeGame hostGame, annGame;
    hostGame.level = "Level1";
    annGame.level = "Menu";
    trio.host.SetGameLink(&hostGame);
    trio.clientA.SetGameLink(&annGame);
    ASSERT_TRUE(trio.PumpUntil([&] { return !annGame.requested.empty(); }));
    EXPECT_EQ(annGame.requested[0], "Level1");
    // Once there, the same name asks for nothing.
    annGame.level = "Level1";
    annGame.requested.clear();
    trio.Pump(100);
    EXPECT_TRUE(annGame.requested.empty());
}

TEST_F(Joined, AJoinRequestWithoutAPasswordTerminatorIsDropped)
{
    NetworkTest::RawClient stranger(trio.host.GetHostAddress().GetPort());
    ASSERT_TRUE(stranger.IsConnected());
    uint32_t idBefore = ZemNet::nextPlayerID;
    std::vector<uint8_t> payload = {'s', 'e', 'c', 'r', 'e', 't'};
    ASSERT_TRUE(
        stranger.Write(NetworkTest::Frame(static_cast<int32_t>(NetPacketType::JoinRequest), payload)));
    trio.Pump(150);
    std::vector<uint8_t> reply;
    EXPECT_FALSE(stranger.Read(reply, 1, 100)) << "no answer";
    EXPECT_EQ(ZemNet::nextPlayerID, idBefore);
    EXPECT_EQ(trio.host.GetAllPlayers()->GetSize(), 3u);
}

TEST_F(Joined, AJoinRecordMustNameItsOwnConnection)
{
    NetworkTest::RawClient stranger(trio.host.GetHostAddress().GetPort());
    ASSERT_TRUE(stranger.IsConnected());
    // A record claiming Ann's address, sent from another connection.
    Core::Pointer<ZemPlayer> impostor(new (__FILE__, __LINE__)
                                          ZemPlayer("Eve", false, false, ann->GetAddress()));
    std::vector<uint8_t> payload = {0};
    impostor->WriteInfo(payload);
    uint32_t idBefore = ZemNet::nextPlayerID;
    ASSERT_TRUE(
        stranger.Write(NetworkTest::Frame(static_cast<int32_t>(NetPacketType::JoinRequest), payload)));
    std::vector<uint8_t> reply;
    ASSERT_TRUE(trio.PumpUntil([&] { return stranger.Read(reply, 12, 1); }));
    EXPECT_EQ(reply,
              NetworkTest::Frame(static_cast<int32_t>(NetPacketType::JoinReply), {0xFC, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(ZemNet::nextPlayerID, idBefore + 1) << "the id is spent";
}
