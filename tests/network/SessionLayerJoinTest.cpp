// The session layer end to end: a host and two clients in one process on
// loopback, announcing, discovering, joining and leaving.
#include <gtest/gtest.h>

#include "network/Network_Session.h"
#include "network/Zemira_NetPacketType.h"
#include "tests/network/SessionLayerSupport.h"

using namespace Zemira;
using SessionLayerTest::LogOf;
using SessionLayerTest::Trio;

namespace
{
// Matches by session name alone, which is enough while a Trio has a single host. An empty list
// gives false, so this can serve as a wait condition before the first announcement has arrived.
bool Lists(const ZemNet& client, const char* sessionName)
{
    for (const ZemBroadcast& entry : client.GetDiscoveredSessions())
        if (entry.GetSessionName() == sessionName)
            return true;
    return false;
}
} // namespace

// The ageing is checked with hand-fed time steps instead of the clock, so the half second doesn't
// depend on how fast the machine runs the test.
TEST(SessionLayer, ClientsDiscoverTheHostAndForgetItHalfASecondAfterItStops)
{
    Trio trio("secret", 6);
    ASSERT_TRUE(trio.StartHost());
    ASSERT_TRUE(trio.StartClient(trio.clientA, 1));
    ASSERT_TRUE(trio.StartClient(trio.clientB, 2));
    ASSERT_TRUE(trio.PumpUntil(
        [&] { return Lists(trio.clientA, "Game Room") && Lists(trio.clientB, "Game Room"); }, 3000, 0.0f));
    // Index 0 exists because the wait above ended only once the list held an entry. The reference
    // is read before the next pump or Update, either of which may change the list.
    const ZemBroadcast& entry = trio.clientA.GetDiscoveredSessions()[0];
    EXPECT_EQ(entry.GetNetworkID(), "the-varnok");
    EXPECT_EQ(entry.GetMaxPlayers(), 6u);
    // The host's own player counts: nobody has joined yet and the count is already 1.
    EXPECT_EQ(entry.GetPlayerCount(), 1u);
    EXPECT_TRUE(entry.IsPasswordProtected());
    EXPECT_TRUE(entry.GetAddress().SameEndpoint(trio.host.GetHostAddress()));
    EXPECT_EQ(trio.clientA.GetBroadcastTimeOut(), 0.5f);

    // No more announcements: the entry ages out at 0.5 s, not before.
    ASSERT_TRUE(trio.host.EndSession());
    // Gives announcements that were sent before the host stopped time to arrive, so that none
    // turns up between the timed steps below.
    trio.Pump(60);
    trio.clientA.Update(0.0f);
    ASSERT_TRUE(Lists(trio.clientA, "Game Room"));
    // Half of the time-out: 0.25 of 0.5 s, so the entry must survive.
    trio.clientA.Update(0.25f);
    EXPECT_TRUE(Lists(trio.clientA, "Game Room"));
    // 0.25 + 0.25 reaches the time-out without passing it. Both values are exact in binary
    // floating point, so this pins the limit itself: an entry goes at 0.5 s, not at the first step
    // beyond it.
    trio.clientA.Update(0.25f);
    EXPECT_FALSE(Lists(trio.clientA, "Game Room"));
}

