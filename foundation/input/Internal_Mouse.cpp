/*
 * Tracks the cursor and three buttons, and answers position queries in client pixels with y
 * counted from the bottom. A local mouse polls screen coordinates in Update, steps one record per
 * button and lists the changes; the position is converted only when asked for, so a window must be
 * set first. GetState packs the converted state for SetState on a remote mouse, which then answers
 * positions from that state and buttons from its records. GetChanges and ApplyChanges carry screen
 * coordinates and the changed buttons instead.
 */
#include "foundation/input/Internal_Mouse.h"

#include <algorithm>

#include "foundation/pal/PAL_Cursor.h"

namespace Input
{
namespace
{
// The position the waiting check saw last, shared by all mice.
bool waitPositionSet = false;
int32_t waitX = 0, waitY = 0;

// low wins when the range is empty: for a client width of 0, Clamp(5, 0, -1) gives 0 and not -1.
int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    return std::max(low, std::min(value, high));
}
} // namespace

Core::Pointer<Mouse> MouseImp::CreateLocalMouse()
{
    Core::Pointer<Mouse> mouse(new ("Internal_Mouse", 17) MouseImp(kLocal));
    SetInstance(mouse.Get());
    return mouse;
}

Core::Pointer<Mouse> MouseImp::CreateNetworkMouse()
{
    return Core::Pointer<Mouse>(new ("Internal_Mouse", 28) MouseImp(kRemote));
}

MouseImp::MouseImp(Mode mouseMode) : mode(mouseMode)
{
    ReadCursor(cursorX, cursorY);
    // The previous position starts equal to the current one, so the first poll does not report a
    // jump from (0, 0) as a move.
    previousX = cursorX;
    previousY = cursorY;
}

MouseImp::~MouseImp()
{
    // A remote mouse can be destroyed while the local one is the instance, so only the instance
    // itself may clear the pointer.
    if (GetInstance() == this)
        SetInstance(nullptr);
}

void MouseImp::ResetWaitPosition()
{
    waitPositionSet = false;
}

void MouseImp::ReadCursor(int32_t& x, int32_t& y) const
{
    // The position alone: the presses latched since the last update belong
    // to the local mouse's next update, not to a mouse made or reset now
    // (the host makes a remote mouse for every player who joins).
    PAL::GetBackend().GetCursorPosition(x, y);
}

void MouseImp::Update()
{
    if (mode == kRemote)
        return;
    PAL::Backend& backend = PAL::GetBackend();
    int32_t x = 0, y = 0;
    uint32_t pressed = 0;

    if (waiting)
    {
        // Ignore the mouse until it rests and no button is held (a click
        // that belonged to what came before must not count here). A waiting
        // update reports no change and no move.
        changeIndices.clear();
        changeRecords.clear();
        moved = false;
        if (!waitPositionSet)
        {
            waitPositionSet = true;
            waitX = cursorX;
            waitY = cursorY;
        }
        if (waitX != cursorX || waitY != cursorY)
        {
            waitX = cursorX;
            waitY = cursorY;
            return;
        }
        backend.GetCursorState(x, y, pressed);
        // The mask 7 covers bits 0 to 2, the three buttons; while one is held the wait goes on and
        // the records stay as they are.
        if (pressed & 7u)
            return;
        waiting = false;
    }

    changeIndices.clear();
    changeRecords.clear();
    backend.GetCursorState(x, y, pressed);
    cursorX = x;
    cursorY = y;
    // This must come before the previous position is overwritten, or the comparison would always
    // be false.
    moved = cursorX != previousX || cursorY != previousY;
    previousX = cursorX;
    previousY = cursorY;

    // Button bits: 0 left, 1 middle, 2 right, in button-index order.
    for (int32_t button = 0; button < 3; ++button)
    {
        // With pressed = 5 (binary 101), buttons 0 and 2 are stepped as down and button 1 as up.
        if (StepInputRecord(buttons[button], (pressed >> button) & 1u))
        {
            changeIndices.push_back(uint8_t(button));
            changeRecords.push_back(buttons[button]);
        }
    }
}

// Shifts the screen position by the client origin without limiting it, so x or row may be negative
// or beyond the size; GetPosition clamps the result, IsInWindow tests it.
bool MouseImp::ToClient(int32_t& x, int32_t& row, int32_t& width, int32_t& height) const
{
    if (!window)
        return false;
    PAL::Backend& backend = PAL::GetBackend();
    int32_t originX = 0, originY = 0;
    backend.GetWindowClientPosition(window, originX, originY);
    backend.GetWindowClientSize(window, width, height);
    x = cursorX - originX;
    row = cursorY - originY;
    return true;
}

// y counts from the bottom: in a client area 600 high, y = 0 becomes row 599. A remote mouse has
// no window, since SetWindow ignores it, so nothing happens there.
void MouseImp::SetPosition(int32_t x, int32_t y)
{
    if (!window)
        return;
    PAL::Backend& backend = PAL::GetBackend();
    int32_t originX = 0, originY = 0, width = 0, height = 0;
    backend.GetWindowClientPosition(window, originX, originY);
    backend.GetWindowClientSize(window, width, height);
    // Stored at once, so that GetPosition gives the new place before the next Update. The previous
    // position is left alone, so the next poll can still report the jump as a move.
    cursorX = originX + x;
    cursorY = originY + (height - 1 - y);
    backend.SetCursorPosition(cursorX, cursorY);
}

void MouseImp::GetPosition(int32_t& x, int32_t& y)
{
    if (mode == kRemote)
    {
        x = state.x;
        y = state.y;
        return;
    }
    int32_t row = 0, width = 0, height = 0;
    if (!ToClient(x, row, width, height))
    {
        x = y = 0;
        return;
    }
    x = Clamp(x, 0, width - 1);
    // Flips the row, then clamps: with height 600, row 599 gives 0, while row -20, above the
    // client area, gives 619 and is held at 599.
    y = Clamp(height - 1 - row, 0, height - 1);
}

