#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "network/Network_Address.h"

namespace Zemira
{
class PayloadReader;

// One player of a session. The host numbers the players and keeps a network
// keyboard and mouse for each remote one, fed by the player's input messages.
class ZemPlayer : public Core::Object
{
public:
    // The player-info record: id, host flag, 16-byte socket address, name and
    // its zero byte.
    static constexpr uint32_t kInfoFixedSize = 22;

    ZemPlayer() = default;
    ZemPlayer(const Core::String& name, bool isLocal, bool isHost, const Network::NetworkAddress& address);

    uint32_t GetID() const { return id; }
    void SetID(uint32_t value) { id = value; }
    const Core::String& GetName() const { return name; }
    bool IsLocal() const { return isLocal; }
    bool IsHost() const { return isHost; }
    bool IsReady() const { return ready; }
    void SetReady(bool value) { ready = value; }
    double GetPingTime() const { return pingTime; }
    void SetPingTime(double value) { pingTime = value; }
    const Network::NetworkAddress& GetAddress() const { return address; }
    void SetAddress(const Network::NetworkAddress& value) { address = value; }

    // The application's devices for the host's own player; otherwise the
    // network devices (null on clients).
    Input::Keyboard* GetKeyboard() const;
    Input::Mouse* GetMouse() const;
    void SetNetworkDevices(const Core::Pointer<Input::Keyboard>& keyboard,
                           const Core::Pointer<Input::Mouse>& mouse);

    // Appends the player-info record.
    void WriteInfo(std::vector<uint8_t>& buffer) const;
    // Reads id, host flag, address (with its text) and name; the other fields
    // stay. False (and nothing changed) when the record does not fit.
    bool ReadInfo(PayloadReader& reader);

    void PushToLua(lua_State* state) override { PushToScriptAs(state, "ZemPlayer"); }
    const char* GetClassName() const override { return "ZemPlayer"; }

private:
    Core::Pointer<Input::Keyboard> networkKeyboard;
    Core::Pointer<Input::Mouse> networkMouse;
    Core::String name;
    uint32_t id = 0;
    bool isLocal = false;
    bool isHost = false;
    Network::NetworkAddress address;
    bool ready = false;
    double pingTime = 0.0;
};
} // namespace Zemira
