// Networked objects over sessions on loopback, a host and two clients in
// this process, each with its own level (no game): the host makes objects,
// clients copy them from their prototypes, updates and removals follow.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/core/Core_Stopwatch.h"
#include "foundation/pal/PAL_ThreadManager.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/network/Zemira_NetworkObjects.h"
#include "framework/objects/Zemira_GameObject.h"
#include "network/Zemira_NetPacketType.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/network/SessionLayerSupport.h"
#include "tests/support/ByteFixture.h"
#include "tests/support/Patience.h"

namespace
{
using FrameworkTest::NamesFiling;
using Test::ByteFixture;
using Zemira::GameObject;
using Zemira::NetPacketType;

// One peer's level of two layers and its keeper of networked objects.
struct Peer
{
    explicit Peer(Zemira::ZemNet& network) : network(network), level(new (__FILE__, __LINE__) Zemira::Level())
    {
        level->AddLayer(new (__FILE__, __LINE__) Zemira::Layer(0.0f));
        level->AddLayer(new (__FILE__, __LINE__) Zemira::Layer(1.0f));
        Zemira::Level* own = level.Get();
        objects = std::make_unique<Zemira::NetworkObjects>(network, [own] { return own; });
    }
    const std::vector<Core::Pointer<GameObject>>& Copies() const { return objects->GetNetworkObjects(); }
    bool IsReady() const { return network.GetLocalPlayer() && network.GetLocalPlayer()->IsReady(); }
    void RegisterPrototype(const char* name)
    {
        objects->AddBaseNetObject(new (__FILE__, __LINE__) GameObject(), name);
    }

    Zemira::ZemNet& network;
    Core::Pointer<Zemira::Level> level;
    std::unique_ptr<Zemira::NetworkObjects> objects;
};

class ObjectSession
{
public:
    ObjectSession() : host(trio.host), a(trio.clientA), b(trio.clientB) {}

    bool Start(bool withClients = true)
    {
        if (!trio.StartHost())
            return false;
        if (!withClients)
            return true;
        return trio.StartClient(trio.clientA, 1) && trio.StartClient(trio.clientB, 2) &&
               trio.JoinWhenAnswered(trio.clientA, "Anna") && trio.JoinWhenAnswered(trio.clientB, "Bert") &&
               Pump([&] { return Players(host) == 3 && Players(a) == 3 && Players(b) == 3; });
    }
    bool Pump(const std::function<bool()>& predicate) { return trio.PumpUntil(predicate); }
    // Both clients ready, from the host's (empty or not) state.
    bool MakeReady()
    {
        a.objects->RequestHostState();
        b.objects->RequestHostState();
        return Pump([&] { return a.IsReady() && b.IsReady(); });
    }

    static size_t Players(const Peer& peer) { return peer.network.GetAllPlayers()->GetSize(); }

    // A host object of that type name in the layer, made networked there.
    GameObject* Make(const char* type, uint32_t layerIndex, Zemira::ZemPlayer* owner = nullptr,
                     float x = 0.0f)
    {
        Core::Pointer<GameObject> object = new (__FILE__, __LINE__) GameObject();
        object->SetNetworkTypeName(type);
        object->SetName(type);
        object->SetPosition(x, 0.0f);
        if (!host.objects->CreateNetworkObject(object.Get(), layerIndex, owner))
            return nullptr;
        host.level->GetLayer(layerIndex)->InsertGameObject(object.Get());
        return object.Get();
    }
    // The host's record of a client's player.
    Zemira::ZemPlayer* OnHost(const Peer& client) const
    {
        return host.network.FindPlayerByID(client.network.GetLocalPlayer()->GetID());
    }

