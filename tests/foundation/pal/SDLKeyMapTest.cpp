/*
 * Checks the table from SDL scancodes to virtual key numbers and the 256-entry key state built
 * with it. The first test pins single pairs, the second looks for gaps and clashes over a whole
 * run of scancodes, and the third presses keys and mouse buttons in a made-up SDL state and looks
 * at the result. A mapping of 0 means that the key has no virtual key.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>

#include "foundation/pal/Internal_SDLKeyMap.h"

namespace
{
TEST(SDLKeyMap, MapsScancodesToVirtualKeys)
{
    struct Case
    {
        SDL_Scancode scancode;
        int virtualKey;
    };
    // The digits need care: SDL orders them 1 to 9 and then 0, while the virtual keys run from 48
    // for 0 to 57 for 9, so one fixed offset cannot serve them all. Two scancodes may share a
    // number, as both enter keys do with 13.
    const Case cases[] = {
        {SDL_SCANCODE_A, 65},
        {SDL_SCANCODE_Z, 90},
        {SDL_SCANCODE_0, 48},
        {SDL_SCANCODE_1, 49},
        {SDL_SCANCODE_9, 57},
        {SDL_SCANCODE_RETURN, 13},
        {SDL_SCANCODE_KP_ENTER, 13},
        {SDL_SCANCODE_ESCAPE, 27},
        {SDL_SCANCODE_SPACE, 32},
        {SDL_SCANCODE_TAB, 9},
        {SDL_SCANCODE_BACKSPACE, 8},
        {SDL_SCANCODE_LEFT, 37},
        {SDL_SCANCODE_UP, 38},
        {SDL_SCANCODE_RIGHT, 39},
        {SDL_SCANCODE_DOWN, 40},
        {SDL_SCANCODE_INSERT, 45},
        {SDL_SCANCODE_DELETE, 46},
        {SDL_SCANCODE_HOME, 36},
        {SDL_SCANCODE_END, 35},
        {SDL_SCANCODE_PAGEUP, 33},
        {SDL_SCANCODE_PAGEDOWN, 34},
        {SDL_SCANCODE_KP_0, 96},
        {SDL_SCANCODE_KP_9, 105},
        {SDL_SCANCODE_KP_MULTIPLY, 106},
        {SDL_SCANCODE_KP_PLUS, 107},
        {SDL_SCANCODE_KP_MINUS, 109},
        {SDL_SCANCODE_KP_PERIOD, 110},
        {SDL_SCANCODE_KP_DIVIDE, 111},
        {SDL_SCANCODE_F1, 112},
        {SDL_SCANCODE_F12, 123},
        {SDL_SCANCODE_F24, 135},
        {SDL_SCANCODE_NUMLOCKCLEAR, 144},
        {SDL_SCANCODE_SCROLLLOCK, 145},
        {SDL_SCANCODE_CAPSLOCK, 20},
        {SDL_SCANCODE_PAUSE, 19},
        {SDL_SCANCODE_PRINTSCREEN, 44},
        {SDL_SCANCODE_LSHIFT, 160},
        {SDL_SCANCODE_RSHIFT, 161},
        {SDL_SCANCODE_LCTRL, 162},
        {SDL_SCANCODE_RCTRL, 163},
        {SDL_SCANCODE_LALT, 164},
        {SDL_SCANCODE_RALT, 165},
        {SDL_SCANCODE_LGUI, 91},
        {SDL_SCANCODE_RGUI, 92},
        {SDL_SCANCODE_APPLICATION, 93},
        {SDL_SCANCODE_SEMICOLON, 186},
        {SDL_SCANCODE_EQUALS, 187},
        {SDL_SCANCODE_COMMA, 188},
        {SDL_SCANCODE_MINUS, 189},
        {SDL_SCANCODE_PERIOD, 190},
        {SDL_SCANCODE_SLASH, 191},
        {SDL_SCANCODE_GRAVE, 192},
        {SDL_SCANCODE_LEFTBRACKET, 219},
        {SDL_SCANCODE_BACKSLASH, 220},
        {SDL_SCANCODE_RIGHTBRACKET, 221},
        {SDL_SCANCODE_APOSTROPHE, 222},
        {SDL_SCANCODE_NONUSBACKSLASH, 226},
        {SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_KP_EQUALS, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PAL::ScancodeToVirtualKey(c.scancode), c.virtualKey) << SDL_GetScancodeName(c.scancode);
    // One below and one past the valid scancodes: both must give 0 instead of indexing outside the
    // table.
    EXPECT_EQ(PAL::ScancodeToVirtualKey(-1), 0);
    EXPECT_EQ(PAL::ScancodeToVirtualKey(SDL_NUM_SCANCODES), 0);
}

TEST(SDLKeyMap, NoTwoKeysOfTheMainBlockShareAVirtualKey)
{
    // Every letter, digit and function key has a virtual key of its own.
    bool seen[256] = {};
    for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_F12; ++sc)
    {
        if (sc == SDL_SCANCODE_KP_ENTER || sc == SDL_SCANCODE_NONUSHASH)
            continue;
        uint8_t vk = PAL::ScancodeToVirtualKey(sc);
        // Stops the test at a gap, since two unmapped keys would otherwise be reported as clashing
        // on 0.
        ASSERT_NE(vk, 0) << SDL_GetScancodeName(SDL_Scancode(sc));
        EXPECT_FALSE(seen[vk]) << SDL_GetScancodeName(SDL_Scancode(sc));
        seen[vk] = true;
    }
}

TEST(SDLKeyMap, GenericModifiersAndMouseButtonsFollowTheirSources)
{
    uint8_t scancodes[SDL_NUM_SCANCODES] = {};
    // Left uninitialised: BuildVirtualKeyState has to write all 256 entries, as the count further
    // down reads each of them.
    uint8_t keys[256];
    struct Case
    {
        SDL_Scancode pressed;
        int sideKey, genericKey;
    };
    for (const Case& c : {Case{SDL_SCANCODE_LSHIFT, 160, 16}, Case{SDL_SCANCODE_RSHIFT, 161, 16},
                          Case{SDL_SCANCODE_LCTRL, 162, 17}, Case{SDL_SCANCODE_RCTRL, 163, 17},
                          Case{SDL_SCANCODE_LALT, 164, 18}, Case{SDL_SCANCODE_RALT, 165, 18}})
    {
        // Releases the modifier of the pass before, which would otherwise add to the count.
        std::memset(scancodes, 0, sizeof scancodes);
        scancodes[c.pressed] = 1;
        PAL::BuildVirtualKeyState(scancodes, SDL_NUM_SCANCODES, 0, keys);
        EXPECT_EQ(keys[c.sideKey], 0x80);
        EXPECT_EQ(keys[c.genericKey], 0x80);
        int down = 0;
        for (int vk = 0; vk < 256; ++vk)
            down += keys[vk] != 0;
        // Exactly the side key and its generic key: left shift sets 160 and 16, and neither 161
        // nor another modifier may come along.
        EXPECT_EQ(down, 2);
    }
    // The last pass left the right alt key pressed.
    std::memset(scancodes, 0, sizeof scancodes);
    PAL::BuildVirtualKeyState(scancodes, SDL_NUM_SCANCODES, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, keys);
    EXPECT_EQ(keys[1], 0x80);
    EXPECT_EQ(keys[2], 0x80);
    EXPECT_EQ(keys[4], 0);
    PAL::BuildVirtualKeyState(scancodes, SDL_NUM_SCANCODES, SDL_BUTTON_MMASK, keys);
    // The same buffer is used again, so a button that is now up must be written back to 0.
    EXPECT_EQ(keys[1], 0);
    EXPECT_EQ(keys[4], 0x80);
}
} // namespace
