/*
 * Holds the pointer to the current mouse and converts the state record and the change header to
 * and from fixed little-endian layouts. Each decoder reads the offsets its encoder writes, so a
 * layout change has to be made in both. The caller provides buffers of the full record size.
 */
#include "foundation/input/Input_Mouse.h"

#include <cstring>

namespace Input
{
namespace
{
Mouse* currentMouse = nullptr;
} // namespace

Mouse* Mouse::GetInstance()
{
    return currentMouse;
}

void Mouse::SetInstance(Mouse* mouse)
{
    currentMouse = mouse;
}

void EncodeMouseState(const MouseState& state, uint8_t bytes[kMouseStateSize])
{
    // Also covers pad bytes 15 and 27, which no field below writes.
    std::memset(bytes, 0, kMouseStateSize);
    for (int i = 0; i < 3; ++i)
        WriteInputRecord(state.buttons[i], bytes + 5 * i);
    // The cast keeps a negative coordinate's bit pattern: -1 is stored as four 0xFF bytes and
    // decodes to -1 again.
    WriteInt32LE(bytes + 16, uint32_t(state.x));
    WriteInt32LE(bytes + 20, uint32_t(state.y));
    bytes[24] = state.inWindow;
    bytes[25] = state.moved;
    bytes[26] = state.cursorVisible;
}

MouseState DecodeMouseState(const uint8_t bytes[kMouseStateSize])
{
    MouseState state;
    for (int i = 0; i < 3; ++i)
        state.buttons[i] = ReadInputRecord(bytes + 5 * i);
    state.x = int32_t(ReadInt32LE(bytes + 16));
    state.y = int32_t(ReadInt32LE(bytes + 20));
    state.inWindow = bytes[24] != 0;
    state.moved = bytes[25] != 0;
    state.cursorVisible = bytes[26] != 0;
    return state;
}

void EncodeMouseChangeHeader(const MouseChangeHeader& header, uint8_t bytes[kMouseChangeHeaderSize])
{
    // Pad bytes 9 to 11 keep this zero.
    std::memset(bytes, 0, kMouseChangeHeaderSize);
    WriteInt32LE(bytes, uint32_t(header.previousX));
    WriteInt32LE(bytes + 4, uint32_t(header.previousY));
    bytes[8] = header.moved;
    WriteInt32LE(bytes + 12, uint32_t(header.x));
    WriteInt32LE(bytes + 16, uint32_t(header.y));
}

MouseChangeHeader DecodeMouseChangeHeader(const uint8_t bytes[kMouseChangeHeaderSize])
{
    MouseChangeHeader header;
    header.previousX = int32_t(ReadInt32LE(bytes));
    header.previousY = int32_t(ReadInt32LE(bytes + 4));
    header.moved = bytes[8] != 0;
    header.x = int32_t(ReadInt32LE(bytes + 12));
    header.y = int32_t(ReadInt32LE(bytes + 16));
    return header;
}
} // namespace Input
