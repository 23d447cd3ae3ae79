#pragma once

#include <cstdint>

namespace Input
{
// Engine key codes are indices into this table of Windows virtual-key codes.
constexpr int32_t kKeyCount = 196;
extern const uint8_t KeyTable[kKeyCount];

// Engine key codes the engine and the game name.
enum KeyCode : int32_t
{
    kKeyTab = 7,
    kKeyEnter = 9,
    kKeyEscape = 22,
    kKeySpace = 27,
    kKeyLeft = 32,
    kKeyUp = 33,
    kKeyRight = 34,
    kKeyDown = 35,
    kKey0 = 43,
    kKeyA = 53,
    kKeyC = 55,
    kKeyD = 56,
    kKeyQ = 69,
    kKeyR = 70,
    kKeyS = 71,
    kKeyV = 74,
    kKeyW = 75,
    kKeyX = 76,
    kKeyZ = 78,
    kKeyNumpad0 = 83,
    kKeyLeftShift = 131,
    kKeyRightShift = 132
};

// The virtual key of an engine code, or -1 outside 0-195.
int32_t VirtualKeyOf(int32_t code);
} // namespace Input