// The attempts run in table order against one host and build on each other. With room for two, the
// host and Ann fill the session, so Bob's attempt has to come last to be answered with Full.
TEST(SessionLayer, JoinRepliesAndTheIdsTheyConsume)
{
    Trio trio("secret", 2);
    ASSERT_TRUE(trio.StartHost());
    ASSERT_TRUE(trio.StartClient(trio.clientA, 1));
    ASSERT_TRUE(trio.StartClient(trio.clientB, 2));
    // The counter holds the last id handed out, not the next free one; the checks below rely on
    // that.
    ASSERT_EQ(trio.host.GetLocalPlayer()->GetID(), ZemNet::nextPlayerID);

    // One row of the table. An accepted join is marked with 0 because its reply carries the new
    // player's id, known only when the row runs. A wrong password or a full session costs no id,
    // while a refusal by the application does, so an id is already spent when that refusal is
    // answered.
    struct Attempt
    {
        const char* what;
        ZemNet* client;
        int peer;
        const char* name;
        const char* password;
        bool hostAccepts;
        int32_t expected; // 0: accepted with the next id
        uint32_t idsConsumed;
    } attempts[] = {
        {"wrong password", &trio.clientA, 1, "Ann", "Secret", true, JoinReplyCode::WrongPassword, 0},
        {"a prefix of the password", &trio.clientA, 1, "Ann", "secre", true, JoinReplyCode::WrongPassword, 0},
        {"refused by the application", &trio.clientA, 1, "Ann", "secret", false, JoinReplyCode::Refused, 1},
        {"accepted", &trio.clientA, 1, "Ann", "secret", true, 0, 1},
        {"full, even with a wrong password", &trio.clientB, 2, "Bob", "nope", true, JoinReplyCode::Full, 0},
    };
    for (const Attempt& attempt : attempts)
    {
        LogOf(0).acceptJoins = attempt.hostAccepts;
        // Taken before the attempt because the host's log also holds the joins of earlier rows;
        // the checks compare against this count.
        size_t joinedOnHost = LogOf(0).Count(NetMessageKind::PlayerJoined);
        uint32_t idBefore = ZemNet::nextPlayerID;
        bool joined = trio.Join(*attempt.client, attempt.name, attempt.password);
        EXPECT_EQ(joined, attempt.expected == 0) << attempt.what;
        EXPECT_EQ(ZemNet::nextPlayerID - idBefore, attempt.idsConsumed) << attempt.what;
        // The last result belongs to this attempt, whatever earlier ones by the same client left
        // in the log. The emptiness check must stop the test, since back() needs an element.
        auto results = LogOf(attempt.peer).Of(NetMessageKind::JoinResult);
        ASSERT_FALSE(results.empty()) << attempt.what;
        int32_t expected =
            attempt.expected == 0 ? static_cast<int32_t>(ZemNet::nextPlayerID) : attempt.expected;
        // If the host has id n, the two wrong passwords leave the counter at n, the refusal spends
        // n + 1, and Ann is accepted with n + 2 as her reply code.
        EXPECT_EQ(results.back().code, expected) << attempt.what;
        if (joined)
        {
            EXPECT_EQ(attempt.client->GetLocalPlayer()->GetID(), ZemNet::nextPlayerID);
            EXPECT_EQ(LogOf(attempt.peer).Count(NetMessageKind::SessionJoined), 1u);
            EXPECT_EQ(LogOf(0).Count(NetMessageKind::PlayerJoined), joinedOnHost + 1) << attempt.what;
        }
        else
        {
            // Nothing of the attempt is left on either side.
            EXPECT_EQ(attempt.client->GetLocalPlayer(), nullptr) << attempt.what;
            EXPECT_EQ(attempt.client->GetAllPlayers()->GetSize(), 0u) << attempt.what;
            EXPECT_EQ(LogOf(0).Count(NetMessageKind::PlayerJoined), joinedOnHost) << attempt.what;
            // Waits instead of checking at once, because the failed attempt's connection need not
            // be gone when Join returns.
            ASSERT_TRUE(trio.PumpUntil([&] { return attempt.client->GetSession()->CountRecords() == 1; }))
                << attempt.what << ": only the discovery socket stays";
        }
    }
    // The player list reaches the new client: the host and itself, in id order.
    ASSERT_TRUE(trio.PumpUntil([&] { return trio.clientA.GetAllPlayers()->GetSize() == 2; }));
    // The wait for two players makes both indices valid. The host drew its id before Ann did, so
    // it comes first.
    auto players = trio.clientA.GetAllPlayers()->GetPlayers();
    EXPECT_EQ(players[0]->GetName(), "Hoster");
    EXPECT_TRUE(players[0]->IsHost());
    EXPECT_TRUE(players[0]->GetAddress().SameEndpoint(trio.host.GetHostAddress()));
    EXPECT_EQ(players[1], trio.clientA.GetLocalPlayer());
    EXPECT_TRUE(trio.host.IsConnected());
    EXPECT_TRUE(trio.clientA.IsConnected());
    EXPECT_FALSE(trio.clientB.IsConnected());
}