Math::Point2D MouseImp::GetPosition()
{
    int32_t x = 0, y = 0;
    GetPosition(x, y);
    return Math::Point2D(float(x), float(y));
}

int32_t MouseImp::GetPositionX()
{
    int32_t x = 0, y = 0;
    GetPosition(x, y);
    return x;
}

int32_t MouseImp::GetPositionY()
{
    int32_t x = 0, y = 0;
    GetPosition(x, y);
    return y;
}

bool MouseImp::IsInWindow()
{
    if (mode == kRemote)
        return state.inWindow;
    int32_t x = 0, row = 0, width = 0, height = 0;
    if (!ToClient(x, row, width, height))
        return false;
    // Tests the unclamped position; the one from GetPosition is already pulled to the edge and
    // could not tell.
    return x >= 0 && row >= 0 && x < width && row < height;
}

// A button outside 0 to 2 gives null, which the four queries below answer with false.
const InputRecord* MouseImp::Record(int32_t button) const
{
    return button >= 0 && button < 3 ? &buttons[button] : nullptr;
}

bool MouseImp::IsPressed(int32_t button)
{
    const InputRecord* r = Record(button);
    return r && r->down;
}

bool MouseImp::IsTriggered(int32_t button)
{
    const InputRecord* r = Record(button);
    return r && r->triggered;
}

bool MouseImp::IsDown(int32_t button)
{
    const InputRecord* r = Record(button);
    return r && r->triggeredAgain;
}

bool MouseImp::IsUp(int32_t button)
{
    const InputRecord* r = Record(button);
    return r && r->released;
}

void MouseImp::ShowCursor(bool show)
{
    if (mode == kRemote)
        return;
    // One call may not be enough, so it is repeated until the result is at least 0 to show, or
    // below 0 to hide. If the calls return -2, -1 and 0, the third ends the loop that shows.
    if (show)
        while (PAL::ShowCursor(true) < 0)
        {
        }
    else
        while (PAL::ShowCursor(false) >= 0)
        {
        }
}

bool MouseImp::IsCursorVisible()
{
    if (mode == kRemote)
        return state.cursorVisible;
    return PAL::GetBackend().IsCursorVisible();
}

void MouseImp::SetWindow(PAL::WindowHandle handle)
{
    if (mode == kLocal)
        window = handle;
}

PAL::WindowHandle MouseImp::GetWindow()
{
    return mode == kRemote ? nullptr : window;
}

// Takes the present cursor as the new baseline, so that movement from before the reset is not
// reported, and starts a new wait. The window stays set.
void MouseImp::Reset()
{
    if (mode == kRemote)
        return;
    moved = false;
    ReadCursor(cursorX, cursorY);
    previousX = cursorX;
    previousY = cursorY;
    for (InputRecord& r : buttons)
        r = InputRecord();
    changeIndices.clear();
    changeRecords.clear();
    waiting = true;
}

void MouseImp::SetState(const void* bytes, uint32_t size)
{
    // Only a block of exactly the expected size is accepted; after any other the last state stays
    // in force.
    if (mode != kRemote || !bytes || size != kMouseStateSize)
        return;
    state = DecodeMouseState(static_cast<const uint8_t*>(bytes));
    EncodeMouseState(state, stateBytes);
    // IsMoved and the button queries read these members in both modes, so they are copied out of
    // state; the position, window and visibility queries read state itself.
    moved = state.moved;
    for (int i = 0; i < 3; ++i)
        buttons[i] = state.buttons[i];
}

// Hands out this mouse's own stateBytes, which last as long as the mouse and are overwritten by
// its next GetState.
void MouseImp::GetState(const uint8_t*& bytes, uint32_t& size)
{
    if (mode == kRemote)
    {
        bytes = nullptr;
        size = 0;
        return;
    }
    for (int i = 0; i < 3; ++i)
        state.buttons[i] = buttons[i];
    GetPosition(state.x, state.y);
    state.inWindow = IsInWindow();
    state.moved = moved;
    state.cursorVisible = IsCursorVisible();
    EncodeMouseState(state, stateBytes);
    bytes = stateBytes;
    size = kMouseStateSize;
}

// The header is filled even when the result is false. After a move without a button change the
// result is true but the lists stay as passed in, so hand in empty ones.
bool MouseImp::GetChanges(MouseChangeHeader& header, std::vector<uint8_t>& indices,
                          std::vector<InputRecord>& records)
{
    header.previousX = previousX;
    header.previousY = previousY;
    header.moved = moved;
    header.x = cursorX;
    header.y = cursorY;
    if (changeIndices.empty())
        return moved;
    indices = changeIndices;
    records = changeRecords;
    return true;
}

void MouseImp::ApplyChanges(const MouseChangeHeader& header, const std::vector<uint8_t>& indices,
                            const std::vector<InputRecord>& records)
{
    cursorX = header.x;
    cursorY = header.y;
    // Compared with this mouse's own previous position; the header's moved and previous fields are
    // not used.
    moved = cursorX != previousX || cursorY != previousY;
    previousX = cursorX;
    previousY = cursorY;
    for (InputRecord& r : buttons)
        r = InputRecord();
    // Stored lists may be damaged: walk only the entries both lists have.
    size_t count = std::min(indices.size(), records.size());
    // An index byte can be as high as 255 but there are three buttons, so entries beyond them are
    // dropped.
    for (size_t i = 0; i < count; ++i)
        if (indices[i] < 3)
            buttons[indices[i]] = records[i];
}
} // namespace Input
