#pragma once

#include <cstdint>

namespace Input
{
// State of one mouse button or key, five bytes in this order. The names of the
// query functions differ: IsPressed reads down, IsTriggered triggered, IsDown
// triggeredAgain and IsUp released.
struct InputRecord
{
    uint8_t down = 0;           // down now
    uint8_t triggered = 0;      // went down in this update
    uint8_t held = 0;           // already down before this update
    uint8_t triggeredAgain = 0; // set and cleared together with triggered
    uint8_t released = 0;       // went up in this update (kept while down again)

    bool IsClear() const { return !(down | triggered | held | triggeredAgain | released); }
    bool operator==(const InputRecord&) const = default;
};
static_assert(sizeof(InputRecord) == 5, "input records are five bytes");

// Advances a record by one update; true when the record belongs in the
// update's change lists (down now, or released in this update).
bool StepInputRecord(InputRecord& record, bool downNow);

// Copies five record bytes in and out; read bytes are made 0 or 1.
void WriteInputRecord(const InputRecord& record, uint8_t* bytes);
InputRecord ReadInputRecord(const uint8_t* bytes);

// Little-endian 32-bit fields of the exchanged records.
void WriteInt32LE(uint8_t* bytes, uint32_t value);
uint32_t ReadInt32LE(const uint8_t* bytes);
} // namespace Input