// Four places for at most three players, so no refusal here can come from a full session.
TEST(SessionLayer, ANameAlreadyPresentIsADuplicate)
{
    Trio trio("", 4);
    ASSERT_TRUE(trio.StartHost());
    ASSERT_TRUE(trio.StartClient(trio.clientA, 1));
    ASSERT_TRUE(trio.StartClient(trio.clientB, 2));
    ASSERT_TRUE(trio.JoinWhenAnswered(trio.clientA, "Ann"));
    EXPECT_FALSE(trio.Join(trio.clientB, "Ann"));
    EXPECT_EQ(LogOf(2).Of(NetMessageKind::JoinResult).back().code, JoinReplyCode::Duplicate);
    // The host's own player holds its name too, although it never joined over a connection.
    EXPECT_FALSE(trio.Join(trio.clientB, "Hoster"));
    // The same client gets in after two refusals, so a duplicate name costs it nothing but the
    // attempt.
    EXPECT_TRUE(trio.Join(trio.clientB, "Bob"));
}

TEST(SessionLayer, EveryMemberLearnsWhoJoinsAndWhoLeaves)
{
    Trio trio;
    ASSERT_TRUE(trio.StartHost());
    ASSERT_TRUE(trio.StartClient(trio.clientA, 1));
    ASSERT_TRUE(trio.StartClient(trio.clientB, 2));
    ASSERT_TRUE(trio.JoinWhenAnswered(trio.clientA, "Ann"));
    ASSERT_TRUE(trio.JoinWhenAnswered(trio.clientB, "Bob"));
    // Everyone must know all three players before Bob leaves. Otherwise Ann's list could still be
    // at two because she had not heard of him yet, and the wait for two below would pass too
    // early.
    ASSERT_TRUE(trio.PumpUntil(
        [&]
        {
            return trio.host.GetAllPlayers()->GetSize() == 3 &&
                   trio.clientA.GetAllPlayers()->GetSize() == 3 &&
                   trio.clientB.GetAllPlayers()->GetSize() == 3;
        }));
    // Bob leaves: his connection closes, the host and Ann drop him.
    ASSERT_TRUE(trio.clientB.EndSession());
    ASSERT_TRUE(trio.PumpUntil([&] { return trio.clientA.GetAllPlayers()->GetSize() == 2; }));
    // Needs no wait of its own: Ann learns of the departure from the host, which has dropped Bob
    // by then.
    EXPECT_EQ(trio.host.GetAllPlayers()->GetSize(), 2u);
    EXPECT_EQ(LogOf(1).Of(NetMessageKind::PlayerLeft).back().player, "Bob");
    EXPECT_EQ(LogOf(0).Of(NetMessageKind::PlayerLeft).back().player, "Bob");
    EXPECT_TRUE(trio.clientA.IsConnected());
}

