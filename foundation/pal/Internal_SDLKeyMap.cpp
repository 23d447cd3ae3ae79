/*
 * Translates SDL's scancode-indexed keyboard array and mouse button mask into a 256-entry array
 * indexed by Windows virtual key. A list of scancode and key pairs is expanded once into a lookup
 * table, which ScancodeToVirtualKey reads behind a range check. BuildVirtualKeyState sends each
 * held scancode through that lookup, then derives the side-independent modifiers from the left and
 * right ones and adds the mouse buttons. The table is the only state kept between calls, and it
 * does not change once built.
 */
#include "foundation/pal/Internal_SDLKeyMap.h"

#include <SDL2/SDL.h>

#include <array>
#include <cstring>

namespace PAL
{
namespace
{
// One row of the mapping. Several scancodes may share a virtual key, as Return and keypad Enter
// both give 13, so the mapping cannot be reversed without choosing one.
struct KeyPair
{
    SDL_Scancode scancode;
    uint8_t virtualKey;
};

// One entry per key a Windows keyboard reports; the rest have no virtual key.
constexpr KeyPair kKeyPairs[] = {
    {SDL_SCANCODE_BACKSPACE, 8},
    {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_CLEAR, 12},
    {SDL_SCANCODE_RETURN, 13},
    {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_PAUSE, 19},
    {SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_SPACE, 32},
    {SDL_SCANCODE_PAGEUP, 33},
    {SDL_SCANCODE_PAGEDOWN, 34},
    {SDL_SCANCODE_END, 35},
    {SDL_SCANCODE_HOME, 36},
    {SDL_SCANCODE_LEFT, 37},
    {SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_RIGHT, 39},
    {SDL_SCANCODE_DOWN, 40},
    {SDL_SCANCODE_SELECT, 41},
    {SDL_SCANCODE_EXECUTE, 43},
    {SDL_SCANCODE_PRINTSCREEN, 44},
    {SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_HELP, 47},
    {SDL_SCANCODE_0, 48},
    {SDL_SCANCODE_1, 49},
    {SDL_SCANCODE_2, 50},
    {SDL_SCANCODE_3, 51},
    {SDL_SCANCODE_4, 52},
    {SDL_SCANCODE_5, 53},
    {SDL_SCANCODE_6, 54},
    {SDL_SCANCODE_7, 55},
    {SDL_SCANCODE_8, 56},
    {SDL_SCANCODE_9, 57},
    {SDL_SCANCODE_A, 65},
    {SDL_SCANCODE_B, 66},
    {SDL_SCANCODE_C, 67},
    {SDL_SCANCODE_D, 68},
    {SDL_SCANCODE_E, 69},
    {SDL_SCANCODE_F, 70},
    {SDL_SCANCODE_G, 71},
    {SDL_SCANCODE_H, 72},
    {SDL_SCANCODE_I, 73},
    {SDL_SCANCODE_J, 74},
    {SDL_SCANCODE_K, 75},
    {SDL_SCANCODE_L, 76},
    {SDL_SCANCODE_M, 77},
    {SDL_SCANCODE_N, 78},
    {SDL_SCANCODE_O, 79},
    {SDL_SCANCODE_P, 80},
    {SDL_SCANCODE_Q, 81},
    {SDL_SCANCODE_R, 82},
    {SDL_SCANCODE_S, 83},
    {SDL_SCANCODE_T, 84},
    {SDL_SCANCODE_U, 85},
    {SDL_SCANCODE_V, 86},
    {SDL_SCANCODE_W, 87},
    {SDL_SCANCODE_X, 88},
    {SDL_SCANCODE_Y, 89},
    {SDL_SCANCODE_Z, 90},
    {SDL_SCANCODE_LGUI, 91},
    {SDL_SCANCODE_RGUI, 92},
    {SDL_SCANCODE_APPLICATION, 93},
    {SDL_SCANCODE_SLEEP, 95},
    {SDL_SCANCODE_KP_0, 96},
    {SDL_SCANCODE_KP_1, 97},
    {SDL_SCANCODE_KP_2, 98},
    {SDL_SCANCODE_KP_3, 99},
    {SDL_SCANCODE_KP_4, 100},
    {SDL_SCANCODE_KP_5, 101},
    {SDL_SCANCODE_KP_6, 102},
    {SDL_SCANCODE_KP_7, 103},
    {SDL_SCANCODE_KP_8, 104},
    {SDL_SCANCODE_KP_9, 105},
    {SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_PERIOD, 110},
    {SDL_SCANCODE_KP_DIVIDE, 111},
    {SDL_SCANCODE_F1, 112},
    {SDL_SCANCODE_F2, 113},
    {SDL_SCANCODE_F3, 114},
    {SDL_SCANCODE_F4, 115},
    {SDL_SCANCODE_F5, 116},
    {SDL_SCANCODE_F6, 117},
    {SDL_SCANCODE_F7, 118},
    {SDL_SCANCODE_F8, 119},
    {SDL_SCANCODE_F9, 120},
    {SDL_SCANCODE_F10, 121},
    {SDL_SCANCODE_F11, 122},
    {SDL_SCANCODE_F12, 123},
    {SDL_SCANCODE_F13, 124},
    {SDL_SCANCODE_F14, 125},
    {SDL_SCANCODE_F15, 126},
    {SDL_SCANCODE_F16, 127},
    {SDL_SCANCODE_F17, 128},
    {SDL_SCANCODE_F18, 129},
    {SDL_SCANCODE_F19, 130},
    {SDL_SCANCODE_F20, 131},
    {SDL_SCANCODE_F21, 132},
    {SDL_SCANCODE_F22, 133},
    {SDL_SCANCODE_F23, 134},
    {SDL_SCANCODE_F24, 135},
    {SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_SCROLLLOCK, 145},
    {SDL_SCANCODE_LSHIFT, 160},
    {SDL_SCANCODE_RSHIFT, 161},
    {SDL_SCANCODE_LCTRL, 162},
    {SDL_SCANCODE_RCTRL, 163},
    {SDL_SCANCODE_LALT, 164},
    {SDL_SCANCODE_RALT, 165},
    {SDL_SCANCODE_AC_BACK, 166},
    {SDL_SCANCODE_AC_FORWARD, 167},
    {SDL_SCANCODE_AC_REFRESH, 168},
    {SDL_SCANCODE_AC_STOP, 169},
    {SDL_SCANCODE_AC_SEARCH, 170},
    {SDL_SCANCODE_AC_BOOKMARKS, 171},
    {SDL_SCANCODE_AC_HOME, 172},
    {SDL_SCANCODE_MUTE, 173},
    {SDL_SCANCODE_VOLUMEDOWN, 174},
    {SDL_SCANCODE_VOLUMEUP, 175},
    {SDL_SCANCODE_AUDIONEXT, 176},
    {SDL_SCANCODE_AUDIOPREV, 177},
    {SDL_SCANCODE_AUDIOSTOP, 178},
    {SDL_SCANCODE_AUDIOPLAY, 179},
    {SDL_SCANCODE_MAIL, 180},
    {SDL_SCANCODE_MEDIASELECT, 181},
    {SDL_SCANCODE_COMPUTER, 182},
    {SDL_SCANCODE_CALCULATOR, 183},
    {SDL_SCANCODE_SEMICOLON, 186},
    {SDL_SCANCODE_EQUALS, 187},
    {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_PERIOD, 190},
    {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_GRAVE, 192},
    {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_NONUSHASH, 220},
    {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_APOSTROPHE, 222},
    {SDL_SCANCODE_NONUSBACKSLASH, 226},
};

// Turns the pair list into an array indexed by scancode, so a lookup costs one read instead of a
// search through the pairs.
const std::array<uint8_t, SDL_NUM_SCANCODES>& Table()
{
    // A local static is initialised on the first call, and C++ makes concurrent first callers wait
    // until it is complete.
    static const std::array<uint8_t, SDL_NUM_SCANCODES> table = []
    {
        // The braces zero every element, and 0 is what marks a scancode without a virtual key.
        std::array<uint8_t, SDL_NUM_SCANCODES> t{};
        for (const KeyPair& pair : kKeyPairs)
            t[pair.scancode] = pair.virtualKey;
        return t;
    }();
    return table;
}
} // namespace

uint8_t ScancodeToVirtualKey(int32_t scancode)
{
    // Table() is indexed unchecked, so negative and too large values must stop here; they get the
    // same 0 as an unmapped key.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return 0;
    return Table()[scancode];
}

// Only bit 0x80 is ever written, so the Caps Lock entry (20) says whether the key is held, not
// whether the lock is on.
void BuildVirtualKeyState(const uint8_t* scancodeState, int32_t scancodeCount, uint32_t sdlMouseButtons,
                          uint8_t keys[256])
{
    // The size is spelled out because an array parameter is really a pointer, so sizeof(keys)
    // would not give 256.
    std::memset(keys, 0, 256);
    // A null array skips the loop and leaves just the mouse buttons to report. Unmapped scancodes
    // are dropped, otherwise they would all mark keys[0]. Two scancodes with one virtual key
    // combine: either one held sets it.
    for (int32_t code = 0; scancodeState && code < scancodeCount; ++code)
        if (scancodeState[code])
            if (uint8_t vk = ScancodeToVirtualKey(code))
                keys[vk] = 0x80;
    // Reads entries the loop above has filled, so it must run after it. With left Shift held,
    // keys[160] is 0x80 and keys[16] becomes 0x80 too, while keys[161] stays 0.
    auto either = [&](int generic, int left, int right)
    {
        if ((keys[left] | keys[right]) & 0x80)
            keys[generic] = 0x80;
    };
    either(16, 160, 161);
    either(17, 162, 163);
    either(18, 164, 165);
    // The mask cannot be copied across bit by bit: SDL orders the buttons left, middle, right,
    // while the virtual keys put right (2) before middle (4) and leave out 3. A mask of 0x5, left
    // and right, sets keys[1] and keys[2].
    if (sdlMouseButtons & SDL_BUTTON_LMASK)
        keys[1] = 0x80;
    if (sdlMouseButtons & SDL_BUTTON_RMASK)
        keys[2] = 0x80;
    if (sdlMouseButtons & SDL_BUTTON_MMASK)
        keys[4] = 0x80;
    if (sdlMouseButtons & SDL_BUTTON_X1MASK)
        keys[5] = 0x80;
    if (sdlMouseButtons & SDL_BUTTON_X2MASK)
        keys[6] = 0x80;
}
} // namespace PAL
