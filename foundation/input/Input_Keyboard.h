#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/input/Input_InputRecord.h"

namespace Input
{
// One 12-byte state entry exchanged with a remote keyboard (little-endian):
// the 5-byte key record, three pad bytes, the virtual-key number as uint32.
constexpr uint32_t kKeyboardEntrySize = 12;
void EncodeKeyboardEntry(const InputRecord& record, uint32_t virtualKey, uint8_t bytes[kKeyboardEntrySize]);
void DecodeKeyboardEntry(const uint8_t bytes[kKeyboardEntrySize], InputRecord& record, uint32_t& virtualKey);

// The engine's keyboard. Keys are named by engine key codes (Input::KeyTable);
// a code outside 0-195 reads as false. A record is kept for every virtual key.
class Keyboard : public Core::Object
{
public:
    virtual void Update() = 0;
    virtual bool IsPressed(int32_t code) = 0;
    virtual bool IsTriggered(int32_t code) = 0;
    virtual bool IsDown(int32_t code) = 0;
    virtual bool IsUp(int32_t code) = 0;
    // Any virtual key from 6 up is down (the mouse buttons do not count).
    virtual bool AnyKey() = 0;
    // The lowest engine code from 6 to 195 whose key is down / was triggered.
    virtual bool GetPressed(int32_t& code) = 0;
    virtual bool GetTriggered(int32_t& code) = 0;
    virtual char GetKeyAsChar(int32_t code) = 0;
    // All records zero; keys still held are ignored until let go.
    virtual void Clear() = 0;
    virtual void Resume() = 0;
    // Remote keyboards only: whole 12-byte entries.
    virtual void SetState(const void* entries, uint32_t size) = 0;
    // Local keyboards: the entries of every key whose record is not all zero,
    // in a buffer shared by all keyboards; null and 0 when there is none.
    virtual void GetState(const uint8_t*& entries, uint32_t& size) = 0;
    virtual bool GetChanges(std::vector<uint8_t>& indices, std::vector<InputRecord>& records) = 0;
    virtual void ApplyChanges(const std::vector<uint8_t>& indices,
                              const std::vector<InputRecord>& records) = 0;
    virtual void SetBreakKey(int32_t code) = 0;
    virtual int32_t GetBreakKey() = 0;

    // The process-wide (local) keyboard; no reference added.
    static Keyboard* GetInstance();

protected:
    static void SetInstance(Keyboard* keyboard);
};
} // namespace Input
