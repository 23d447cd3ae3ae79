#pragma once

// Stand-in for the session layer (ZemNet and ZemPlayer) that the network
// sessions issue builds in network/. It declares only what the framework calls,
// answers as a peer that never has a session, and goes when the real session
// layer lands: framework code names ZemNet and ZemPlayer without a namespace
// so that the real classes take over by a change of include.

#include <cstdint>

namespace Input
{
class Keyboard;
class Mouse;
} // namespace Input

namespace Zemira
{
class ZemPlayer
{
public:
    uint32_t GetID() const { return 0; }
    Input::Keyboard* GetKeyboard() const { return nullptr; }
    Input::Mouse* GetMouse() const { return nullptr; }
};

class ZemNet
{
public:
    ZemNet() = default;
    ZemNet(const ZemNet&) = delete;
    ZemNet& operator=(const ZemNet&) = delete;
    virtual ~ZemNet() = default;

    virtual void Update(float) {}
    void UpdatePlayerKeyboards(float) {}
    bool EndSession() { return false; }
    bool IsConnected() const { return false; }
    bool IsHost() const { return false; }
    ZemPlayer* GetLocalPlayer() const { return nullptr; }
    ZemPlayer* FindPlayerByID(uint32_t) const { return nullptr; }
};
} // namespace Zemira
