/*
 * Drives mice through a fake platform backend with a real window object and checks buttons,
 * position, change lists, state records and cursor visibility. The fake holds the cursor in screen
 * pixels counted from the top, while the mouse reports client pixels counted from the bottom, so
 * tests convert between the two. A new or reset mouse waits until no button is held and the cursor
 * has stopped moving. Remote mice take 28-byte records through SetState, and ApplyChanges puts
 * recorded changes into a local mouse.
 */
#include <gtest/gtest.h>

#include "foundation/input/Internal_Mouse.h"
#include "foundation/pal/PAL_Cursor.h"
#include "foundation/pal/PAL_FakeBackend.h"
#include "foundation/pal/PAL_Window.h"

namespace
{
using Input::InputRecord;
using Input::Mouse;

// These are bits for the fake's button mask. Mouse::kLeft, kMiddle and kRight are the indices 0, 1
// and 2, so the two sets cannot be exchanged.
constexpr uint32_t kLeft = 1, kMiddle = 2, kRight = 4; // fake backend button bits

// A 200 x 100 client area; the fake screen centres it at (860, 490).
struct MouseFixture : ::testing::Test
{
    // The order of these members matters: they are destroyed in reverse, so the mouse goes first,
    // then its window, and the fake backend last.
    PAL::FakeBackendScope fake;
    PAL::Window window{200, 100};
    Core::Pointer<Mouse> mouse;
    // Screen position of the client area's top-left corner. Cursor positions in the fake are
    // screen positions, so tests add it to client coordinates.
    int32_t originX = 0, originY = 0;

