// Session-layer words: players, groups, announcements heard, and the session
// object alone and hosting on loopback.
#include <gtest/gtest.h>

#include "foundation/core/Core_Time.h"
#include "foundation/pal/PAL_Socket.h"
#include "framework/network/Zemira_NetworkObjects.h"
#include "framework/objects/Zemira_GameObject.h"
#include "network/Zemira_ZemNet.h"
#include "tests/script/ScriptTestSupport.h"
#include "tests/support/PortClash.h"

namespace
{
using namespace Zemira;

// Builds players, groups, an announcement and a session object in C++, hands them to Lua as
// globals and checks what their words return. Players and groups are held by counted pointers and
// looked up by id or name, while an announcement reaches the script as a copy. The session object
// is tried idle, then hosting on loopback, where the socket layer has to be started first and shut
// down last. The last test attaches a keeper of networked objects to a session object and checks
// that prototypes get through only while it exists.
Core::Pointer<ZemPlayer> Player(const char* name, uint32_t id)
{
    // The two flags come back in the first test as IsLocal true and IsHost false.
    Core::Pointer<ZemPlayer> player(new (__FILE__, __LINE__)
                                        ZemPlayer(name, true, false, Network::NetworkAddress()));
    // The id is set by hand, as no session is there to give one; lookups by number depend on it.
    player->SetID(id);
    return player;
}

class NetworkTablesTest : public ScriptTest
{
};

TEST_F(NetworkTablesTest, PlayerAndGroupWords)
{
    // The ids 3 and 1 differ from the order of creation, so a lookup by id cannot pass by matching
    // a position.
    Core::Pointer<ZemPlayer> ann = Player("ann", 3), bob = Player("bob", 1);
    Core::Pointer<ZemGroup> team(new (__FILE__, __LINE__) ZemGroup("team", ann.Get()));
    team->AddPlayer(ann.Get());
    team->PushToLua(state);
    SetGlobalFromTop("team");
    bob->PushToLua(state);
    SetGlobalFromTop("bob");
    // The group's id is not fixed by the test, so its current value is written into the chunk and
    // compared there.
    EXPECT_EQ(Values("return bob:GetName(), bob:GetID(), bob:IsLocal(), bob:IsHost(), bob:GetPingTime(), "
                     "team:GetName(), team:GetID() == " +
                     std::to_string(team->GetID()) +
                     ", team:GetOwner():GetName(), getmetatable(team), getmetatable(bob)"),
              (std::vector<std::string>{"bob", "1", "true", "false", "0", "team", "true", "ann", "ZemGroup",
                                        "ZemPlayer"}));
    // Lua evaluates the calls left to right: the first add succeeds, the repeat gives false, and a
    // missing or wrongly typed argument gives no result at all. The size of 2 is ann and bob.
    EXPECT_EQ(Values("return team:AddPlayer(bob), team:AddPlayer(bob), select('#', team:AddPlayer()), "
                     "select('#', team:AddPlayer(team)), team:GetSize()"),
              (std::vector<std::string>{"true", "false", "0", "0", "2"}));
    // A number is looked up as an id and a string as a name. A fraction is cut off, so 1.9 finds
    // id 1; an unknown id gives nil.
    EXPECT_EQ(
        Values("return team:QueryPlayer(1):GetName(), team:QueryPlayer('ann'):GetID(), team:QueryPlayer(9), "
               "team:QueryPlayer(1.9):GetName(), select('#', team:QueryPlayer())"),
        (std::vector<std::string>{"bob", "3", "nil", "bob", "0"}));
    // Removal takes a name or an id too. Removing id 1 again gives false, and the group ends up
    // empty.
    EXPECT_EQ(
        Values("return team:RemovePlayer('ann'), team:RemovePlayer(1), team:RemovePlayer(1), team:GetSize()"),
        (std::vector<std::string>{"true", "true", "false", "0"}));
    Core::Pointer<ZemGroup> ownerless(new (__FILE__, __LINE__) ZemGroup("none", nullptr));
    ownerless->PushToLua(state);
    SetGlobalFromTop("ownerless");
    EXPECT_EQ(Values("return ownerless:GetOwner()"), (std::vector<std::string>{"nil"}));
}

TEST_F(NetworkTablesTest, AnAnnouncementIsTheScriptsOwnCopy)
{
    ZemBroadcast heard;
    heard.sessionName = "Room";
    heard.networkID = "varnok";
    heard.maxPlayers = 8;
    heard.playerCount = 2;
    // Stored as a number here, but the script reads it as a boolean.
    heard.passwordProtected = 1;
    heard.PushToLua(state);
    SetGlobalFromTop("heard");
    // Changed only after the push: the script must still read "Room", which proves that it holds a
    // copy.
    heard.sessionName = "changed later";
    EXPECT_EQ(Values("return heard:GetHostName(), heard:GetNetworkID(), heard:GetSessionMaxPlayers(), "
                     "heard:GetSessionPlayersNumber(), heard:IsPasswordProtected(), getmetatable(heard)"),
              (std::vector<std::string>{"Room", "varnok", "8", "2", "true", "ZemBroadcast"}));
}

TEST_F(NetworkTablesTest, SessionObjectWords)
{
    // The same record goes to Shutdown at the end, so it has to live outside the inner block.
    Core::StartupRecord startup;
    Core::Startup(startup);
    // Pins the local address to loopback for the hosting part; the null at the end takes the
    // override away again.
    PAL::SetLocalIPv4Override("127.0.0.1");
    {
        // The inner block destroys the session object before the override is lifted and Core is
        // shut down.
        ZemNet net;
        net.PushToLua(state);
        SetGlobalFromTop("net");
        // Without a session.
        EXPECT_EQ(
            Values("return net:GetLocalPlayer(), net:GetSessionPlayers(), net:GetSessionPlayersNumber(), "
                   "net:GetBroadcastTimeOut(), net:QueryGroup(1):GetName(), net:QueryGroup('nope'), "
                   "net:SendTextMessage(true, 'x'), select('#', net:SendDataMessage(1, 2)), "
                   "select('#', net:CreateGroup()), getmetatable(net)"),
            (std::vector<std::string>{"nil", "nil", "0", "0.5", "All_Players", "nil", "false", "0", "0",
                                      "ZemNet"}));

        // Hosting alone on loopback.
        PAL::SocketHandle probe = PAL::CreateSocket(PAL::SocketKind::Datagram);
        PAL::SocketAddress address;
        address.addressNetworkOrder = 0x0100007F;
        PAL::BindSocket(probe, address);
        // Reads back the port the probe was bound to, overwriting the address used for the bind.
        PAL::GetSocketName(probe, address);
        // The probe has to let go of the port before the session can take it.
        PAL::CloseSocket(probe);
        // Swaps the two bytes into host order. Port 8080 is stored as 0x901F; the shifts give 0x90
        // and 0x901F00, and the cast keeps 0x1F90, which is 8080.
        uint16_t port =
            static_cast<uint16_t>((address.portNetworkOrder >> 8) | (address.portNetworkOrder << 8));
        ASSERT_TRUE(net.StartSession(true, nullptr, "room", "", 5, 0, 60, port, 0));
        // The name given here is the one the script finds the local player by.
        ASSERT_TRUE(::Test::StartWhilePortsClash([&] { return net.HostSession("host", 4, 3, 1.0f); }));
        Core::Pointer<ZemGroup> group(new (__FILE__, __LINE__) ZemGroup("mine", nullptr));
        group->PushToLua(state);
        SetGlobalFromTop("group");
        // The order of the calls matters: a message to the group is accepted before CreateGroup,
        // and the group is found by name after CreateGroup but no longer after DestroyGroup.
        EXPECT_EQ(
            Values(
                "local players = net:GetSessionPlayers() "
                "return #players, players[1]:GetName(), net:GetSessionPlayersNumber(), "
                "net:GetLocalPlayer():IsHost(), net:QueryPlayer('host'):GetID() == players[1]:GetID(), "
                "net:QueryPlayer(999), net:SendTextMessage(true, 'hello'), "
                "net:SendTextMessage(false, 'hello', true), net:SendTextMessage(true, 'hi', group, false), "
                // the host has no connection to itself
                "net:SendTextMessageToPlayer(true, 'you', players[1]), "
                "select('#', net:SendTextMessageToPlayer(true, 'nobody')), net:CreateGroup(group), "
                "net:QueryGroup('mine'):GetName(), net:DestroyGroup(group), net:QueryGroup('mine')"),
            (std::vector<std::string>{"1", "host", "1", "true", "true", "nil", "true", "true", "true",
                                      "false", "0", "true", "mine", "true", "nil"}));
        net.EndSession();
    }
    PAL::SetLocalIPv4Override(nullptr);
    Core::Shutdown(startup);
}

// The session object's prototype word reaches the keeper of its networked
// objects: a game object by name, once per name; anything else is refused,
// and without both arguments the word returns nothing.
TEST_F(NetworkTablesTest, PrototypesAreRegisteredThroughTheSessionObject)
{
    ZemNet net;
    net.PushToLua(state);
    SetGlobalFromTop("net");
    Core::Pointer<Zemira::GameObject> ball(new (__FILE__, __LINE__) Zemira::GameObject());
    // The qualified name picks the Core::Object version of the push, even where a derived class
    // has its own.
    ball->Core::Object::PushToLua(state);
    SetGlobalFromTop("ball");
    Core::Pointer<ZemGroup> group(new (__FILE__, __LINE__) ZemGroup("g", nullptr));
    group->PushToLua(state);
    SetGlobalFromTop("group");
    EXPECT_EQ(Values("return net:AddBaseNetObject(ball, 'Ball')"), (std::vector<std::string>{"false"}))
        << "no keeper of networked objects yet";
    {
        // Constructing the keeper with the session object is enough to attach it: the call that
        // gave false above now gives true.
        Zemira::NetworkObjects objects(net, nullptr);
        EXPECT_EQ(Values("return net:AddBaseNetObject(ball, 'Ball'), net:AddBaseNetObject(ball, 'Ball'), "
                         "net:AddBaseNetObject(group, 'Group'), select('#', net:AddBaseNetObject(ball)), "
                         "select('#', net:RemoveNetObjectsControlledBy())"),
                  (std::vector<std::string>{"true", "false", "false", "0", "0"}));
        // One entry after several calls: the repeated name and the group were refused without
        // leaving anything behind.
        ASSERT_EQ(objects.GetBaseNetObjects().size(), 1u);
        // Compares addresses, so the keeper must hold this very object and not a clone.
        EXPECT_EQ(objects.FindBaseNetObject("Ball"), ball.Get());
    }
    // The keeper detaches itself when it is destroyed, so the session object is not left pointing
    // at a dead one.
    EXPECT_EQ(net.GetObjectHandler(), nullptr);
}
} // namespace
