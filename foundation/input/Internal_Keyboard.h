#pragma once

#include "foundation/core/Core_Pointer.h"
#include "foundation/input/Input_Keyboard.h"

namespace Input
{
// The keyboard: a local one reads the platform's 256 virtual keys once per
// update; a remote one is fed through SetState.
class KeyboardImp : public Keyboard
{
public:
    enum Mode : int32_t
    {
        kLocal = 0,
        kRemote = 1
    };
    // Updates a keyboard stays waiting at most while keys are held.
    static constexpr int32_t kMaxWaitUpdates = 120;

    // The local keyboard becomes the process-wide one.
    static Core::Pointer<Keyboard> CreateLocalKeyboard();
    static Core::Pointer<Keyboard> CreateNetworkKeyboard();

    explicit KeyboardImp(Mode mode);
    ~KeyboardImp() override;

    void Update() override;
    bool IsPressed(int32_t code) override;
    bool IsTriggered(int32_t code) override;
    bool IsDown(int32_t code) override;
    bool IsUp(int32_t code) override;
    bool AnyKey() override;
    bool GetPressed(int32_t& code) override;
    bool GetTriggered(int32_t& code) override;
    char GetKeyAsChar(int32_t code) override;
    void Clear() override;
    void Resume() override;
    void SetState(const void* entries, uint32_t size) override;
    void GetState(const uint8_t*& entries, uint32_t& size) override;
    bool GetChanges(std::vector<uint8_t>& indices, std::vector<InputRecord>& records) override;
    void ApplyChanges(const std::vector<uint8_t>& indices, const std::vector<InputRecord>& records) override;
    void SetBreakKey(int32_t code) override { breakKey = code; }
    int32_t GetBreakKey() override { return breakKey; }

    void PushToLua(lua_State* state) override { PushToScriptAs(state, "KeyboardImp"); }
    const char* GetClassName() const override { return "KeyboardImp"; }
    uint32_t GetSize() const override { return sizeof(KeyboardImp); }

    bool IsWaiting() const { return waiting; }

private:
    const InputRecord* Record(int32_t code) const;

    InputRecord keys[256];
    Mode mode;
    std::vector<uint8_t> changeIndices;
    std::vector<InputRecord> changeRecords;
    int32_t breakKey = 22;
    int32_t waitCounter = 0;
    bool waiting = true;
};
} // namespace Input