    void SetUp() override
    {
        // The position used by the waiting check is reset through the class and not through one
        // mouse, so a value from an earlier test could otherwise affect this one.
        Input::MouseImp::ResetWaitPosition();
        fake->GetWindowClientPosition(window.GetHandle(), originX, originY);
        fake->cursorX = originX + 10;
        fake->cursorY = originY + 10;
        mouse = Input::MouseImp::CreateLocalMouse();
        mouse->SetWindow(window.GetHandle());
        mouse->Update(); // at rest, nothing held: the wait ends
    }
    // Puts the cursor at a client pixel given bottom-up.
    void PlaceCursor(int32_t x, int32_t y)
    {
        fake->cursorX = originX + x;
        // Turns a bottom-up y into a row from the top: y 20 becomes row 100 - 1 - 20 = 79.
        fake->cursorY = originY + (100 - 1 - y);
    }
    bool Changes(std::vector<uint8_t>& indices, std::vector<InputRecord>& records)
    {
        Input::MouseChangeHeader header;
        return mouse->GetChanges(header, indices, records);
    }
};

TEST_F(MouseFixture, PressHoldAndReleaseWithChangeLists)
{
    struct Row
    {
        uint32_t buttons;
        bool pressed, triggered, down, up;
        std::vector<uint8_t> listed;
    };
    // The released flag clears only on an update that finds the button up and not held before.
    // That is why the fifth and sixth rows are pressed and up at once, and why the left button
    // drops out of the list only in the last row.
    const Row rows[] = {
        {0, false, false, false, false, {}},
        {kLeft, true, true, true, false, {0}},
        {kLeft, true, false, false, false, {0}},
        {0, false, false, false, true, {0}},
        {kLeft, true, true, true, true, {0}}, // pressed again at once: released stays
        {kLeft | kRight, true, false, false, true, {0, 2}},
        {kRight, false, false, false, true, {0, 2}},
        {kRight, false, false, false, false, {2}},
    };
    int row = 0;
    for (const Row& r : rows)
    {
        fake->mouseButtons = r.buttons;
        mouse->Update();
        EXPECT_EQ(mouse->IsPressed(Mouse::kLeft), r.pressed) << "row " << row;
        EXPECT_EQ(mouse->IsTriggered(Mouse::kLeft), r.triggered) << "row " << row;
        EXPECT_EQ(mouse->IsDown(Mouse::kLeft), r.down) << "row " << row;
        EXPECT_EQ(mouse->IsUp(Mouse::kLeft), r.up) << "row " << row;
        // The 99 must be gone afterwards: a reported change replaces the list and does not append
        // to it.
        std::vector<uint8_t> indices{99};
        std::vector<InputRecord> records;
        bool any = Changes(indices, records);
        if (r.listed.empty())
            EXPECT_FALSE(any) << "row " << row;
        else
        {
            EXPECT_TRUE(any) << "row " << row;
            EXPECT_EQ(indices, r.listed) << "row " << row;
            ASSERT_EQ(records.size(), r.listed.size());
        }
        ++row;
    }
}

TEST_F(MouseFixture, ButtonsKeepTheirIndicesAndOthersReadFalse)
{
    fake->mouseButtons = kMiddle;
    mouse->Update();
    EXPECT_FALSE(mouse->IsPressed(Mouse::kLeft));
    EXPECT_TRUE(mouse->IsPressed(Mouse::kMiddle));
    EXPECT_FALSE(mouse->IsPressed(Mouse::kRight));
    // Valid indices are 0 to 2, so 3 is the first one past the end.
    for (int32_t bad : {-1, 3, 1000})
    {
        EXPECT_FALSE(mouse->IsPressed(bad));
        EXPECT_FALSE(mouse->IsTriggered(bad));
        EXPECT_FALSE(mouse->IsDown(bad));
        EXPECT_FALSE(mouse->IsUp(bad));
    }
}

TEST_F(MouseFixture, AButtonHeldAtCreationIsIgnoredUntilLetGo)
{
    fake->mouseButtons = kLeft;
    Core::Pointer<Mouse> late = Input::MouseImp::CreateLocalMouse();
    late->SetWindow(window.GetHandle());
    for (int i = 0; i < 3; ++i)
    {
        late->Update();
        EXPECT_FALSE(late->IsPressed(Mouse::kLeft));
    }
    fake->mouseButtons = 0;
    // Ends the wait. The held button never got into the records, so letting go of it is no
    // release.
    late->Update();
    EXPECT_FALSE(late->IsUp(Mouse::kLeft)) << "nothing was held as far as this mouse knows";
    fake->mouseButtons = kLeft;
    late->Update();
    EXPECT_TRUE(late->IsTriggered(Mouse::kLeft));
}

TEST_F(MouseFixture, ResetWaitsForTheMouseToRest)
{
    fake->mouseButtons = kLeft;
    mouse->Update();
    ASSERT_TRUE(mouse->IsPressed(Mouse::kLeft));
    // A level switch: the position moved since the waiting check last looked.
    fake->cursorX += 5;
    // The waiting check compares the cursor with the place it saw last. The first update after
    // this sees the moved cursor, the second the same place but a held button, and only the third
    // finds both conditions met.
    mouse->Reset();
    EXPECT_FALSE(mouse->IsPressed(Mouse::kLeft));
    fake->mouseButtons = 0;
    mouse->Update(); // skipped: the position differs from the last check
    fake->mouseButtons = kLeft;
    mouse->Update(); // skipped: a button is down
    EXPECT_FALSE(mouse->IsPressed(Mouse::kLeft));
    fake->mouseButtons = 0;
    mouse->Update(); // rests: updates again
    fake->mouseButtons = kLeft;
    mouse->Update();
    EXPECT_TRUE(mouse->IsTriggered(Mouse::kLeft));
}

// A click held over a level switch: from the reset on, and for as long as
// the mouse waits, it reports neither a change nor a move.
TEST_F(MouseFixture, AWaitingOrResetMouseReportsNoChanges)
{
    PlaceCursor(30, 40);
    fake->mouseButtons = kLeft;
    mouse->Update();
    std::vector<uint8_t> indices;
    std::vector<InputRecord> records;
    ASSERT_TRUE(Changes(indices, records));
    ASSERT_EQ(indices, std::vector<uint8_t>({0}));
    EXPECT_EQ(records.front().triggered, 1);
    // The old press is wiped at once, before any update, so a change list asked for right after
    // the reset is empty.
    mouse->Reset();
    EXPECT_FALSE(Changes(indices, records)) << "reset";
    for (int i = 0; i < 3; ++i)
    {
        mouse->Update();
        EXPECT_FALSE(Changes(indices, records)) << "waiting, update " << i;
        EXPECT_FALSE(mouse->IsMoved());
    }
    fake->mouseButtons = 0;
    mouse->Update();
    EXPECT_FALSE(Changes(indices, records)) << "the wait ended with nothing held";
    fake->mouseButtons = kLeft;
    mouse->Update();
    // The same button now counts as a new press, because the reset cleared its earlier record.
    ASSERT_TRUE(Changes(indices, records));
    EXPECT_EQ(records.front().triggered, 1);
}

TEST_F(MouseFixture, PositionIsBottomUpAndClamped)
{
    struct Case
    {
        int32_t clientX, clientRow; // from the client's top-left corner
        int32_t x, y;
        bool inWindow;
    };
    // The y value is 99 minus the row, then limited to 0 to 99: row 50 gives 49, and row -40 gives
    // 139 and then 99. Whether the cursor is in the window is decided before limiting, so x 200
    // reads as 199 but counts as outside.
    const Case cases[] = {
        {0, 99, 0, 0, true},                                    // bottom-left pixel
        {199, 0, 199, 99, true},                                // top-right pixel
        {100, 50, 100, 49, true},    {200, 50, 199, 49, false}, // right edge is outside
        {50, 100, 50, 0, false},                                // bottom edge is outside
        {-30, -40, 0, 99, false},                               // clamped to the nearest corner
        {5000, 5000, 199, 0, false},
    };
    for (const Case& c : cases)
    {
        fake->cursorX = originX + c.clientX;
        fake->cursorY = originY + c.clientRow;
        mouse->Update();
        // -1 is never an expected result, so a position that was not written would show up.
        int32_t x = -1, y = -1;
        mouse->GetPosition(x, y);
        EXPECT_EQ(x, c.x) << c.clientX << "," << c.clientRow;
        EXPECT_EQ(y, c.y) << c.clientX << "," << c.clientRow;
        EXPECT_EQ(mouse->GetPositionX(), c.x);
        EXPECT_EQ(mouse->GetPositionY(), c.y);
        Math::Point2D point = mouse->GetPosition();
        EXPECT_EQ(point.x, float(c.x));
        EXPECT_EQ(point.y, float(c.y));
        EXPECT_EQ(mouse->IsInWindow(), c.inWindow) << c.clientX << "," << c.clientRow;
    }
}

TEST_F(MouseFixture, WithoutWindowThePositionIsZeroAndOutside)
{
    // Built without SetWindow, so there is no client area to measure the cursor against.
    Core::Pointer<Mouse> loose(new Input::MouseImp(Input::MouseImp::kLocal));
    loose->Update();
    int32_t x = 7, y = 7;
    loose->GetPosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(loose->IsInWindow());
    loose->SetPosition(10, 10);
    // The offset of 10 is where SetUp left the cursor.
    EXPECT_EQ(fake->cursorX, originX + 10) << "nothing moves without a window";
}

TEST_F(MouseFixture, SetPositionWarpsToTheBottomUpClientPixel)
{
    mouse->SetPosition(0, 0);
    EXPECT_EQ(fake->cursorX, originX);
    EXPECT_EQ(fake->cursorY, originY + 99);
    mouse->SetPosition(199, 99);
    EXPECT_EQ(fake->cursorX, originX + 199);
    EXPECT_EQ(fake->cursorY, originY);
    int32_t x = 0, y = 0;
    // No update runs in between, yet the position already shows the new place.
    mouse->GetPosition(x, y);
    EXPECT_EQ(x, 199);
    EXPECT_EQ(y, 99);
}

TEST_F(MouseFixture, MovementAloneCountsAsAChange)
{
    // Two updates at one spot make the previous and current positions equal, so the move below is
    // the only change.
    mouse->Update();
    mouse->Update();
    std::vector<uint8_t> indices{42};
    std::vector<InputRecord> records(1);
    EXPECT_FALSE(mouse->IsMoved());
    EXPECT_FALSE(Changes(indices, records));

    PlaceCursor(150, 20);
    mouse->Update();
    EXPECT_TRUE(mouse->IsMoved());
    Input::MouseChangeHeader header;
    EXPECT_TRUE(mouse->GetChanges(header, indices, records));
    EXPECT_EQ(indices, std::vector<uint8_t>({42})) << "lists untouched";
    EXPECT_EQ(records.size(), 1u);
    EXPECT_TRUE(header.moved);
    // The header keeps screen pixels counted from the top, unlike GetPosition: y 20 is stored as
    // originY + 79.
    EXPECT_EQ(header.x, originX + 150);
    EXPECT_EQ(header.y, originY + 79);
}

TEST_F(MouseFixture, LocalStateRecordIsTwentyEightBytes)
{
    PlaceCursor(0x123, 7); // clamped to 199
    fake->mouseButtons = kRight;
    mouse->Update();
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    mouse->GetState(bytes, size);
    ASSERT_EQ(size, 28u);
    // Three five-byte button records fill bytes 0 to 14 and one zero byte follows. The x value
    // starts at byte 16 and y at byte 20, low byte first. Byte 24 is the in-window flag, 0 because
    // the unclamped x of 291 lies outside; the moved and cursor-visible flags after it are set.
    // The right button has index 2, so its record starts at byte 10.
    const uint8_t expected[28] = {0, 0, 0,   0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1,
                                  0, 0, 199, 0, 0, 0, 7, 0, 0, 0, 0, 1, 1, 0};
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;
}

TEST_F(MouseFixture, RemoteMouseTakesOnlyWholeRecords)
{
    Core::Pointer<Mouse> remote = Input::MouseImp::CreateNetworkMouse();
    EXPECT_EQ(Mouse::GetInstance(), mouse.Get()) << "a remote mouse is not the process-wide one";
    Input::MouseState state;
    state.buttons[0] = InputRecord{1, 1, 1, 1, 0};
    // Neither value fits the 200 by 100 window. A remote mouse has to report both as received,
    // without limiting them.
    state.x = -5;
    state.y = 300;
    state.inWindow = true;
    state.moved = true;
    state.cursorVisible = false;
    // One byte longer than a record, so that a length of 29 can be tried on real memory.
    uint8_t bytes[29] = {};
    Input::EncodeMouseState(state, bytes);

    // The length must be exactly 28. A wrong length or a null pointer leaves the old state as it
    // was, unlike a remote keyboard, which clears its records when given too few bytes.
    remote->SetState(bytes, 27);
    remote->SetState(bytes, 29);
    remote->SetState(nullptr, 28);
    EXPECT_FALSE(remote->IsPressed(Mouse::kLeft));
    EXPECT_FALSE(remote->IsMoved());

    bytes[24] = 0x40; // any non-zero byte reads as true
    remote->SetState(bytes, 28);
    EXPECT_TRUE(remote->IsPressed(Mouse::kLeft));
    EXPECT_TRUE(remote->IsTriggered(Mouse::kLeft));
    EXPECT_TRUE(remote->IsMoved());
    EXPECT_TRUE(remote->IsInWindow());
    EXPECT_FALSE(remote->IsCursorVisible());
    int32_t x = 0, y = 0;
    remote->GetPosition(x, y);
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, 300);

