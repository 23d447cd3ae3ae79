#pragma once

#include "network/Zemira_ZemNet.h"

namespace FrameworkTest
{
// A session on loopback between a game's session object and a second one in
// this process: `gameHosts` picks which side hosts. The network engine waits
// on the real clock, so the test runs on it from here on. The join runs on a
// thread of its own while the host answers from its update.
class LoopbackSession
{
public:
    LoopbackSession(Zemira::ZemNet& game, bool gameHosts);
    ~LoopbackSession();
    LoopbackSession(const LoopbackSession&) = delete;
    LoopbackSession& operator=(const LoopbackSession&) = delete;

    static size_t PlayerCount(Zemira::ZemNet& peer) { return peer.GetAllPlayers()->GetPlayers().size(); }
    // Updates the second session object (the game updates its own in its
    // frames) for about the given time.
    void PumpOther(uint32_t milliseconds);

    bool started = false;
    Zemira::ZemNet other;
    Zemira::ZemNet& game;
    Zemira::ZemNet& host;
    Zemira::ZemNet& client;
};
} // namespace FrameworkTest
