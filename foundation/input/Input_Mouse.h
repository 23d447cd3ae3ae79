#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/input/Input_InputRecord.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/pal/PAL_Backend.h"

namespace Input
{
// The 28-byte state record exchanged with a remote mouse (little-endian):
// three 5-byte button records (left, middle, right), a pad byte, x and y as
// int32 (client pixels, y from the bottom), in-window, moved and
// cursor-visible bytes and a pad byte.
struct MouseState
{
    InputRecord buttons[3];
    int32_t x = 0, y = 0;
    bool inWindow = false, moved = false, cursorVisible = false;
};
constexpr uint32_t kMouseStateSize = 28;
void EncodeMouseState(const MouseState& state, uint8_t bytes[kMouseStateSize]);
MouseState DecodeMouseState(const uint8_t bytes[kMouseStateSize]);

// The per-update header of the mouse's changes (20 bytes when stored:
// previous x, y int32, moved byte and three pad bytes, x, y int32; screen pixels).
struct MouseChangeHeader
{
    int32_t previousX = 0, previousY = 0;
    bool moved = false;
    int32_t x = 0, y = 0;
};
constexpr uint32_t kMouseChangeHeaderSize = 20;
void EncodeMouseChangeHeader(const MouseChangeHeader& header, uint8_t bytes[kMouseChangeHeaderSize]);
MouseChangeHeader DecodeMouseChangeHeader(const uint8_t bytes[kMouseChangeHeaderSize]);

// The engine's mouse. Buttons: 0 left, 1 middle, 2 right; other indices read
// as false. Positions are client pixels, x from the left and y from the
// bottom edge, clamped to the client area.
class Mouse : public Core::Object
{
public:
    enum Button
    {
        kLeft = 0,
        kMiddle = 1,
        kRight = 2
    };

    virtual void Update() = 0;
    virtual void SetPosition(int32_t x, int32_t y) = 0;
    // The integer position as two floats.
    virtual Math::Point2D GetPosition() = 0;
    virtual void GetPosition(int32_t& x, int32_t& y) = 0;
    virtual int32_t GetPositionX() = 0;
    virtual int32_t GetPositionY() = 0;
    virtual bool IsInWindow() = 0;
    virtual bool IsMoved() = 0;
    virtual bool IsPressed(int32_t button) = 0;
    virtual bool IsTriggered(int32_t button) = 0;
    virtual bool IsDown(int32_t button) = 0;
    virtual bool IsUp(int32_t button) = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual bool IsCursorVisible() = 0;
    virtual void SetWindow(PAL::WindowHandle window) = 0;
    virtual PAL::WindowHandle GetWindow() = 0;
    virtual void Reset() = 0;
    // Remote mice only: a block of exactly 28 bytes.
    virtual void SetState(const void* bytes, uint32_t size) = 0;
    // Local mice: the 28-byte record (owned by the mouse); remote: null and 0.
    virtual void GetState(const uint8_t*& bytes, uint32_t& size) = 0;
    virtual bool GetChanges(MouseChangeHeader& header, std::vector<uint8_t>& indices,
                            std::vector<InputRecord>& records) = 0;
    virtual void ApplyChanges(const MouseChangeHeader& header, const std::vector<uint8_t>& indices,
                              const std::vector<InputRecord>& records) = 0;

    // The process-wide (local) mouse; no reference added.
    static Mouse* GetInstance();

protected:
    static void SetInstance(Mouse* mouse);
};
} // namespace Input