    const uint8_t* out = bytes;
    uint32_t size = 9;
    // The remote mouse has a button pressed here and still hands out no state of its own.
    remote->GetState(out, size);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(size, 0u);
    fake->mouseButtons = 0;
    remote->Update(); // polls nothing
    EXPECT_TRUE(remote->IsPressed(Mouse::kLeft));
    remote->SetWindow(window.GetHandle());
    EXPECT_EQ(remote->GetWindow(), nullptr);

    // A local mouse ignores records.
    mouse->SetState(bytes, 28);
    EXPECT_FALSE(mouse->IsPressed(Mouse::kLeft));
}

TEST_F(MouseFixture, ApplyChangesIsSafeOnDamagedLists)
{
    Input::MouseChangeHeader header;
    header.x = originX + 3;
    header.y = originY + 4;
    const InputRecord pressed{1, 1, 1, 1, 0};
    const InputRecord released{0, 0, 0, 0, 1};

    // More indices than records, indices out of range, repeats.
    mouse->ApplyChanges(header, {0, 7, 2, 1, 1}, {pressed, pressed, released});
    // Button 0 gets the first record, index 7 is skipped along with its record, and button 2 gets
    // the release. The lists are matched by position, so the skipped index still uses up a record.
    EXPECT_TRUE(mouse->IsMoved());
    EXPECT_TRUE(mouse->IsPressed(Mouse::kLeft));
    EXPECT_FALSE(mouse->IsPressed(Mouse::kMiddle)) << "index 1 has no record";
    EXPECT_TRUE(mouse->IsUp(Mouse::kRight));

    // More records than indices; every button not listed is cleared.
    mouse->ApplyChanges(header, {2}, std::vector<InputRecord>(1000, pressed));
    // The same header gave a move the first time, so the result comes from comparing its position
    // with the one applied before.
    EXPECT_FALSE(mouse->IsMoved()) << "same position as the last change";
    EXPECT_FALSE(mouse->IsPressed(Mouse::kLeft));
    EXPECT_TRUE(mouse->IsPressed(Mouse::kRight));

    mouse->ApplyChanges(header, {}, {});
    EXPECT_FALSE(mouse->IsPressed(Mouse::kRight));
    int32_t x = 0, y = 0;
    mouse->GetPosition(x, y);
    // The header's screen position is converted like a live cursor: x is 3, and row 4 from the top
    // becomes 100 - 1 - 4 = 95.
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 95);
}

