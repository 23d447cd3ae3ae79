/*
 * Defines the message objects passed to a NetMessageCallback. The receiver reads the kind from the
 * base class and casts to the subclass that carries the matching contents. Addresses and texts are
 * stored in the message, while players and data bytes are only pointed to. Nothing changes a
 * message after its construction.
 */
#pragma once

#include <cstdint>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_String.h"
#include "network/Network_Address.h"

namespace Zemira
{
class ZemPlayer;

enum class NetMessageKind : uint32_t
{
    SessionHosted = 0,
    SessionJoined = 1,
    JoinRequest = 2,
    JoinResult = 3,
    PlayerJoined = 4,
    PlayerLeft = 5,
    TextReceived = 6,
    DataReceived = 7,
    SessionEnded = 8
};

// What the session layer tells the application. A message is handed to the
// callback holding one reference and released after the call; its player and
// data pointers are valid only during the call.
class NetMessage : public Core::Object
{
public:
    explicit NetMessage(NetMessageKind kind) : kind(kind) {}
    NetMessageKind GetType() const { return kind; }
    const char* GetClassName() const override { return "NetMessage"; }

private:
    NetMessageKind kind;
};

// The creator chooses the kind, and nothing here checks that it suits this class.
class NetSessionMessage : public NetMessage
{
public:
    NetSessionMessage(NetMessageKind kind, const Network::NetworkAddress& address)
        : NetMessage(kind), address(address)
    {
    }
    const Network::NetworkAddress& GetAddress() const { return address; }
    const char* GetClassName() const override { return "NetSessionMessage"; }

private:
    // The message's own copy, so it does not depend on the address it was made from.
    Network::NetworkAddress address;
};

class NetPlayerMessage : public NetMessage
{
public:
    NetPlayerMessage(NetMessageKind kind, ZemPlayer* player) : NetMessage(kind), player(player) {}
    ZemPlayer* GetPlayer() const { return player; }
    const char* GetClassName() const override { return "NetPlayerMessage"; }

private:
    // Borrowed: the message neither takes nor releases a reference to the player.
    ZemPlayer* player;
};

// Sets its kind itself, so a text message cannot be made with another one.
class NetTextMessage : public NetMessage
{
public:
    NetTextMessage(const Core::String& text, ZemPlayer* player)
        : NetMessage(NetMessageKind::TextReceived), text(text), player(player)
    {
    }
    const Core::String& GetText() const { return text; }
    ZemPlayer* GetPlayer() const { return player; }
    const char* GetClassName() const override { return "NetTextMessage"; }

private:
    Core::String text;
    ZemPlayer* player;
};

// Carries a number and a block of bytes. The bytes are not copied, so a receiver that wants them
// after the call must copy GetDataSize bytes itself.
class NetDataMessage : public NetMessage
{
public:
    NetDataMessage(NetMessageKind kind, uint32_t value, uint32_t size, const uint8_t* data, ZemPlayer* player)
        : NetMessage(kind), value(value), size(size), data(data), player(player)
    {
    }
    uint32_t GetValue() const { return value; }
    uint32_t GetDataSize() const { return size; }
    const uint8_t* GetData() const { return data; }
    ZemPlayer* GetPlayer() const { return player; }
    const char* GetClassName() const override { return "NetDataMessage"; }

private:
    uint32_t value;
    uint32_t size;
    const uint8_t* data;
    ZemPlayer* player;
};

using NetMessageCallback = bool (*)(NetMessage* message);
} // namespace Zemira
