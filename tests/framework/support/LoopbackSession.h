#pragma once

#include "network/Zemira_ZemNet.h"

namespace FrameworkTest
{
// A session on loopback between a game's session object and a second one in
// this process: `gameHosts` picks which side hosts. The network engine waits
// on the real clock, so the test runs on it from here on. The join is one
// the test needs (SessionLayerTest::JoinWhenAnswered).
class LoopbackSession
{
public:
    LoopbackSession(Zemira::ZemNet& game, bool gameHosts);
    ~LoopbackSession();
    LoopbackSession(const LoopbackSession&) = delete;
    LoopbackSession& operator=(const LoopbackSession&) = delete;

    static size_t PlayerCount(Zemira::ZemNet& peer) { return peer.GetAllPlayers()->GetPlayers().size(); }

    bool started = false;
    Zemira::ZemNet other;
    Zemira::ZemNet& game;
    Zemira::ZemNet& host;
    Zemira::ZemNet& client;
};
} // namespace FrameworkTest
