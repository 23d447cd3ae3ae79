#pragma once

#include <cstdint>

namespace PAL
{
// Windows virtual-key code of an SDL scancode, 0 when the key has none.
uint8_t ScancodeToVirtualKey(int32_t scancode);

// Fills keys[256] (bit 0x80 = down) from SDL's key array and mouse buttons:
// the generic Shift, Control and Alt keys (16, 17, 18) are down when either
// side is; the mouse buttons are virtual keys 1 (left), 2 (right), 4 (middle),
// 5 and 6 (extra buttons).
void BuildVirtualKeyState(const uint8_t* scancodeState, int32_t scancodeCount, uint32_t sdlMouseButtons,
                          uint8_t keys[256]);
} // namespace PAL