TEST_F(MouseFixture, ChangeHeaderRoundTripsInTwentyBytes)
{
    // Two negative numbers check that signs survive, and 0x01020304 has four different bytes, so a
    // wrong byte order shows at byte 12. Three zero bytes after the moved flag bring x to that
    // offset.
    Input::MouseChangeHeader header{-1, 2, true, 0x01020304, -300};
    uint8_t bytes[Input::kMouseChangeHeaderSize];
    Input::EncodeMouseChangeHeader(header, bytes);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[8], 1);
    EXPECT_EQ(bytes[9] | bytes[10] | bytes[11], 0);
    EXPECT_EQ(bytes[12], 0x04);
    Input::MouseChangeHeader back = Input::DecodeMouseChangeHeader(bytes);
    EXPECT_EQ(back.previousX, -1);
    EXPECT_EQ(back.previousY, 2);
    EXPECT_TRUE(back.moved);
    EXPECT_EQ(back.x, 0x01020304);
    EXPECT_EQ(back.y, -300);
}

TEST_F(MouseFixture, ShowCursorMovesTheDisplayCountUntilItFlips)
{
    // The cursor shows while the display count is 0 or more. The two hiding calls take it from 0
    // to -2, so the next PAL call returns -1.
    mouse->ShowCursor(false);
    EXPECT_FALSE(fake->cursorVisible);
    EXPECT_FALSE(mouse->IsCursorVisible());
    mouse->ShowCursor(false); // each call moves the count at least once
    EXPECT_EQ(PAL::ShowCursor(true), -1);
    EXPECT_FALSE(mouse->IsCursorVisible());
    PAL::ShowCursor(false);
    PAL::ShowCursor(false);
    PAL::ShowCursor(false); // someone else hid it three times
    // The count is -4 by now. One step up would not be enough, so this call repeats until it
    // reaches 0, and the hiding call below then returns -1.
    mouse->ShowCursor(true);
    EXPECT_TRUE(fake->cursorVisible);
    EXPECT_EQ(PAL::ShowCursor(false), -1);
}

TEST_F(MouseFixture, TheLocalMouseIsProcessWideUntilReleased)
{
    EXPECT_EQ(Mouse::GetInstance(), mouse.Get());
    EXPECT_EQ(mouse->GetReferenceCount(), 1);
    EXPECT_STREQ(mouse->GetClassName(), "MouseImp");
    EXPECT_EQ(mouse->GetWindow(), window.GetHandle());
    // Dropping the only reference destroys the mouse, which must also clear the process-wide
    // instance so that no stale pointer remains.
    mouse = nullptr;
    EXPECT_EQ(Mouse::GetInstance(), nullptr);
}
} // namespace
