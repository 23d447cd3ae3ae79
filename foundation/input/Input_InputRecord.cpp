/*
 * Steps a button or key record from one up-or-down sample per update, and turns records and 32-bit
 * numbers into bytes and back. The held field carries the previous sample, which tells a fresh
 * press from a continued one.
 */
#include "foundation/input/Input_InputRecord.h"

namespace Input
{
// From a clear record, the samples down, down, up, up give triggered 1, 0, 0, 0 and released 0, 0,
// 1, 0; the last call returns false.
bool StepInputRecord(InputRecord& record, bool downNow)
{
    if (downNow)
    {
        record.down = 1;
        if (record.held)
        {
            record.triggered = 0;
            record.triggeredAgain = 0;
        }
        else
        {
            record.triggered = 1;
            record.held = 1;
            record.triggeredAgain = 1;
        }
        return true; // released keeps its value while down
    }
    // Saved first, because the next line clears held.
    uint8_t wasHeld = record.held;
    record.down = record.triggered = record.held = record.triggeredAgain = 0;
    record.released = wasHeld ? 1 : 0;
    return record.released != 0;
}

void WriteInputRecord(const InputRecord& record, uint8_t* bytes)
{
    bytes[0] = record.down;
    bytes[1] = record.triggered;
    bytes[2] = record.held;
    bytes[3] = record.triggeredAgain;
    bytes[4] = record.released;
}

InputRecord ReadInputRecord(const uint8_t* bytes)
{
    InputRecord record;
    record.down = bytes[0] != 0;
    record.triggered = bytes[1] != 0;
    record.held = bytes[2] != 0;
    record.triggeredAgain = bytes[3] != 0;
    record.released = bytes[4] != 0;
    return record;
}

void WriteInt32LE(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(value >> (8 * i));
}

uint32_t ReadInt32LE(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
           (uint32_t(bytes[3]) << 24);
}
} // namespace Input