    SessionLayerTest::Trio trio;
    Peer host;
    Peer a;
    Peer b;
};

bool SameIdentity(const GameObject& one, const GameObject& other)
{
    return one.GetNetworkId() && other.GetNetworkId() && *one.GetNetworkId() == *other.GetNetworkId();
}

// A full record of an object with the given name, x and identity.
ByteFixture FullRecord(const char* name, float x, uint32_t owner, uint32_t objectId)
{
    return ByteFixture()
        .Str(name)
        .Floats({x, 0, 0, 0, 0, 1, 1})
        .U8(1)
        .Floats({0, 0, 0, 1, 1, 1, 1})
        .U32(0)
        .U32(0)
        .U8(1)
        .U32(owner)
        .U32(objectId)
        .U8(0)
        .Str("")
        .U8(0)
        .U8(0);
}

ByteFixture UpdateRecord(const char* name, float x, float y)
{
    return ByteFixture().Str(name).Floats({x, y, 0, 0, 0, 1, 1}).U8(1).Floats({1, 1, 1, 1}).U8(0).U8(0);
}

void Feed(Peer& client, NetPacketType type, const ByteFixture& payload)
{
    client.objects->OnHostObjectMessage(type, payload.data.data(),
                                        static_cast<uint32_t>(payload.data.size()));
}

// The host hands out object ids 1, 2, 3 ... in the order it makes objects,
// whoever owns them. A client takes no single object before its first full
// state; that state brings every object in its layer; from then on new
// objects come one by one. A client that never asked stays without copies.
TEST(NetworkObjectsTest, ClientsCopyTheHostsObjectsFromTheirFirstState)
{
    ObjectSession session;
    ASSERT_TRUE(session.Start());
    session.a.RegisterPrototype("Ball");
    session.b.RegisterPrototype("Ball");
    const uint32_t first = Zemira::NetworkObjects::nextObjectID + 1;
    Zemira::ZemPlayer* anna = session.OnHost(session.a);
    std::vector<GameObject*> made = {session.Make("Ball", 1, nullptr, 1.0f),
                                     session.Make("Ball", 0, anna, 2.0f),
                                     session.Make("Ball", 1, nullptr, 3.0f)};
    for (size_t i = 0; i < made.size(); ++i)
    {
        ASSERT_NE(made[i], nullptr);
        EXPECT_EQ(made[i]->GetNetworkId()->GetObjectID(), first + i);
    }
    const uint32_t hostId = session.host.network.GetLocalPlayer()->GetID();
    EXPECT_EQ(made[0]->GetNetworkId()->GetOwnerID(), hostId);
    EXPECT_EQ(made[1]->GetNetworkId()->GetOwnerID(), anna->GetID());

    session.trio.Pump(100);
    EXPECT_TRUE(session.a.Copies().empty()) << "messages before the first state are not taken";

    session.a.objects->RequestHostState();
    ASSERT_TRUE(session.Pump([&] { return session.a.IsReady(); }));
    ASSERT_EQ(session.a.Copies().size(), 3u);
    for (size_t i = 0; i < made.size(); ++i)
    {
        const GameObject& copy = *session.a.Copies()[i];
        EXPECT_TRUE(SameIdentity(copy, *made[i]));
        EXPECT_EQ(copy.GetPosition(), made[i]->GetPosition());
        EXPECT_EQ(copy.GetNetworkTypeName(), "Ball");
        ASSERT_NE(copy.GetLayer(), nullptr);
        EXPECT_EQ(copy.GetLayer()->GetIndex(), made[i]->GetLayer()->GetIndex());
    }

    GameObject* fourth = session.Make("Ball", 0, nullptr, 4.0f);
    ASSERT_TRUE(session.Pump([&] { return session.a.Copies().size() == 4; }));
    EXPECT_TRUE(SameIdentity(*session.a.Copies()[3], *fourth));
    EXPECT_TRUE(session.b.Copies().empty());
    EXPECT_FALSE(session.b.IsReady());
}

// A client that joins while already on the host's level has no switch to
// ask after: it asks for the host's state by itself, once. One that has to
// follow the host asks after its switch, and not a second time when it is
// there before the answer.
TEST(NetworkObjectsTest, AClientAlreadyOnTheHostsLevelAsksForTheStateOnce)
{
    SessionLayerTest::FakeGame hostGame, annGame, bertGame;
    bertGame.level = "Menu";
    ObjectSession session;
    ASSERT_TRUE(session.Start());
    session.host.network.SetGameLink(&hostGame);
    session.a.network.SetGameLink(&annGame);
    session.b.network.SetGameLink(&bertGame);
    session.a.RegisterPrototype("Ball");
    session.b.RegisterPrototype("Ball");
    GameObject* ball = session.Make("Ball", 1, nullptr, 1.0f);
    ASSERT_NE(ball, nullptr);

    ASSERT_TRUE(session.Pump([&] { return session.a.IsReady(); }));
    ASSERT_EQ(session.a.Copies().size(), 1u);
    EXPECT_TRUE(SameIdentity(*session.a.Copies()[0], *ball));
    EXPECT_TRUE(annGame.requested.empty()) << "no switch to the level it is on";

    ASSERT_TRUE(session.Pump([&] { return !bertGame.requested.empty(); }));
    EXPECT_FALSE(session.b.IsReady()) << "nothing is asked before the switch";
    EXPECT_TRUE(session.b.Copies().empty());
    // The switch is done; the game asks after it. The level's name coming
    // again before the answer asks nothing more.
    bertGame.level = "Level1";
    session.b.objects->RequestHostState();
    session.b.objects->OnHostLevelIsCurrent();
    ASSERT_TRUE(session.Pump([&] { return session.b.IsReady(); }));

    session.trio.Pump(200);
    for (Peer* client : {&session.a, &session.b})
    {
        EXPECT_EQ(client->Copies().size(), 1u);
        EXPECT_EQ(client->level->GetLayer(1)->GetPendingAddCount(), 1u)
            << "one state answered, one copy made";
    }
}

// Updates move the copies (the first at once); a removal by the host takes
// the copies out of every client's layer.
TEST(NetworkObjectsTest, UpdatesAndRemovalsReachEveryCopy)
{
    ObjectSession session;
    ASSERT_TRUE(session.Start());
    session.a.RegisterPrototype("Ball");
    session.b.RegisterPrototype("Ball");
    ASSERT_TRUE(session.MakeReady()) << "the host answers a state request even with nothing to send";
    // Moved before the host sends anything after the creation, so every
    // update carries the new place, however many send ticks pass before the
    // copies are made.
    GameObject* ball = session.Make("Ball", 1, nullptr, 1.0f);
    ASSERT_NE(ball, nullptr);
    ball->SetPosition(50.0f, 60.0f);
    ball->SetRotationAngle(30.0f);
    ASSERT_TRUE(
        session.Pump([&] { return session.a.Copies().size() == 1 && session.b.Copies().size() == 1; }));

    for (Peer* client : {&session.a, &session.b})
    {
        Core::Pointer<GameObject> copy = client->Copies()[0];
        ASSERT_TRUE(session.Pump([&] { return copy->GetLastReceivedPosition() == Math::Point2D(50, 60); }));
        EXPECT_EQ(copy->GetPosition(), Math::Point2D(50, 60)) << "the first update puts the copy there";
        EXPECT_EQ(copy->GetRotationAngle(), 30.0f);
    }

    std::vector<Core::Pointer<GameObject>> copies = {session.a.Copies()[0], session.b.Copies()[0]};
    EXPECT_TRUE(session.host.objects->DestroyNetworkObject(ball));
    EXPECT_TRUE(session.host.objects->GetNetworkObjects().empty());
    ASSERT_TRUE(session.Pump([&] { return session.a.Copies().empty() && session.b.Copies().empty(); }));
    for (const auto& copy : copies)
    {
        copy->GetLayer()->Update(0.0f);
        EXPECT_TRUE(copy->IsDestroyed());
    }
}

// A host renames its object in an update: the client's layer files the copy
// under the new name. When the host then destroys it, the copy leaves the
// client's layer and nothing there holds it any more.
TEST(NetworkObjectsTest, ACopyRenamedByItsHostIsLetGoWhenTheHostDestroysIt)
{
    ObjectSession session;
    ASSERT_TRUE(session.Start());
    session.a.RegisterPrototype("Ball");
    ASSERT_TRUE(session.MakeReady());
    GameObject* ball = session.Make("Ball", 1);
    ASSERT_NE(ball, nullptr);
    ASSERT_TRUE(session.Pump([&] { return session.a.Copies().size() == 1; }));
    Core::Pointer<GameObject> copy = session.a.Copies()[0];
    const Zemira::Layer& layer = *session.a.level->GetLayer(1);
    EXPECT_EQ(NamesFiling(layer, copy.Get()), std::vector<std::string>{"Ball"});

    ball->SetName("Renamed");
    ASSERT_TRUE(session.Pump([&] { return copy->GetName() == "Renamed"; }));
    EXPECT_EQ(NamesFiling(layer, copy.Get()), std::vector<std::string>{"Renamed"});

    EXPECT_TRUE(session.host.objects->DestroyNetworkObject(ball));
    ASSERT_TRUE(session.Pump([&] { return session.a.Copies().empty(); }));
    session.a.level->GetLayer(1)->Update(0.0f);
    EXPECT_TRUE(copy->IsDestroyed());
    EXPECT_TRUE(NamesFiling(layer, copy.Get()).empty());
    EXPECT_EQ(copy->GetReferenceCount(), 1) << "held by this test alone";
}

// Only the host makes networked objects, once each, and only in a session.
TEST(NetworkObjectsTest, OnlyARunningHostMakesAnObjectAndOnlyOnce)
{
    {
        Zemira::ZemNet alone;
        Peer peer(alone);
        GameObject object;
        EXPECT_FALSE(peer.objects->CreateNetworkObject(&object, 0));
        EXPECT_FALSE(object.IsNetworkObject());
    }
    ObjectSession session;
    ASSERT_TRUE(session.Start());
    GameObject onClient;
    EXPECT_FALSE(session.a.objects->CreateNetworkObject(&onClient, 0));
    EXPECT_FALSE(onClient.IsNetworkObject());

    GameObject* object = session.Make("Ball", 0);
    ASSERT_NE(object, nullptr);
    const uint32_t id = object->GetNetworkId()->GetObjectID();
    EXPECT_FALSE(session.host.objects->CreateNetworkObject(object, 0));
    EXPECT_EQ(object->GetNetworkId()->GetObjectID(), id);
    EXPECT_EQ(Zemira::NetworkObjects::nextObjectID, id);
    EXPECT_EQ(session.host.objects->GetNetworkObjects().size(), 1u);

    GameObject* first = new (__FILE__, __LINE__) GameObject();
    session.host.objects->AddBaseNetObject(first, "Ball");
    Core::Pointer<GameObject> second = new (__FILE__, __LINE__) GameObject();
    EXPECT_FALSE(session.host.objects->AddBaseNetObject(second.Get(), "Ball"));
    EXPECT_EQ(session.host.objects->FindBaseNetObject("Ball"), first);
    EXPECT_EQ(session.host.objects->GetBaseNetObjects().size(), 1u);
}

// What a client does with each object message, fed the host's payloads as
// the protocol lays them out: before its first state it takes no create or
// update, but a state and a removal it takes.
TEST(NetworkObjectsTest, AClientTakesTheHostsPayloads)
{
    ObjectSession session;
    ASSERT_TRUE(session.Start());
    Peer& b = session.b;
    b.RegisterPrototype("Ball");

    // Create: layer index, type name, full record.
    const ByteFixture create = ByteFixture().U32(1).Str("Ball").Then(FullRecord("Early", 5, 1, 77));
    Feed(b, NetPacketType::CreateObject, create);
    EXPECT_TRUE(b.Copies().empty());

    // State: count, then per object layer index, type name, full record.
    Feed(b, NetPacketType::PlayerState,
         ByteFixture().U32(1).U32(0).Str("Ball").Then(FullRecord("Kept", 7, 1, 78)));
    ASSERT_TRUE(b.IsReady());
    ASSERT_EQ(b.Copies().size(), 1u);
    Core::Pointer<GameObject> kept = b.Copies()[0];
    EXPECT_EQ(kept->GetName(), "Kept");
    EXPECT_EQ(kept->GetPosition(), Math::Point2D(7, 0));
    EXPECT_EQ(kept->GetLayer(), b.level->GetLayer(0));

    Feed(b, NetPacketType::CreateObject, create);
    ASSERT_EQ(b.Copies().size(), 2u);
    EXPECT_EQ(b.Copies()[1]->GetLayer(), b.level->GetLayer(1));
    EXPECT_EQ(b.Copies()[1]->GetNetworkId()->GetObjectID(), 77u);

    // Update: the host's object count, owner, object id, update record.
    Feed(b, NetPacketType::ObjectUpdate,
         ByteFixture().U32(2).U32(1).U32(78).Then(UpdateRecord("Kept", 9, 3)));
    EXPECT_EQ(kept->GetPosition(), Math::Point2D(9, 3));

    // Removal: owner, object id.
    Feed(b, NetPacketType::DestroyObject, ByteFixture().U32(1).U32(78));
    ASSERT_EQ(b.Copies().size(), 1u);
    EXPECT_EQ(b.Copies()[0]->GetNetworkId()->GetObjectID(), 77u);
    EXPECT_EQ(b.level->GetLayer(0)->GetPendingRemovalCount(), 1u);
}

// A state entry whose prototype is missing, or which is cut short, ends the
// state: what came before it stays, and the client is ready all the same.
// An entry for a layer the level does not have is read past and dropped.
TEST(NetworkObjectsTest, AStateStopsAtAnEntryItCannotRead)
{
    struct Case
    {
        const char* name;
        ByteFixture state;
        std::vector<uint32_t> made;
    };
    const ByteFixture ball1 = ByteFixture().U32(0).Str("Ball").Then(FullRecord("B", 1, 1, 1));
    const ByteFixture ball3 = ByteFixture().U32(0).Str("Ball").Then(FullRecord("B", 3, 1, 3));
    ByteFixture cut = ByteFixture().U32(1).Str("Ball").Then(FullRecord("C", 2, 1, 2));
    cut.data.resize(cut.data.size() - 2);
    const std::vector<Case> cases = {
        {"missing prototype",
         ByteFixture().U32(3).Then(ball1).U32(0).Str("Crate").Then(FullRecord("C", 2, 1, 2)).Then(ball3),
         {1}},
        {"cut short", ByteFixture().U32(3).Then(ball1).Then(cut), {1}},
        {"no such layer",
         ByteFixture().U32(3).Then(ball1).U32(7).Str("Ball").Then(FullRecord("L", 2, 1, 2)).Then(ball3),
         {1, 3}},
        {"count beyond the entries", ByteFixture().U32(1000).Then(ball1), {1}},
    };
    for (const Case& c : cases)
    {
        ObjectSession session;
        ASSERT_TRUE(session.Start());
        session.b.RegisterPrototype("Ball");
        Feed(session.b, NetPacketType::PlayerState, c.state);
        EXPECT_TRUE(session.b.IsReady()) << c.name;
        std::vector<uint32_t> made;
        for (const auto& copy : session.b.Copies())
            made.push_back(copy->GetNetworkId()->GetObjectID());
        EXPECT_EQ(made, c.made) << c.name;
    }
}

// A client may have its own objects removed, and the host passes the removal
// on to everyone; another's object it cannot remove.
TEST(NetworkObjectsTest, AClientRemovesOnlyItsOwnObjects)
{
    ObjectSession session;
    ASSERT_TRUE(session.Start());
    session.a.RegisterPrototype("Ball");
    session.b.RegisterPrototype("Ball");
    ASSERT_TRUE(session.MakeReady());
    GameObject* annas = session.Make("Ball", 0, session.OnHost(session.a));
    GameObject* berts = session.Make("Ball", 0, session.OnHost(session.b));
    ASSERT_TRUE(
        session.Pump([&] { return session.a.Copies().size() == 2 && session.b.Copies().size() == 2; }));

    Core::Pointer<GameObject> annasCopy = session.a.Copies()[0];
    Core::Pointer<GameObject> bertsCopy = session.a.Copies()[1];
    ASSERT_TRUE(SameIdentity(*annasCopy, *annas));
    EXPECT_FALSE(session.a.objects->DestroyNetworkObject(bertsCopy.Get())) << "a client only asks";
    EXPECT_FALSE(session.a.objects->DestroyNetworkObject(annasCopy.Get()));
    ASSERT_TRUE(
        session.Pump([&] { return session.b.Copies().size() == 1 && session.a.Copies().size() == 1; }));
    session.trio.Pump(100);
    ASSERT_EQ(session.host.objects->GetNetworkObjects().size(), 1u);
    EXPECT_EQ(session.host.objects->GetNetworkObjects()[0].Get(), berts);
    EXPECT_EQ(session.host.level->GetLayer(0)->GetPendingRemovalCount(), 1u);
    EXPECT_TRUE(SameIdentity(*session.a.Copies()[0], *berts));
    EXPECT_TRUE(SameIdentity(*session.b.Copies()[0], *berts));
}

// Records what the host's session hands to the keeper of objects.
struct RecordingHandler : Zemira::NetworkObjectHandler
{
    struct Seen
    {
        NetPacketType type;
        uint32_t sender;
        std::vector<uint8_t> payload;
    };
    void OnHostObjectMessage(NetPacketType, const uint8_t*, uint32_t) override {}
    void OnClientObjectMessage(NetPacketType type, Zemira::ZemPlayer* sender, const uint8_t* payload,
                               uint32_t size) override
    {
        seen.push_back({type, sender ? sender->GetID() : 0, std::vector<uint8_t>(payload, payload + size)});
    }
    void OnHostLevelIsCurrent() override {}
    void OnSendTick() override {}
    void OnSessionEnd() override {}
    bool AddPrototype(Core::Object*, const Core::String&) override { return false; }
    void RemoveObjectsOf(Zemira::ZemPlayer*) override {}
    std::vector<Seen> seen;
};

// A client's state request carries its id, its removal the object's
// identity; the host's session passes each on with the player it came from.
TEST(NetworkObjectsTest, AClientsRequestsReachTheHostWithTheirSender)
{
    ObjectSession session;
    ASSERT_TRUE(session.Start());
    RecordingHandler recorder;
    session.host.network.SetObjectHandler(&recorder);
    GameObject copy;
    copy.SetNetworkId(new (__FILE__, __LINE__) Zemira::NetObjectID(5, 6));
    session.a.objects->RequestHostState();
    session.a.objects->DestroyNetworkObject(&copy);
    ASSERT_TRUE(session.Pump([&] { return recorder.seen.size() == 2; }));
    session.host.network.SetObjectHandler(session.host.objects.get());
    const uint32_t anna = session.a.network.GetLocalPlayer()->GetID();
    EXPECT_EQ(recorder.seen[0].type, NetPacketType::StateRequest);
    EXPECT_EQ(recorder.seen[0].sender, anna);
    EXPECT_EQ(recorder.seen[0].payload, ByteFixture().U32(anna).data);
    EXPECT_EQ(recorder.seen[1].type, NetPacketType::DestroyObject);
    EXPECT_EQ(recorder.seen[1].sender, anna);
    EXPECT_EQ(recorder.seen[1].payload, ByteFixture().U32(5).U32(6).data);
}

// A peer on loopback that speaks the protocol by hand: it joins over TCP and
// reads the host's frames as they come, and the host's datagrams on a UDP
// socket bound to the same address.
class RawPeer
{
public:
    RawPeer(ObjectSession& session, uint16_t port) : session(session), tcp(port)
    {
        udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(tcp.GetLocalPort());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(udp, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ~RawPeer() { ::close(udp); }

    bool Send(NetPacketType type, const std::vector<uint8_t>& payload)
    {
        return tcp.Write(NetworkTest::Frame(static_cast<int32_t>(type), payload));
    }
    // Joins with no password; the id the host gave, or 0.
    uint32_t Join()
    {
        Zemira::ZemPlayer me("Raw", false, false, Network::NetworkAddress("127.0.0.1", tcp.GetLocalPort()));
        std::vector<uint8_t> request{0};
        me.WriteInfo(request);
        std::vector<uint8_t> reply;
        if (!Send(NetPacketType::JoinRequest, request) || !Next(NetPacketType::JoinReply, reply, false))
            return 0;
        return ByteFixtureValue(reply);
    }
    // The payload of the next frame of that id (others are passed over),
    // from the stream or, for `datagram`, from the UDP socket.
    bool Next(NetPacketType type, std::vector<uint8_t>& payload, bool datagram)
    {
        Core::Stopwatch clock;
        clock.Start();
        while (clock.GetElapsed() < ::Test::kPatienceMs)
        {
            uint8_t piece[65536];
            const ssize_t got = ::recv(datagram ? udp : tcp.GetHandle(), piece, sizeof piece, MSG_DONTWAIT);
            if (got > 0)
            {
                std::vector<uint8_t>& buffer = datagram ? datagrams : stream;
                buffer.insert(buffer.end(), piece, piece + got);
            }
            if (TakeFrame(datagram ? datagrams : stream, type, payload))
                return true;
            session.host.network.Update(0.002f);
            PAL::SleepThread(1, nullptr);
        }
        return false;
    }

private:
    static uint32_t ByteFixtureValue(const std::vector<uint8_t>& bytes)
    {
        return bytes.size() < 4 ? 0 : bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24;
    }
    static bool TakeFrame(std::vector<uint8_t>& buffer, NetPacketType type, std::vector<uint8_t>& payload)
    {
        while (buffer.size() >= 8)
        {
            const uint32_t id = ByteFixtureValue(buffer);
            const uint32_t total =
                ByteFixtureValue(std::vector<uint8_t>(buffer.begin() + 4, buffer.begin() + 8));
            if (total < 8 || buffer.size() < total)
                return false;
            std::vector<uint8_t> body(buffer.begin() + 8, buffer.begin() + total);
            buffer.erase(buffer.begin(), buffer.begin() + total);
            if (id == static_cast<uint32_t>(type))
            {
                payload = body;
                return true;
            }
        }
        return false;
    }

    ObjectSession& session;
    NetworkTest::RawClient tcp;
    int udp = -1;
    std::vector<uint8_t> stream;
    std::vector<uint8_t> datagrams;
};

// The host's object messages on the wire, each against its field list: a
// full state, a new object, an update and a removal.
TEST(NetworkObjectsTest, TheHostsObjectMessagesOnTheWire)
{
    ObjectSession session;
    ASSERT_TRUE(session.Start(false));
    const uint16_t port = session.host.network.GetHostAddress().GetPort();
    RawPeer raw(session, port);
    const uint32_t me = raw.Join();
    ASSERT_NE(me, 0u);
    ASSERT_TRUE(session.Pump([&] { return ObjectSession::Players(session.host) == 2; }));
    const uint32_t hostId = session.host.network.GetLocalPlayer()->GetID();

    GameObject* ball = session.Make("Ball", 1, nullptr, 4.0f);
    const uint32_t ballId = ball->GetNetworkId()->GetObjectID();
    std::vector<uint8_t> payload;
    ASSERT_TRUE(raw.Next(NetPacketType::CreateObject, payload, false))
        << "sent to every player, ready or not";
    EXPECT_EQ(payload, ByteFixture().U32(1).Str("Ball").Then(FullRecord("Ball", 4, hostId, ballId)).data);

    ASSERT_TRUE(raw.Send(NetPacketType::StateRequest, ByteFixture().U32(me).data));
    ASSERT_TRUE(raw.Next(NetPacketType::PlayerState, payload, false));
    EXPECT_EQ(payload,
              ByteFixture().U32(1).U32(1).Str("Ball").Then(FullRecord("Ball", 4, hostId, ballId)).data);

    ASSERT_TRUE(raw.Next(NetPacketType::ObjectUpdate, payload, true));
    EXPECT_EQ(payload, ByteFixture().U32(1).U32(hostId).U32(ballId).Then(UpdateRecord("Ball", 4, 0)).data);

    ASSERT_TRUE(session.host.objects->DestroyNetworkObject(ball));
    ASSERT_TRUE(raw.Next(NetPacketType::DestroyObject, payload, false));
    EXPECT_EQ(payload, ByteFixture().U32(hostId).U32(ballId).data);
}

// A removal is taken only from a joined player's own connection, and only
// for that player's objects: a connection that never joined, or a player
// naming the host's object, changes nothing.
TEST(NetworkObjectsTest, RemovalsFromStrangersAndForOthersObjectsAreRefused)
{
    ObjectSession session;
    ASSERT_TRUE(session.Start(false));
    const uint16_t port = session.host.network.GetHostAddress().GetPort();
    GameObject* ball = session.Make("Ball", 0);
    const std::vector<uint8_t> removal =
        ByteFixture().U32(ball->GetNetworkId()->GetOwnerID()).U32(ball->GetNetworkId()->GetObjectID()).data;

    NetworkTest::RawClient stranger(port);
    ASSERT_TRUE(
        stranger.Write(NetworkTest::Frame(static_cast<int32_t>(NetPacketType::DestroyObject), removal)));
    RawPeer joined(session, port);
    const uint32_t me = joined.Join();
    ASSERT_NE(me, 0u);
    ASSERT_TRUE(joined.Send(NetPacketType::DestroyObject, removal));
    session.trio.Pump(300);
    EXPECT_EQ(session.host.objects->GetNetworkObjects().size(), 1u);
    EXPECT_EQ(session.host.level->GetLayer(0)->GetPendingRemovalCount(), 0u);

    // The same player asking for its own object is heard.
    GameObject* own = session.Make("Ball", 0, session.host.network.FindPlayerByID(me));
    ASSERT_TRUE(joined.Send(NetPacketType::DestroyObject,
                            ByteFixture().U32(me).U32(own->GetNetworkId()->GetObjectID()).data));
    ASSERT_TRUE(session.Pump([&] { return session.host.objects->GetNetworkObjects().size() == 1; }));
    EXPECT_EQ(session.host.objects->GetNetworkObjects()[0].Get(), ball);
}

// Objects whose level ended on the host without a removal (they are
// destroyed) are neither sent in a state nor updated any more.
TEST(NetworkObjectsTest, ObjectsGoneWithTheirLevelAreNotSent)
{
    ObjectSession session;
    ASSERT_TRUE(session.Start());
    session.a.RegisterPrototype("Ball");
    GameObject* gone = session.Make("Ball", 0, nullptr, 1.0f);
    GameObject* stays = session.Make("Ball", 1, nullptr, 2.0f);
    gone->Detach();
    session.a.objects->RequestHostState();
    ASSERT_TRUE(session.Pump([&] { return session.a.IsReady(); }));
    ASSERT_EQ(session.a.Copies().size(), 1u);
    EXPECT_TRUE(SameIdentity(*session.a.Copies()[0], *stays));
    EXPECT_EQ(session.host.objects->GetNetworkObjects().size(), 1u);
}
} // namespace
