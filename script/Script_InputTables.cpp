// Script words of the mouse ("MouseImp") and the keyboard ("KeyboardImp").
// Buttons and keys are numbers (engine codes); a word that needs one does
// nothing without it.
#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "script/Script_Arguments.h"
#include "script/Script_ClassTable.h"
#include "script/Script_Conversions.h"
#include "script/Script_TableLists.h"

namespace Script
{
namespace InputTablesLocal
{
namespace
{
using Input::Keyboard;
using Input::Mouse;

int MouseGetPosition(lua_State* state, Mouse& self)
{
    // Taken once into a local, so both coordinates come from the same call.
    const Math::Point2D p = self.GetPosition();
    LuaPushPoint(state, p.x, p.y);
    return 1;
}

// The parameter type has no const, and a pointer to a const member function would not convert to
// it; a getter declared const needs a template of its own, or a changed parameter.
template <int32_t (Mouse::*Get)()> int MouseCoordinate(lua_State* state, Mouse& self)
{
    PushSigned(state, (self.*Get)());
    return 1;
}

template <bool (Mouse::*Get)()> int MouseFlag(lua_State* state, Mouse& self)
{
    lua_pushboolean(state, (self.*Get)());
    return 1;
}

// Without a button the word returns no value. In a script condition that counts as false, the same
// as a button that fails the test.
template <bool (Mouse::*Test)(int32_t)> int MouseButton(lua_State* state, Mouse& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const int32_t button = CheckInt32(state, 1);
    lua_pushboolean(state, (self.*Test)(button));
    return 1;
}

template <int (*F)(lua_State*, Mouse&)> constexpr ScriptWord M = &Bound<Mouse, F>;

const ScriptMethodEntry kMouseWords[] = {
    {"GetPosition", M<MouseGetPosition>},
    {"GetPositionX", M<MouseCoordinate<&Mouse::GetPositionX>>},
    {"GetPositionY", M<MouseCoordinate<&Mouse::GetPositionY>>},
    {"IsInWindow", M<MouseFlag<&Mouse::IsInWindow>>},
    {"IsMoved", M<MouseFlag<&Mouse::IsMoved>>},
    {"IsPressed", M<MouseButton<&Mouse::IsPressed>>},
    {"IsTriggered", M<MouseButton<&Mouse::IsTriggered>>},
    {"IsDown", M<MouseButton<&Mouse::IsDown>>},
    {"IsUp", M<MouseButton<&Mouse::IsUp>>},
    {"IsCursorVisible", M<MouseFlag<&Mouse::IsCursorVisible>>},
    {nullptr, nullptr},
};

// The keyboard's counterpart of MouseButton. The four tests differ only in the member function
// given as template argument, so a further test of this shape needs just a table entry.
template <bool (Keyboard::*Test)(int32_t)> int KeyTest(lua_State* state, Keyboard& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const int32_t code = CheckInt32(state, 1);
    lua_pushboolean(state, (self.*Test)(code));
    return 1;
}

int KeyAnyKey(lua_State* state, Keyboard& self)
{
    lua_pushboolean(state, self.AnyKey());
    return 1;
}

// The code of the first key that qualifies, or nothing.
template <bool (Keyboard::*Find)(int32_t&)> int KeyFind(lua_State* state, Keyboard& self)
{
    // Filled in by Find and used only when Find returns true. The starting 0 never reaches the
    // script: when no key qualifies, the word returns nothing.
    int32_t code = 0;
    if (!(self.*Find)(code))
        return 0;
    PushSigned(state, code);
    return 1;
}

// The character code the key types (0 for none).
int KeyGetKeyAsChar(lua_State* state, Keyboard& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const int32_t code = CheckInt32(state, 1);
    // Plain char may be signed, and the cast keeps codes above 127 positive: the byte 233 would
    // otherwise arrive as -23.
    lua_pushnumber(state, static_cast<unsigned char>(self.GetKeyAsChar(code)));
    return 1;
}

template <int (*F)(lua_State*, Keyboard&)> constexpr ScriptWord K = &Bound<Keyboard, F>;

const ScriptMethodEntry kKeyboardWords[] = {
    {"IsPressed", K<KeyTest<&Keyboard::IsPressed>>},
    {"IsTriggered", K<KeyTest<&Keyboard::IsTriggered>>},
    {"IsDown", K<KeyTest<&Keyboard::IsDown>>},
    {"IsUp", K<KeyTest<&Keyboard::IsUp>>},
    {"AnyKey", K<KeyAnyKey>},
    {"GetPressed", K<KeyFind<&Keyboard::GetPressed>>},
    {"GetTriggered", K<KeyFind<&Keyboard::GetTriggered>>},
    {"GetKeyAsChar", K<KeyGetKeyAsChar>},
    {nullptr, nullptr},
};

// Neither class names another as its base, so each answers only the words of its own table.
const ScriptClass kInputClasses[] = {
    {"MouseImp", nullptr, &ResolveCounted<Mouse>, kMouseWords, nullptr},
    {"KeyboardImp", nullptr, &ResolveCounted<Keyboard>, kKeyboardWords, nullptr},
};
} // namespace
} // namespace InputTablesLocal

void AddInputTables()
{
    using namespace InputTablesLocal;
    // Registers the mouse and then the keyboard; a new input class needs only an entry in
    // kInputClasses.
    for (const ScriptClass& scriptClass : kInputClasses)
        RegisterScriptClass(scriptClass);
}
} // namespace Script