TEST(SessionLayer, AHostThatLeavesEndsItsClients)
{
    Trio trio;
    ASSERT_TRUE(trio.StartHost());
    ASSERT_TRUE(trio.StartClient(trio.clientA, 1));
    ASSERT_TRUE(trio.JoinWhenAnswered(trio.clientA, "Ann"));
    ASSERT_TRUE(trio.PumpUntil([&] { return trio.clientA.GetAllPlayers()->GetSize() == 2; }));

    // The host's own player leaves: message 4 with the host flag goes out.
    ASSERT_TRUE(trio.host.RemoveSessionPlayer(trio.host.GetLocalPlayer()));
    // Nothing is pumped between the removal and these checks, so the host's side has to be
    // finished when RemoveSessionPlayer returns.
    EXPECT_FALSE(trio.host.IsHosting());
    EXPECT_EQ(trio.host.GetLocalPlayer(), nullptr);
    EXPECT_EQ(LogOf(0).Count(NetMessageKind::SessionEnded), 1u);
    ASSERT_TRUE(trio.PumpUntil([&] { return LogOf(1).Count(NetMessageKind::SessionEnded) == 1; }));
    auto left = LogOf(1).Of(NetMessageKind::PlayerLeft);
    // Exactly one: the client reports the host's departure but not its own player's, though that
    // player is dropped as well.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].playerIsHost);
    EXPECT_EQ(left[0].player, "Hoster");
    // PlayerLeft comes before SessionEnded.
    auto& messages = LogOf(1).messages;
    // With one PlayerLeft known to be in the log, SessionEnded as the last entry proves the order.
    EXPECT_EQ(messages.back().kind, NetMessageKind::SessionEnded);
    EXPECT_FALSE(trio.clientA.IsConnected());
    EXPECT_EQ(trio.clientA.GetLocalPlayer(), nullptr);
    EXPECT_EQ(trio.clientA.GetAllPlayers()->GetSize(), 0u);
    // The client listens for sessions again when asked.
    EXPECT_TRUE(trio.clientA.ListenForSessions());
}

TEST(SessionLayer, EndSessionLeavesTheLayerReadyForTheNextHostSession)
{
    Trio trio;
    ASSERT_TRUE(trio.StartHost());
    // Both calls must fail without disturbing the running session, which EndSession below still
    // finds to end.
    EXPECT_FALSE(trio.host.HostSession("Again", 4, 3, 0.05f));
    EXPECT_FALSE(trio.host.StartSession(true, nullptr, "x", "", 5, 3, 60, trio.discoveryPort, 0));
    ASSERT_TRUE(trio.host.EndSession());
    // A second call has no session to end and reports that with false.
    EXPECT_FALSE(trio.host.EndSession());
    EXPECT_FALSE(trio.host.IsConnected());
    EXPECT_FALSE(trio.host.IsHost());
    EXPECT_EQ(trio.host.GetLocalPlayer(), nullptr);
    EXPECT_EQ(trio.host.GetAllPlayers()->GetSize(), 0u);
    EXPECT_EQ(trio.host.GetNetworkID(), "the-varnok") << "the network id stays";
    // Hosting again on the same object shows that the ended session left nothing behind that
    // blocks a new one.
    ASSERT_TRUE(trio.StartHost());
    EXPECT_TRUE(trio.host.IsConnected());
}

TEST(SessionLayer, AClientSessionCannotHostAndAJoinNeedsASession)
{
    Trio trio;
    ZemNet idle;
    // No session was ever started on this object, so both calls must fail before any address
    // matters.
    EXPECT_FALSE(idle.JoinSession("x", Network::NetworkAddress("127.0.0.1", 1), ""));
    EXPECT_FALSE(idle.ListenForSessions());
    ASSERT_TRUE(trio.StartClient(trio.clientA, 1));
    EXPECT_FALSE(trio.clientA.HostSession("x", 4, 3, 0.05f));
    // Nobody listens there: the join fails and leaves only discovery open.
    uint16_t closed = NetworkTest::FreePort(PAL::SocketKind::Stream);
    EXPECT_FALSE(trio.clientA.JoinSession("x", Network::NetworkAddress("127.0.0.1", closed), ""));
    // The client's session outlives the failed join; its count returns to the one discovery record
    // after some pumping.
    ASSERT_TRUE(trio.PumpUntil([&] { return trio.clientA.GetSession()->CountRecords() == 1; }));
}
