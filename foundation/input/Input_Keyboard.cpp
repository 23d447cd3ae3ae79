/*
 * Holds the pointer to the current keyboard, null until SetInstance is called, and packs a key
 * record with its virtual key into a fixed-size entry.
 */
#include "foundation/input/Input_Keyboard.h"

#include <cstring>

namespace Input
{
namespace
{
Keyboard* currentKeyboard = nullptr;
} // namespace

Keyboard* Keyboard::GetInstance()
{
    return currentKeyboard;
}

void Keyboard::SetInstance(Keyboard* keyboard)
{
    currentKeyboard = keyboard;
}

void EncodeKeyboardEntry(const InputRecord& record, uint32_t virtualKey, uint8_t bytes[kKeyboardEntrySize])
{
    // Zeroing first gives pad bytes 5 to 7 a fixed value.
    std::memset(bytes, 0, kKeyboardEntrySize);
    WriteInputRecord(record, bytes);
    WriteInt32LE(bytes + 8, virtualKey);
}

void DecodeKeyboardEntry(const uint8_t bytes[kKeyboardEntrySize], InputRecord& record, uint32_t& virtualKey)
{
    record = ReadInputRecord(bytes);
    virtualKey = ReadInt32LE(bytes + 8);
}
} // namespace Input
