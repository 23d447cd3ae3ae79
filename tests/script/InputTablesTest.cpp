// Mouse and keyboard words, on remote devices fed with state records.
#include <gtest/gtest.h>

#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Internal_Keyboard.h"
#include "foundation/input/Internal_Mouse.h"
#include "foundation/pal/PAL_FakeBackend.h"
#include "tests/script/ScriptTestSupport.h"

namespace
{
class InputTablesTest : public ScriptTest
{
protected:
    // As a member, the fake backend is in place before SetUp and outlasts TearDown, which ends the
    // Lua state holding the device.
    PAL::FakeBackendScope backend;
};

TEST_F(InputTablesTest, MouseWords)
{
    Core::Pointer<Input::Mouse> mouse = Input::MouseImp::CreateNetworkMouse();
    Input::MouseState record;
    record.x = 120;
    record.y = 45;
    record.inWindow = true;
    // Only the right button is down, and the script finds it under index 2. Indices 0 and 7 answer
    // false, and IsPressed() without an index returns no value.
    record.buttons[Input::Mouse::kRight].down = 1;
    uint8_t bytes[Input::kMouseStateSize];
    Input::EncodeMouseState(record, bytes);
    mouse->SetState(bytes, sizeof bytes);
    mouse->PushToLua(state);
    SetGlobalFromTop("mouse");
    EXPECT_EQ(
        Values("local p = mouse:GetPosition() "
               "return p.X, p.Y, mouse:GetPositionX(), mouse:IsInWindow(), mouse:IsPressed(2), "
               "mouse:IsPressed(0), mouse:IsPressed(7), select('#', mouse:IsPressed()), getmetatable(mouse)"),
        (std::vector<std::string>{"120", "45", "120", "true", "true", "false", "false", "0", "MouseImp"}));
}

TEST_F(InputTablesTest, KeyboardWords)
{
    Core::Pointer<Input::Keyboard> keyboard = Input::KeyboardImp::CreateNetworkKeyboard();
    Input::InputRecord down;
    down.down = 1;
    uint8_t entry[Input::kKeyboardEntrySize];
    // The entry carries the key's KeyTable value, while the script's words take the index, kKeyD.
    Input::EncodeKeyboardEntry(down, Input::KeyTable[Input::kKeyD], entry);
    keyboard->SetState(entry, sizeof entry);
    keyboard->PushToLua(state);
    SetGlobalFromTop("keyboard");
    // The key indices are pasted into the chunk as text. D is the one key down, so GetPressed
    // returns it, yet no key counts as triggered. GetKeyAsChar returns a number: 97 is the code of
    // a small "a".
    EXPECT_EQ(Values("return keyboard:IsPressed(" + std::to_string(Input::kKeyD) + "), keyboard:IsPressed(" +
                     std::to_string(Input::kKeyS) + "), keyboard:AnyKey(), keyboard:GetPressed(), " +
                     "select('#', keyboard:GetTriggered()), keyboard:GetKeyAsChar(" +
                     std::to_string(Input::kKeyA) + ")"),
              (std::vector<std::string>{"true", "false", "true", std::to_string(Input::kKeyD), "0", "97"}));
}
} // namespace
