/*
 * Drives keyboards through a fake platform backend and checks what they report after each update.
 * A test changes the fake's keys, calls Update, and then asks by engine code; change lists and
 * state entries use virtual key numbers instead. A new or cleared keyboard first waits until
 * nothing is held, which shapes the order of calls in many tests. Remote keyboards take their
 * records from SetState, and ApplyChanges puts recorded changes into a local one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Internal_Keyboard.h"
#include "foundation/pal/PAL_FakeBackend.h"

namespace
{
using Input::InputRecord;
using Input::Keyboard;

// These are virtual key numbers, for the fake backend and the change lists. Queries such as
// IsPressed take engine codes instead: the A key is 65 here but engine code 53.
constexpr uint8_t kVkShift = 16, kVkReturn = 13, kVkA = 65, kVkLShift = 160, kVkRShift = 161, kVkCapital = 20;

// Holds the fake backend and one local keyboard that is past its first wait; without the update in
// SetUp, the first key a test holds would be ignored. The fake is declared first so that it is
// destroyed last, after the keyboard has been released.
struct KeyboardFixture : ::testing::Test
{
    PAL::FakeBackendScope fake;
    Core::Pointer<Keyboard> keyboard;
    void SetUp() override
    {
        keyboard = Input::KeyboardImp::CreateLocalKeyboard();
        keyboard->Update(); // nothing held: the wait ends
    }
    void Hold(uint8_t vk) { fake->PressKey(vk, true); }
    void Let(uint8_t vk) { fake->PressKey(vk, false); }
};

TEST_F(KeyboardFixture, AKeyHeldOverThreeUpdatesTriggersOnce)
{
    Hold(kVkA);
    // Pressed and the change list follow the key for as long as it is held, while triggered and
    // down are true on the first update only.
    for (int update = 0; update < 3; ++update)
    {
        keyboard->Update();
        EXPECT_TRUE(keyboard->IsPressed(Input::kKeyA)) << update;
        EXPECT_EQ(keyboard->IsTriggered(Input::kKeyA), update == 0) << update;
        EXPECT_EQ(keyboard->IsDown(Input::kKeyA), update == 0) << update;
        std::vector<uint8_t> indices;
        std::vector<InputRecord> records;
        ASSERT_TRUE(keyboard->GetChanges(indices, records));
        EXPECT_EQ(indices, std::vector<uint8_t>({kVkA})) << update;
    }
    Let(kVkA);
    keyboard->Update();
    EXPECT_FALSE(keyboard->IsPressed(Input::kKeyA));
    EXPECT_TRUE(keyboard->IsUp(Input::kKeyA));
    keyboard->Update();
    EXPECT_FALSE(keyboard->IsUp(Input::kKeyA));
    // The list is filled beforehand to show that GetChanges leaves it alone when it returns false.
    std::vector<uint8_t> indices{1};
    std::vector<InputRecord> records;
    EXPECT_FALSE(keyboard->GetChanges(indices, records));
    EXPECT_EQ(indices, std::vector<uint8_t>({1}));
}

TEST_F(KeyboardFixture, CodesOutsideTheTableReadFalse)
{
    // Writes the key states directly, so even slot 255 is set and the test can show that it is
    // left out.
    for (int vk = 0; vk < 256; ++vk)
        fake->keys[vk] = 0x80;
    keyboard->Update();
    // 196 is the first code past the table, and the other two test both far sides.
    for (int32_t code : {196, -1, 100000})
    {
        EXPECT_FALSE(keyboard->IsPressed(code));
        EXPECT_FALSE(keyboard->IsTriggered(code));
        EXPECT_FALSE(keyboard->IsDown(code));
        EXPECT_FALSE(keyboard->IsUp(code));
    }
    EXPECT_TRUE(keyboard->IsPressed(195));
    // Key 255 is never read.
    std::vector<uint8_t> indices;
    std::vector<InputRecord> records;
    keyboard->GetChanges(indices, records);
    // Virtual keys 0 to 254 make 255 entries, in rising order.
    EXPECT_EQ(indices.size(), 255u);
    EXPECT_EQ(indices.back(), 254);
}

TEST_F(KeyboardFixture, AKeyHeldAtCreationIsIgnoredUntilLetGo)
{
    Hold(kVkReturn);
    Core::Pointer<Keyboard> late = Input::KeyboardImp::CreateLocalKeyboard();
    Hold(kVkA);
    for (int i = 0; i < 5; ++i)
    {
        late->Update();
        EXPECT_FALSE(late->IsPressed(Input::kKeyEnter));
        EXPECT_FALSE(late->IsPressed(Input::kKeyA)) << "every key waits, not just the one held";
    }
    Let(kVkReturn);
    Let(kVkA);
    // This update has to see both keys up. Without it Return would look held all along and the
    // wait would go on.
    late->Update();
    Hold(kVkReturn);
    late->Update();
    EXPECT_TRUE(late->IsTriggered(Input::kKeyEnter));
}

TEST_F(KeyboardFixture, TheWaitEndsAfter120UpdatesWhateverIsHeld)
{
    Hold(kVkReturn);
    // Clear starts a new wait, and the held key keeps it from ending early, so only the limit can
    // end it.
    keyboard->Clear();
    for (int i = 0; i < Input::KeyboardImp::kMaxWaitUpdates; ++i)
    {
        keyboard->Update();
        ASSERT_FALSE(keyboard->IsPressed(Input::kKeyEnter)) << "update " << i;
    }
    keyboard->Update(); // the 121st proceeds
    EXPECT_TRUE(keyboard->IsTriggered(Input::kKeyEnter));
}

TEST_F(KeyboardFixture, ClearDuringAWaitDoesNotRestartTheCount)
{
    Hold(kVkReturn);
    keyboard->Clear();
    for (int i = 0; i < 100; ++i)
        keyboard->Update();
    // 100 updates before this call and 20 after it use up the 120. If Clear restarted the count,
    // the next update would be only the 21st and Return would still be ignored.
    keyboard->Clear();
    for (int i = 0; i < 20; ++i)
        keyboard->Update();
    EXPECT_FALSE(keyboard->IsPressed(Input::kKeyEnter));
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsPressed(Input::kKeyEnter));
}

// A key held across a level switch: while the keyboard waits, and from the
// moment it is cleared, it reports no change (a recording keeps what the
// device reports every update).
TEST_F(KeyboardFixture, AWaitingOrClearedKeyboardReportsNoChanges)
{
    Hold(kVkA);
    keyboard->Update();
    std::vector<uint8_t> indices;
    std::vector<InputRecord> records;
    ASSERT_TRUE(keyboard->GetChanges(indices, records));
    keyboard->Clear();
    EXPECT_FALSE(keyboard->GetChanges(indices, records)) << "cleared";
    for (int i = 0; i < 3; ++i)
    {
        keyboard->Update();
        EXPECT_FALSE(keyboard->GetChanges(indices, records)) << "waiting, update " << i;
    }
    // The update that ends the wait reports nothing itself, so the release of a key held since
    // before the clear is never seen as a change.
    Let(kVkA);
    keyboard->Update();
    EXPECT_FALSE(keyboard->GetChanges(indices, records)) << "the wait ended with nothing down";
    Hold(kVkA);
    keyboard->Update();
    ASSERT_TRUE(keyboard->GetChanges(indices, records));
    EXPECT_EQ(indices, std::vector<uint8_t>({kVkA}));
    // The clear wiped the old record, so this counts as a fresh press and not as a continued hold.
    EXPECT_EQ(records.front().triggered, 1);
}

TEST_F(KeyboardFixture, ResumeEndsTheWaitAtOnce)
{
    Hold(kVkA);
    keyboard->Update();
    keyboard->Clear();
    EXPECT_FALSE(keyboard->IsPressed(Input::kKeyA));
    // Without this call the held A key would keep the wait going and the next update would be
    // skipped.
    keyboard->Resume();
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsTriggered(Input::kKeyA)) << "cleared records start over";
}

TEST_F(KeyboardFixture, LowestPressedAndTriggeredCodes)
{
    int32_t code = -1;
    EXPECT_FALSE(keyboard->GetPressed(code));
    EXPECT_FALSE(keyboard->GetTriggered(code));
    EXPECT_FALSE(keyboard->AnyKey());

    Hold(kVkLShift);
    Hold(kVkA);
    keyboard->Update();
    ASSERT_TRUE(keyboard->GetPressed(code));
    // Engine code 10 maps to virtual key 16, the generic Shift. It comes before A at 53 and left
    // Shift at 131, and the lowest code wins.
    EXPECT_EQ(code, 10) << "the generic Shift key is down too";
    ASSERT_TRUE(keyboard->GetTriggered(code));
    EXPECT_EQ(code, 10);
    EXPECT_TRUE(keyboard->AnyKey());

    // Letting go of left Shift also lifts the generic one, which leaves A as the lowest pressed
    // code. A was already down in the last update, so no key is triggered now.
    Let(kVkLShift);
    keyboard->Update();
    EXPECT_TRUE(keyboard->GetPressed(code));
    EXPECT_EQ(code, Input::kKeyA);
    EXPECT_FALSE(keyboard->GetTriggered(code));
}

TEST_F(KeyboardFixture, MouseButtonsAreKeysButNotAnyKey)
{
    // In the fake, bit 1 is the left button and bit 4 the right one. They arrive as virtual keys 1
    // and 2, which are engine codes 0 and 1.
    fake->mouseButtons = 1 | 4;
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsPressed(0)); // engine code 0: left button
    EXPECT_TRUE(keyboard->IsPressed(1)); // engine code 1: right button
    // AnyKey and GetPressed pass over mouse buttons, so a click does not count as a key press.
    EXPECT_FALSE(keyboard->AnyKey());
    int32_t code = -1;
    EXPECT_FALSE(keyboard->GetPressed(code));
}

TEST_F(KeyboardFixture, KeysAsCharacters)
{
    struct Case
    {
        int32_t code;
        bool shift, capsLock, numLock;
        int expected;
    };
    // Shift and caps lock cancel out for letters: code 53 gives 65 with either one and 97 with
    // both. Digits and punctuation change with shift, so code 43 gives 48 or, shifted, 41. Keypad
    // digits and the decimal point need num lock, but the keypad operators do not. Enter gives 10,
    // not 13, and a key without a character gives 0.
    const Case cases[] = {
        {7, false, false, false, 9},    {9, false, false, false, 10},   {27, true, true, true, 32},
        {53, false, false, false, 97},  {53, true, false, false, 65},   {53, false, true, false, 65},
        {53, true, true, false, 97},    {78, false, false, false, 122}, {43, false, false, false, 48},
        {52, false, false, false, 57},  {43, true, false, false, 41},   {44, true, false, false, 33},
        {45, true, false, false, 64},   {46, true, false, false, 35},   {47, true, false, false, 36},
        {48, true, false, false, 37},   {49, true, false, false, 94},   {50, true, false, false, 38},
        {51, true, false, false, 42},   {52, true, false, false, 40},   {83, false, false, true, 48},
        {83, false, false, false, 0},   {92, false, false, true, 57},   {97, false, false, true, 46},
        {97, false, false, false, 0},   {93, false, false, false, 42},  {94, false, false, false, 43},
        {96, false, false, false, 45},  {98, false, false, false, 47},  {155, false, false, false, 59},
        {155, true, false, false, 58},  {156, false, false, false, 61}, {156, true, false, false, 43},
        {157, false, false, false, 44}, {157, true, false, false, 60},  {158, false, false, false, 45},
        {158, true, false, false, 95},  {159, false, false, false, 46}, {159, true, false, false, 62},
        {160, false, false, false, 47}, {160, true, false, false, 63},  {161, false, false, false, 96},
        {161, true, false, false, 126}, {162, false, false, false, 91}, {162, true, false, false, 123},
        {163, false, false, false, 92}, {163, true, false, false, 124}, {164, false, false, false, 93},
        {164, true, false, false, 125}, {165, false, false, false, 39}, {165, true, false, false, 34},
        {22, false, false, false, 0},   {166, true, false, false, 0},   {196, false, false, false, 0},
        {-1, false, false, false, 0},   {95, false, false, true, 0},
    };
    for (const Case& c : cases)
    {
        // PressKey presses or releases according to the row, so no shift state carries over from
        // the row before. The right Shift key is enough to shift a character.
        fake->PressKey(kVkRShift, c.shift);
        fake->capsLock = c.capsLock;
        fake->numLock = c.numLock;
        keyboard->Update();
        EXPECT_EQ(int(keyboard->GetKeyAsChar(c.code)), c.expected)
            << "code " << c.code << " shift " << c.shift << " caps " << c.capsLock << " num " << c.numLock;
    }
    // Caps lock counts by its toggle, not by the key being held.
    fake->PressKey(kVkRShift, false);
    fake->capsLock = false;
    Hold(kVkCapital);
    keyboard->Update();
    EXPECT_EQ(keyboard->GetKeyAsChar(53), 97);
}

TEST_F(KeyboardFixture, StateEntriesAreTwelveBytesPerNonZeroKey)
{
    // Both outputs start with values that are neither null nor 0, so the test proves that GetState
    // overwrites them when there is nothing to report.
    const uint8_t* entries = reinterpret_cast<const uint8_t*>(1);
    uint32_t size = 7;
    keyboard->GetState(entries, size);
    EXPECT_EQ(entries, nullptr);
    EXPECT_EQ(size, 0u);

    Hold(kVkShift); // not a real key on its own, but read like any other
    Hold(kVkA);
    keyboard->Update();
    Let(kVkShift);
    keyboard->Update(); // 16 released, 65 held
    keyboard->GetState(entries, size);
    ASSERT_EQ(size, 24u);
    // An entry is five flag bytes, three zero bytes and the key number in four bytes, low byte
    // first. Key 16 has only its released flag set. Key 65 is in its second update, so down and
    // held are set and triggered is not. Entries come in key order.
    const uint8_t expected[24] = {0, 0, 0, 0, 1, 0, 0, 0, 16, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 65, 0, 0, 0};
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(entries[i], expected[i]) << "byte " << i;
}

TEST_F(KeyboardFixture, RemoteKeyboardTakesWholeEntriesOnly)
{
    Core::Pointer<Keyboard> remote = Input::KeyboardImp::CreateNetworkKeyboard();
    EXPECT_EQ(Keyboard::GetInstance(), keyboard.Get());
    // Room for three whole entries and five bytes of a fourth, 41 bytes in all.
    uint8_t block[3 * 12 + 5] = {};
    Input::EncodeKeyboardEntry(InputRecord{1, 1, 1, 1, 0}, kVkA, block);
    Input::EncodeKeyboardEntry(InputRecord{1, 0, 1, 0, 0}, 300, block + 12); // no such key: skipped
    Input::EncodeKeyboardEntry(InputRecord{0, 0, 0, 0, 1}, kVkReturn, block + 24);
    uint8_t last[12];
    Input::EncodeKeyboardEntry(InputRecord{1, 1, 1, 1, 0}, 32, last);
    std::memcpy(block + 36, last, 5); // cut short: ignored

    remote->SetState(block, sizeof block);
    EXPECT_TRUE(remote->IsTriggered(Input::kKeyA));
    EXPECT_TRUE(remote->IsUp(Input::kKeyEnter));
    EXPECT_FALSE(remote->IsPressed(Input::kKeySpace));

    remote->SetState(block + 24, 12); // replaces everything
    EXPECT_FALSE(remote->IsPressed(Input::kKeyA));
    EXPECT_TRUE(remote->IsUp(Input::kKeyEnter));
    // 11 bytes hold no whole entry, yet the call still replaces everything, so Return loses its
    // released flag as well.
    remote->SetState(block, 11);
    EXPECT_FALSE(remote->IsUp(Input::kKeyEnter));
    remote->SetState(nullptr, 24);

    const uint8_t* entries = block;
    uint32_t size = 1;
    remote->GetState(entries, size);
    EXPECT_EQ(entries, nullptr);
    EXPECT_EQ(size, 0u);

    // SetState is for remote keyboards. Recorded input reaches a local one through ApplyChanges,
    // as the next test does.
    keyboard->SetState(block, 12); // a local keyboard ignores records
    EXPECT_FALSE(keyboard->IsPressed(Input::kKeyA));
}

TEST_F(KeyboardFixture, ApplyChangesIsSafeOnDamagedLists)
{
    Hold(kVkA);
    keyboard->Update();
    const InputRecord pressed{1, 1, 1, 1, 0};
    // Indices and records are matched by position and the shorter list sets the end: Return and
    // Space get a record, and 255 has none left.
    keyboard->ApplyChanges({kVkReturn, 32, 255}, {pressed, pressed});
    EXPECT_FALSE(keyboard->IsPressed(Input::kKeyA)) << "every record starts from zero";
    EXPECT_TRUE(keyboard->IsTriggered(Input::kKeyEnter));
    EXPECT_TRUE(keyboard->IsPressed(Input::kKeySpace));

    // The single index takes the first record and the other 4999 are ignored.
    keyboard->ApplyChanges({kVkA}, std::vector<InputRecord>(5000, pressed));
    EXPECT_TRUE(keyboard->IsPressed(Input::kKeyA));
    EXPECT_FALSE(keyboard->IsPressed(Input::kKeyEnter));
    // With no index nothing is applied, but the old records are still cleared.
    keyboard->ApplyChanges({}, {pressed});
    EXPECT_FALSE(keyboard->IsPressed(Input::kKeyA));
}

TEST_F(KeyboardFixture, BreakKeyAndInstance)
{
    EXPECT_EQ(keyboard->GetBreakKey(), Input::kKeyEscape);
    keyboard->SetBreakKey(Input::kKeySpace);
    EXPECT_EQ(keyboard->GetBreakKey(), Input::kKeySpace);
    EXPECT_STREQ(keyboard->GetClassName(), "KeyboardImp");
    EXPECT_EQ(keyboard->GetReferenceCount(), 1);
    // This was the only reference, so the keyboard is destroyed here and has to withdraw itself as
    // the process-wide instance.
    keyboard = nullptr;
    EXPECT_EQ(Keyboard::GetInstance(), nullptr);
}
} // namespace
