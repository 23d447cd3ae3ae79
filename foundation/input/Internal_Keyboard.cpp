/*
 * Keeps a record for each virtual key, which queries such as IsPressed read. Update steps the
 * records of a local keyboard and lists the keys that changed; GetState packs the records into
 * bytes that SetState unpacks on a remote one, while GetChanges and ApplyChanges carry only the
 * listed changes. Callers name keys by code, which is mapped to a virtual key, whereas packed
 * entries and change lists use virtual keys directly. After construction or Clear, Update leaves
 * the records alone until the held keys are let go or the wait runs out.
 */
#include "foundation/input/Internal_Keyboard.h"

#include <algorithm>

#include "foundation/input/Input_KeyTable.h"
#include "foundation/pal/PAL_Backend.h"

namespace Input
{
namespace
{
// Shared by all keyboards; overwritten by the next GetState.
uint8_t stateBuffer[256 * kKeyboardEntrySize];

// Shifted number row of a US layout, for the digits 0-9.
constexpr char kShiftedDigits[10] = {')', '!', '@', '#', '$', '%', '^', '&', '*', '('};

// Shift alone picks between the two characters; caps lock plays no part here, unlike for letters.
struct Punctuation
{
    int32_t code;
    char plain, shifted;
};
constexpr Punctuation kPunctuation[] = {
    {155, ';', ':'}, {156, '=', '+'}, {157, ',', '<'},  {158, '-', '_'}, {159, '.', '>'},  {160, '/', '?'},
    {161, '`', '~'}, {162, '[', '{'}, {163, '\\', '|'}, {164, ']', '}'}, {165, '\'', '"'},
};
} // namespace

Core::Pointer<Keyboard> KeyboardImp::CreateLocalKeyboard()
{
    Core::Pointer<Keyboard> keyboard(new ("Internal_Keyboard", 707) KeyboardImp(kLocal));
    SetInstance(keyboard.Get());
    return keyboard;
}

Core::Pointer<Keyboard> KeyboardImp::CreateNetworkKeyboard()
{
    return Core::Pointer<Keyboard>(new ("Internal_Keyboard", 718) KeyboardImp(kRemote));
}

KeyboardImp::KeyboardImp(Mode keyboardMode) : mode(keyboardMode) {}

KeyboardImp::~KeyboardImp()
{
    if (GetInstance() == this)
        SetInstance(nullptr);
}

void KeyboardImp::Update()
{
    if (mode == kRemote)
        return;
    uint8_t platform[256];
    PAL::GetBackend().GetKeyboardState(platform);

    if (waiting)
    {
        // Keys held from before (the key that started a level, say) are
        // ignored until let go, but for no more than 120 updates. A waiting
        // update reports no change: a recording must not keep the last list
        // from before the wait.
        changeIndices.clear();
        changeRecords.clear();
        ++waitCounter;
        // Updates 1 to 120 of a wait can return early below; the 121st skips the scan and ends the
        // wait even if a key is still held.
        if (waitCounter <= kMaxWaitUpdates)
        {
            for (int vk = 0; vk < 255; ++vk)
                if (platform[vk] & 0x80)
                    return;
        }
        // There is no return here: the same platform snapshot goes on into the scan below, so the
        // update that ends the wait already steps the records.
        waiting = false;
        waitCounter = 0;
    }

    changeIndices.clear();
    changeRecords.clear();
    for (int vk = 0; vk < 255; ++vk) // key 255 is never read
    {
        if (StepInputRecord(keys[vk], (platform[vk] & 0x80) != 0))
        {
            // The record is copied after its step and at the same position as its index, which
            // keeps the two lists parallel.
            changeIndices.push_back(uint8_t(vk));
            changeRecords.push_back(keys[vk]);
        }
    }
}

// A code that maps to a negative virtual key gives null, which the four queries below answer with
// false.
const InputRecord* KeyboardImp::Record(int32_t code) const
{
    int32_t vk = VirtualKeyOf(code);
    return vk < 0 ? nullptr : &keys[vk];
}

bool KeyboardImp::IsPressed(int32_t code)
{
    const InputRecord* r = Record(code);
    return r && r->down;
}

bool KeyboardImp::IsTriggered(int32_t code)
{
    const InputRecord* r = Record(code);
    return r && r->triggered;
}

// Answers from triggeredAgain, not from down; the test for a held key is IsPressed.
bool KeyboardImp::IsDown(int32_t code)
{
    const InputRecord* r = Record(code);
    return r && r->triggeredAgain;
}

bool KeyboardImp::IsUp(int32_t code)
{
    const InputRecord* r = Record(code);
    return r && r->released;
}

bool KeyboardImp::AnyKey()
{
    // This 6 is a virtual key, whereas the 6 in GetPressed and GetTriggered is a key code, so the
    // scans can skip different keys.
    for (int vk = 6; vk < 256; ++vk)
        if (keys[vk].down)
            return true;
    return false;
}

// Scans in code order, so with several keys held the lowest code from 6 up wins. On false, code
// keeps the caller's value.
bool KeyboardImp::GetPressed(int32_t& code)
{
    for (int32_t c = 6; c < kKeyCount; ++c)
        if (keys[KeyTable[c]].down)
        {
            code = c;
            return true;
        }
    return false;
}

bool KeyboardImp::GetTriggered(int32_t& code)
{
    for (int32_t c = 6; c < kKeyCount; ++c)
        if (keys[KeyTable[c]].triggered)
        {
            code = c;
            return true;
        }
    return false;
}

char KeyboardImp::GetKeyAsChar(int32_t code)
{
    bool shift = IsPressed(kKeyLeftShift) || IsPressed(kKeyRightShift);
    bool capsLock = false, numLock = false;
    PAL::GetBackend().GetLockStates(capsLock, numLock);

    switch (code)
    {
    case 7:
        return 9;
    case 9:
        return 10;
    case 27:
        return 32;
    case 93:
        return '*';
    case 94:
        return '+';
    case 96:
        return '-';
    case 98:
        return '/';
    case 97:
        return numLock ? '.' : 0;
    default:
        break;
    }
    if (code >= 43 && code <= 52)
        return shift ? kShiftedDigits[code - 43] : char('0' + (code - 43));
    // Shift and caps lock cancel out: code 55 gives 'C' with exactly one of them on, and 'c' with
    // both or neither.
    if (code >= 53 && code <= 78)
        return char((shift != capsLock ? 'A' : 'a') + (code - 53));
    if (code >= 83 && code <= 92)
        return numLock ? char('0' + (code - 83)) : 0;
    for (const Punctuation& p : kPunctuation)
        if (p.code == code)
            return shift ? p.shifted : p.plain;
    return 0;
}

// Leaving waitCounter alone means that repeated calls during one wait cannot stretch it: after 50
// waiting updates, 70 remain.
void KeyboardImp::Clear()
{
    for (InputRecord& r : keys)
        r = InputRecord();
    changeIndices.clear();
    changeRecords.clear();
    waiting = true; // the wait counter keeps counting
}

void KeyboardImp::Resume()
{
    waiting = false;
    waitCounter = 0;
}

// The entries replace the whole state: Clear runs first, so a key absent from them reads as up,
// and null entries leave every key up.
void KeyboardImp::SetState(const void* entries, uint32_t size)
{
    if (mode != kRemote)
        return;
    Clear();
    if (!entries)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(entries);
    // offset advances only past a whole entry, so it never exceeds size and the unsigned
    // subtraction cannot wrap. A partial entry at the end is ignored.
    for (uint32_t offset = 0; size - offset >= kKeyboardEntrySize && offset < size;
         offset += kKeyboardEntrySize)
    {
        InputRecord record;
        uint32_t vk = 0;
        DecodeKeyboardEntry(bytes + offset, record, vk);
        // The index comes out of the data and may lie beyond the array. If a key is repeated, its
        // last entry wins.
        if (vk < 256)
            keys[vk] = record;
    }
}

void KeyboardImp::GetState(const uint8_t*& entries, uint32_t& size)
{
    entries = nullptr;
    size = 0;
    if (mode == kRemote)
        return;
    std::fill(std::begin(stateBuffer), std::end(stateBuffer), uint8_t(0));
    uint32_t count = 0;
    for (uint32_t vk = 0; vk < 256; ++vk)
        if (!keys[vk].IsClear())
            EncodeKeyboardEntry(keys[vk], vk, stateBuffer + kKeyboardEntrySize * count++);
    if (count > 0)
    {
        entries = stateBuffer;
        size = kKeyboardEntrySize * count;
    }
}

// On false the caller's lists are left untouched, so they may still hold older changes.
bool KeyboardImp::GetChanges(std::vector<uint8_t>& indices, std::vector<InputRecord>& records)
{
    if (changeIndices.empty())
        return false;
    indices = changeIndices;
    records = changeRecords;
    return true;
}

void KeyboardImp::ApplyChanges(const std::vector<uint8_t>& indices, const std::vector<InputRecord>& records)
{
    for (InputRecord& r : keys)
        r = InputRecord();
    // Stored lists may be damaged: walk only the entries both lists have.
    size_t count = std::min(indices.size(), records.size());
    // An index is a uint8_t and cannot pass the 256 records, so it needs no range check.
    for (size_t i = 0; i < count; ++i)
        keys[indices[i]] = records[i];
}
} // namespace Input
