#pragma once

#include <cstdint>

namespace Zemira
{
// The session messages: the id in each frame's header.
enum class NetPacketType : int32_t
{
    SessionAnnouncement = 0,
    JoinRequest = 1,
    JoinReply = 2,
    PlayerInfo = 3,
    PlayerLeft = 4,
    CreateGroup = 5,
    RemoveGroup = 6,
    CreateObject = 7,
    DestroyObject = 8,
    ObjectUpdate = 9,
    GroupText = 10,
    GroupData = 11,
    LevelName = 12,
    PlayerState = 13,
    KeyboardState = 14,
    MouseState = 15,
    StateRequest = 16,
    Ping = 17,
    PingReply = 18
};

// Join reply codes besides the new player's id (1 or more).
namespace JoinReplyCode
{
constexpr int32_t Full = -1;
constexpr int32_t WrongPassword = -2;
constexpr int32_t Duplicate = -3;
constexpr int32_t Refused = -4;
} // namespace JoinReplyCode
} // namespace Zemira
