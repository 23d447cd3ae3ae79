#pragma once

#include "foundation/core/Core_Pointer.h"
#include "foundation/input/Input_Mouse.h"

namespace Input
{
// The mouse: a local one polls the platform once per update; a remote one
// polls nothing and answers from the records set through SetState.
class MouseImp : public Mouse
{
public:
    enum Mode : int32_t
    {
        kLocal = 0,
        kRemote = 1
    };

    // The local mouse becomes the process-wide one.
    static Core::Pointer<Mouse> CreateLocalMouse();
    static Core::Pointer<Mouse> CreateNetworkMouse();

    explicit MouseImp(Mode mode);
    ~MouseImp() override;

    void Update() override;
    void SetPosition(int32_t x, int32_t y) override;
    Math::Point2D GetPosition() override;
    void GetPosition(int32_t& x, int32_t& y) override;
    int32_t GetPositionX() override;
    int32_t GetPositionY() override;
    bool IsInWindow() override;
    bool IsMoved() override { return moved; }
    bool IsPressed(int32_t button) override;
    bool IsTriggered(int32_t button) override;
    bool IsDown(int32_t button) override;
    bool IsUp(int32_t button) override;
    void ShowCursor(bool show) override;
    bool IsCursorVisible() override;
    void SetWindow(PAL::WindowHandle handle) override;
    PAL::WindowHandle GetWindow() override;
    void Reset() override;
    void SetState(const void* bytes, uint32_t size) override;
    void GetState(const uint8_t*& bytes, uint32_t& size) override;
    bool GetChanges(MouseChangeHeader& header, std::vector<uint8_t>& indices,
                    std::vector<InputRecord>& records) override;
    void ApplyChanges(const MouseChangeHeader& header, const std::vector<uint8_t>& indices,
                      const std::vector<InputRecord>& records) override;

    void PushToLua(lua_State* state) override { PushToScriptAs(state, "MouseImp"); }
    const char* GetClassName() const override { return "MouseImp"; }
    uint32_t GetSize() const override { return sizeof(MouseImp); }

    // Forgets the position the waiting check last saw (process-wide; tests).
    static void ResetWaitPosition();

private:
    const InputRecord* Record(int32_t button) const;
    void ReadCursor(int32_t& x, int32_t& y) const;
    // The cursor in client pixels (rows from the top); false without window.
    bool ToClient(int32_t& x, int32_t& row, int32_t& width, int32_t& height) const;

    MouseState state;
    uint8_t stateBytes[kMouseStateSize] = {};
    InputRecord buttons[3];
    Mode mode;
    int32_t previousX = 0, previousY = 0;
    PAL::WindowHandle window = nullptr;
    bool waiting = true;
    bool moved = false;
    int32_t cursorX = 0, cursorY = 0;
    std::vector<uint8_t> changeIndices;
    std::vector<InputRecord> changeRecords;
};
} // namespace Input
