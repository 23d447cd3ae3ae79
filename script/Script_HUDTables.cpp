// Script words of the HUD ("HUD", the one the game owns, pushed by address)
// and of GUI rectangles ("NRectangle": a control's rectangle or one a word
// made, owned by the script). A setter does nothing without its argument.
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_NRectangle.h"
#include "script/Script_Arguments.h"
#include "script/Script_ClassTable.h"
#include "script/Script_Conversions.h"
#include "script/Script_TableLists.h"

namespace Script
{
namespace HUDTablesLocal
{
namespace
{
using GUI::HUD;
using GUI::NRectangle;
using Math::Point2D;

// One constant serves the registration, the argument checks and the push in Intersect, so a
// rectangle made there carries the same class name that the checks ask for.
const char* const kRectangle = "NRectangle";

// ---- HUD

int ShowCursor(lua_State* state, HUD& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.SetCursorVisible(ToBool(state, 1));
    return 0;
}

int IsCursorVisible(lua_State* state, HUD& self)
{
    lua_pushboolean(state, self.IsCursorVisible());
    return 1;
}

int IsLoading(lua_State* state, HUD& self)
{
    lua_pushboolean(state, self.IsLoading());
    return 1;
}

int AddForm(lua_State* state, HUD& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    GUI::Form* form = CheckCounted<GUI::Form>(state, 1, "Form");
    // CheckCounted gives a raw pointer, which is wrapped here because AddForm takes a
    // Core::Pointer.
    self.AddForm(Core::Pointer<GUI::Form>(form));
    return 0;
}

// A form by its place in the forms (counted from 0, truncated) or by name;
// nothing for anything else.
int GetForm(lua_State* state, HUD& self)
{
    // Stays null for a place out of range, an unknown name and an argument of another type alike,
    // so a single check below covers them.
    GUI::Control* found = nullptr;
    size_t index = 0;
    // lua_type looks at the actual type, so the string "2" is searched for as a name and not taken
    // as a place.
    if (lua_type(state, 1) == LUA_TNUMBER)
    {
        // index is used only after ToListIndex has accepted it against the current number of
        // forms. With two forms, 1.9 is cut to 1 and gives the second.
        if (ToListIndex(state, 1, self.GetForms().size(), index))
            found = self.GetForms()[index].Get();
    }
    else if (lua_type(state, 1) == LUA_TSTRING)
    {
        size_t length = 0;
        // The length is taken along, so the name does not depend on a terminating zero and may
        // contain zero bytes.
        const char* name = lua_tolstring(state, 1, &length);
        found = self.FindForm(Core::String(name, length));
    }
    // Returns no value at all; a script that assigns the result sees nil.
    if (!found)
        return 0;
    // The return count below relies on PushToLua leaving one value on the stack.
    found->PushToLua(state);
    return 1;
}

template <int (*F)(lua_State*, HUD&)> constexpr ScriptWord H = &Bound<HUD, F>;

const ScriptMethodEntry kHUDWords[] = {
    {"ShowCursor", H<ShowCursor>}, {"IsCursorVisible", H<IsCursorVisible>},
    {"AddForm", H<AddForm>},       {"GetForm", H<GetForm>},
    {"IsLoading", H<IsLoading>},   {nullptr, nullptr},
};

// ---- NRectangle

int Zeroize(lua_State*, NRectangle& self)
{
    // Assigns over the existing rectangle rather than replacing it, so whoever refers to this
    // object sees the zeros.
    self = NRectangle(0.0f, 0.0f, 0.0f, 0.0f);
    return 0;
}

int SetPosition(lua_State* state, NRectangle& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.SetPosition(LuaGetPoint(state, 1));
    return 0;
}

int GetPosition(lua_State* state, NRectangle& self)
{
    // The position is the left and bottom edges: a rectangle with left 10 and bottom 20 gives X 10
    // and Y 20.
    LuaPushPoint(state, self.GetLeft(), self.GetBottom());
    return 1;
}

int SetSize(lua_State* state, NRectangle& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // Width arrives in x and Height in y. Both are read before either is set, so a table lacking
    // Height raises its error with the rectangle still unchanged. A value that is not a table sets
    // both to 0.
    const Point2D size = LuaGetSize(state, 1);
    self.SetWidth(size.x);
    self.SetHeight(size.y);
    return 0;
}

int GetSize(lua_State* state, NRectangle& self)
{
    LuaPushSize(state, self.GetWidth(), self.GetHeight());
    return 1;
}

// One body for the four setters; the member function is a template argument, so each instance is a
// plain function that R can bind.
template <void (NRectangle::*Set)(float)> int SetValue(lua_State* state, NRectangle& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    (self.*Set)(CheckFloat(state, 1));
    return 0;
}

template <float (NRectangle::*Get)() const> int GetValue(lua_State* state, NRectangle& self)
{
    lua_pushnumber(state, (self.*Get)());
    return 1;
}

// Edges included; no result without both coordinates.
int IsInside(lua_State* state, NRectangle& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const float x = CheckFloat(state, 1);
    const float y = CheckFloat(state, 2);
    lua_pushboolean(state, self.IsInside(x, y));
    return 1;
}

int IsValid(lua_State* state, NRectangle& self)
{
    lua_pushboolean(state, self.IsValid());
    return 1;
}

int Translate(lua_State* state, NRectangle& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    // Both offsets are read before an edge is written, so an error on the second cannot leave the
    // rectangle moved along one axis only.
    const float dx = CheckFloat(state, 1);
    const float dy = CheckFloat(state, 2);
    // Only left and bottom are written, and the width and height setters are not called. With left
    // 10 and dx 5, the new left is 15.
    self.SetLeft(self.GetLeft() + dx);
    self.SetBottom(self.GetBottom() + dy);
    return 0;
}

// The overlap of two rectangles as a new one, also when it is not valid.
int Intersect(lua_State* state, NRectangle&)
{
    if (ArgumentCount(state) < 2)
        return 0;
    // Both rectangles are arguments; the one the word is called on takes no part, which is why its
    // parameter has no name.
    const NRectangle& a = *CheckRecord<NRectangle>(state, 1, kRectangle);
    const NRectangle& b = *CheckRecord<NRectangle>(state, 2, kRectangle);
    NRectangle overlap;
    NRectangle::Intersect(overlap, a, b);
    Core::PushValueToScript(state, overlap, kRectangle);
    return 1;
}

template <int (*F)(lua_State*, NRectangle&)> constexpr ScriptWord R = &Bound<NRectangle, F>;

// GetRight and GetTop have no setter beside them, so scripts can only read those two edges by
// name.
const ScriptMethodEntry kRectangleWords[] = {
    {"LuaZeroize", R<Zeroize>},
    {"SetPosition", R<SetPosition>},
    {"GetPosition", R<GetPosition>},
    {"SetSize", R<SetSize>},
    {"GetSize", R<GetSize>},
    {"SetLeft", R<SetValue<&NRectangle::SetLeft>>},
    {"GetLeft", R<GetValue<&NRectangle::GetLeft>>},
    {"SetBottom", R<SetValue<&NRectangle::SetBottom>>},
    {"GetBottom", R<GetValue<&NRectangle::GetBottom>>},
    {"SetWidth", R<SetValue<&NRectangle::SetWidth>>},
    {"GetWidth", R<GetValue<&NRectangle::GetWidth>>},
    {"SetHeight", R<SetValue<&NRectangle::SetHeight>>},
    {"GetHeight", R<GetValue<&NRectangle::GetHeight>>},
    {"GetRight", R<GetValue<&NRectangle::GetRight>>},
    {"GetTop", R<GetValue<&NRectangle::GetTop>>},
    {"IsInside", R<IsInside>},
    {"IsValid", R<IsValid>},
    {"Translate", R<Translate>},
    {"Intersect", R<Intersect>},
    {nullptr, nullptr},
};

const ScriptClass kHUDClasses[] = {
    {"HUD", nullptr, &ResolveRecord<HUD>, kHUDWords, nullptr},
    {kRectangle, nullptr, &ResolveRecord<NRectangle>, kRectangleWords, nullptr},
};
} // namespace
} // namespace HUDTablesLocal

void AddHUDTables()
{
    using namespace HUDTablesLocal;
    // Each entry is passed by reference from a static array, which stays in place after the loop.
    for (const ScriptClass& scriptClass : kHUDClasses)
        RegisterScriptClass(scriptClass);
}
} // namespace Script
