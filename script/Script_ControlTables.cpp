// Script words of the GUI's controls: "Control", and "Form", "Button" and
// "RadioButton", which answer the control's words too (a form without
// "UpdatePosition") besides their own. Words that change what a kind of
// control shows (position, visibility, colour, opacity, enabling) run the
// control's own operation, so a button's skin and a form's strips follow.
// A word that needs an argument does nothing when called without one.
// Points, sizes and colours are the scripts' tables; rectangles are copies
// owned by the script.
#include <array>

#include "gui/Gui_Button.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_RadioButton.h"
#include "script/Script_Arguments.h"
#include "script/Script_ClassTable.h"
#include "script/Script_Conversions.h"
#include "script/Script_TableLists.h"

namespace Script
{
namespace ControlTablesLocal
{
namespace
{
using GUI::Control;
using GUI::Form;
using Math::Point2D;

// The length goes along with the text, so a zero byte inside it does not cut the string short; Lua
// makes its own copy.
void PushString(lua_State* state, const Core::String& text)
{
    lua_pushlstring(state, text.data(), text.size());
}

// ---- position and size

// One point, or two numbers x, y.
int SetPosition(lua_State* state, Control& self)
{
    const int count = ArgumentCount(state);
    if (count < 1)
        return 0;
    // The count of arguments picks the form, not their types. SetPosition(10, 20) gives (10, 20),
    // but SetPosition(5) takes the point path, where a number reads as (0, 0); it does not set x
    // alone. Arguments after the second are ignored.
    const Point2D point =
        count == 1 ? LuaGetPoint(state, 1) : Point2D(CheckFloat(state, 1), CheckFloat(state, 2));
    self.SetPosition(point);
    return 0;
}

// A radio button takes one point only: a number in its place reads as (0, 0).
int SetPositionFromPoint(lua_State* state, Control& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // A second argument is not looked at, so SetPosition(10, 20) on a radio button moves it to (0,
    // 0).
    self.SetPosition(LuaGetPoint(state, 1));
    return 0;
}

// Axis 0 is x and 1 is y, here and in the other axis templates.
template <int Axis> int SetPositionAxis(lua_State* state, Control& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const float value = CheckFloat(state, 1);
    // Works on a copy and sends the whole point through SetPosition, so the control's own
    // operation runs as for a full move. At (10, 20), SetPositionY(5) calls SetPosition with (10,
    // 5).
    Point2D point = self.GetPosition();
    (Axis == 0 ? point.x : point.y) = value;
    self.SetPosition(point);
    return 0;
}

int GetPosition(lua_State* state, Control& self)
{
    LuaPushPoint(state, self.GetPosition().x, self.GetPosition().y);
    return 1;
}

template <int Axis> int GetPositionAxis(lua_State* state, Control& self)
{
    lua_pushnumber(state, Axis == 0 ? self.GetPosition().x : self.GetPosition().y);
    return 1;
}

template <int Axis> int SetDimension(lua_State* state, Control& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const float value = CheckFloat(state, 1);
    // The side not named is passed back as it is now: on a control of 100 by 40, SetHeight(60)
    // calls SetControlSize(100, 60).
    if (Axis == 0)
        self.SetControlSize(value, self.GetHeight());
    else
        self.SetControlSize(self.GetWidth(), value);
    return 0;
}

template <int Axis> int GetDimension(lua_State* state, Control& self)
{
    lua_pushnumber(state, Axis == 0 ? self.GetWidth() : self.GetHeight());
    return 1;
}

int SetControlSize(lua_State* state, Control& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // A size table is read into a point, with the width in x and the height in y.
    const Point2D size = LuaGetSize(state, 1);
    self.SetControlSize(size.x, size.y);
    return 0;
}

int GetControlSize(lua_State* state, Control& self)
{
    LuaPushSize(state, self.GetWidth(), self.GetHeight());
    return 1;
}

int UpdatePosition(lua_State*, Control& self)
{
    self.UpdatePosition();
    return 0;
}

// ---- text, names, skin and font

template <void (*Apply)(Control&, const Core::String&)> int SetString(lua_State* state, Control& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    size_t length = 0;
    // Raises a Lua error for a value that is neither string nor number; a number is converted to
    // text. It runs before the Core::String is built, because an error raised later could leave
    // without running that string's destructor.
    const char* text = luaL_checklstring(state, 1, &length);
    Apply(self, Core::String(text, length));
    return 0;
}

template <const Core::String& (Control::*Get)() const> int GetString(lua_State* state, Control& self)
{
    PushString(state, (self.*Get)());
    return 1;
}

// This and the next three wrappers give the setters the one plain signature that SetString takes
// as its template argument.
void ApplySkin(Control& self, const Core::String& name)
{
    self.SetSkin(name);
}

void ApplyText(Control& self, const Core::String& text)
{
    self.SetText(text);
}

void ApplyFont(Control& self, const Core::String& name)
{
    self.SetFont(name);
}

void ApplyName(Control& self, const Core::String& name)
{
    self.SetName(name);
}

// ---- flags and numbers

template <void (Control::*Set)(bool)> int SetFlag(lua_State* state, Control& self)
{
    // The setter is a template argument, so one body serves visibility, enabling and tab stops. A
    // call through a member pointer still dispatches virtually, so where the setter is virtual the
    // override of a form or button runs.
    if (ArgumentCount(state) < 1)
        return 0;
    (self.*Set)(ToBool(state, 1));
    return 0;
}

template <bool (Control::*Get)() const> int GetFlag(lua_State* state, Control& self)
{
    lua_pushboolean(state, (self.*Get)());
    return 1;
}

int SetOpacity(lua_State* state, Control& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.SetOpacity(CheckFloat(state, 1));
    return 0;
}

int GetOpacity(lua_State* state, Control& self)
{
    // Reads the effective opacity, so the number may differ from the one last given to SetOpacity.
    lua_pushnumber(state, self.GetEffectiveOpacity());
    return 1;
}

// Stored as an integer; the parent's tab stops are not sorted again.
int SetTabIndex(lua_State* state, Control& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.SetTabIndex(CheckInt32(state, 1));
    return 0;
}

int GetTabIndex(lua_State* state, Control& self)
{
    // Pushed signed, unlike the ids and counts, so a tab index of -1 reads back as -1.
    PushSigned(state, self.GetTabIndex());
    return 1;
}

// ---- colours

template <void (Control::*Set)(const Math::Vector4D&)> int SetColor(lua_State* state, Control& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    (self.*Set)(LuaGetColor(state, 1));
    return 0;
}

template <const Math::Vector4D& (Control::*Get)() const> int GetColor(lua_State* state, Control& self)
{
    const Math::Vector4D& c = (self.*Get)();
    LuaPushColor(state, c.x, c.y, c.z, c.w);
    return 1;
}

// ---- the tree and the rest

int Destroy(lua_State*, Control& self)
{
    // Keep this the last use of self: the word touches nothing of the control once it has been
    // destroyed.
    self.Destroy();
    return 0;
}

template <const GUI::NRectangle& (Control::*Get)() const> int GetRectangle(lua_State* state, Control& self)
{
    // The getter returns a reference to the control's own rectangle; building a new NRectangle
    // from it makes the copy, so a script that changes the result does not move the control.
    Core::PushValueToScript(state, GUI::NRectangle((self.*Get)()), "NRectangle");
    return 1;
}

// An engine object, or nil to forget the one stored. A control that holds
// this one is refused with an error: the two would keep each other alive.
int SetUserData(lua_State* state, Control& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // nil is sorted out first and becomes a null pointer, which clears the stored object; other
    // values must pass the check for a counted engine object.
    Core::Object* object =
        lua_isnil(state, 1) ? nullptr : CheckCounted<Core::Object>(state, 1, "engine object");
    // A false result is the refusal. With reference counts, a control and an object that hold each
    // other would both stay above zero after the last outside reference is gone. luaL_error does
    // not return, so the line after it is reached on success alone.
    if (!self.SetUserData(object))
        return luaL_error(state, "SetUserData: the object holds this control");
    return 0;
}

int GetUserData(lua_State* state, Control& self)
{
    Core::Object* object = self.GetUserData();
    // No result is pushed, which a script sees as nil when it assigns the call to a variable.
    if (!object)
        return 0;
    object->PushToLua(state);
    return 1;
}

int AddControl(lua_State* state, Control& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    Control* child = CheckCounted<Control>(state, 1, "Control");
    // The child is handed over as a counted pointer, so the parent can share in keeping it alive
    // and does not depend on the script's value.
    self.AddControl(Core::Pointer<Control>(child));
    return 0;
}

// A child by index (truncated) or by name; nothing when there is none.
int GetControl(lua_State* state, Control& self)
{
    Control* found = nullptr;
    size_t index = 0;
    // Compares the exact type instead of using lua_isnumber, which also accepts strings that look
    // like numbers. A child named "12" is thus searched for by name when the script passes "12".
    if (lua_type(state, 1) == LUA_TNUMBER)
    {
        // index may be used only after ToListIndex has returned true for the current number of
        // children; otherwise found stays null and the word returns nothing.
        if (ToListIndex(state, 1, self.GetChildren().size(), index))
            found = self.GetChildren()[index].Get();
    }
    else if (lua_type(state, 1) == LUA_TSTRING)
    {
        size_t length = 0;
        // The value is already known to be a string, so lua_tolstring converts nothing here and
        // cannot return null.
        const char* name = lua_tolstring(state, 1, &length);
        found = self.FindControl(Core::String(name, length));
    }
    // Covers a number out of range, an unknown name, an argument of another type and a call
    // without arguments.
    if (!found)
        return 0;
    found->PushToLua(state);
    return 1;
}

int GetParent(lua_State* state, Control& self)
{
    // A control without a parent returns no result, so a script can climb the tree until it gets
    // nil.
    if (!self.GetParent())
        return 0;
    self.GetParent()->PushToLua(state);
    return 1;
}

int GetControlsCount(lua_State* state, Control& self)
{
    PushUnsigned(state, static_cast<uint32_t>(self.GetChildren().size()));
    return 1;
}

// ---- forms

int Close(lua_State*, Form& self)
{
    self.Close(nullptr);
    return 0;
}

// Forms need their own flag templates: a pointer to a member of Form does not convert to a pointer
// to a member of Control, so SetFlag and GetFlag cannot take one.
template <void (Form::*Set)(bool)> int SetFormFlag(lua_State* state, Form& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    (self.*Set)(ToBool(state, 1));
    return 0;
}

template <bool (Form::*Get)() const> int GetFormFlag(lua_State* state, Form& self)
{
    lua_pushboolean(state, (self.*Get)());
    return 1;
}

// Serves the caption height, the bottom border height and the left and right border widths, which
// share this setter signature.
template <void (Form::*Set)(float)> int SetBorder(lua_State* state, Form& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    (self.*Set)(CheckFloat(state, 1));
    return 0;
}

template <float (Form::*Get)() const> int GetBorder(lua_State* state, Form& self)
{
    lua_pushnumber(state, (self.*Get)());
    return 1;
}

// The picture's file as given: no folder is added.
int SetPicture(lua_State* state, Form& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    size_t length = 0;
    const char* name = luaL_checklstring(state, 1, &length);
    self.SetPicture(Core::String(name, length));
    return 0;
}

int GetPicture(lua_State* state, Form& self)
{
    PushString(state, self.GetPicture());
    return 1;
}

int SetInactiveColor(lua_State* state, Form& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.SetInactiveModulationColor(LuaGetColor(state, 1));
    return 0;
}

int GetInactiveColor(lua_State* state, Form& self)
{
    const Math::Vector4D& c = self.GetInactiveModulationColor();
    LuaPushColor(state, c.x, c.y, c.z, c.w);
    return 1;
}

// ---- radio buttons

int SetChecked(lua_State* state, GUI::RadioButton& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.SetChecked(ToBool(state, 1));
    return 0;
}

int GetChecked(lua_State* state, GUI::RadioButton& self)
{
    lua_pushboolean(state, self.GetChecked());
    return 1;
}

// ---- the tables

// A word written for a control, run on an object of the class T a table
// resolves (the control inside it).
template <class T, int (*F)(lua_State*, Control&)> int OnControl(lua_State* state, void* self)
{
    // The cast goes to T first, and the compiler then converts T to its Control base. Casting the
    // void* straight to Control would give a wrong address if the base did not sit at the start of
    // T.
    return F(state, *static_cast<T*>(self));
}

// Has to equal the number of rows in ControlWords. With a larger value the spare rows would be
// null, and a null row ends a table, so words placed after it would be lost; a smaller value does
// not compile.
constexpr size_t kControlWordCount = 45;

// The control's words in table order, "UpdatePosition" last.
template <class T> constexpr std::array<ScriptMethodEntry, kControlWordCount> ControlWords()
{
    // Two positions matter to other code: RadioControlWords replaces row 0, and kFormWords drops
    // the last row. Put new words between them and raise kControlWordCount.
    return {{
        {"SetPosition", &OnControl<T, SetPosition>},
        {"SetPositionX", &OnControl<T, SetPositionAxis<0>>},
        {"SetPositionY", &OnControl<T, SetPositionAxis<1>>},
        {"GetPosition", &OnControl<T, GetPosition>},
        {"GetPositionX", &OnControl<T, GetPositionAxis<0>>},
        {"GetPositionY", &OnControl<T, GetPositionAxis<1>>},
        {"SetWidth", &OnControl<T, SetDimension<0>>},
        {"GetWidth", &OnControl<T, GetDimension<0>>},
        {"SetHeight", &OnControl<T, SetDimension<1>>},
        {"GetHeight", &OnControl<T, GetDimension<1>>},
        {"SetControlSize", &OnControl<T, SetControlSize>},
        {"GetControlSize", &OnControl<T, GetControlSize>},
        {"SetSkin", &OnControl<T, SetString<ApplySkin>>},
        {"GetSkin", &OnControl<T, GetString<&Control::GetSkinName>>},
        {"SetText", &OnControl<T, SetString<ApplyText>>},
        {"GetText", &OnControl<T, GetString<&Control::GetText>>},
        {"SetVisible", &OnControl<T, SetFlag<&Control::SetVisible>>},
        {"GetVisible", &OnControl<T, GetFlag<&Control::IsVisible>>},
        {"SetFont", &OnControl<T, SetString<ApplyFont>>},
        {"GetFont", &OnControl<T, GetString<&Control::GetFontName>>},
        {"SetModulationColor", &OnControl<T, SetColor<&Control::SetModulationColor>>},
        {"GetModulationColor", &OnControl<T, GetColor<&Control::GetModulationColor>>},
        {"SetTextModulationColor", &OnControl<T, SetColor<&Control::SetTextModulationColor>>},
        {"GetTextModulationColor", &OnControl<T, GetColor<&Control::GetTextModulationColor>>},
        {"SetOpacity", &OnControl<T, SetOpacity>},
        {"GetOpacity", &OnControl<T, GetOpacity>},
        {"SetEnabled", &OnControl<T, SetFlag<&Control::SetEnabled>>},
        {"GetEnabled", &OnControl<T, GetFlag<&Control::IsEnabled>>},
        {"SetName", &OnControl<T, SetString<ApplyName>>},
        {"GetName", &OnControl<T, GetString<&Control::GetName>>},
        {"SetTabStop", &OnControl<T, SetFlag<&Control::SetTabStop>>},
        {"GetTabStop", &OnControl<T, GetFlag<&Control::GetTabStop>>},
        {"SetTabIndex", &OnControl<T, SetTabIndex>},
        {"GetTabIndex", &OnControl<T, GetTabIndex>},
        {"Destroy", &OnControl<T, Destroy>},
        {"GetRectangle", &OnControl<T, GetRectangle<&Control::GetRectangle>>},
        {"GetClientRectangle", &OnControl<T, GetRectangle<&Control::GetClientRectangle>>},
        {"GetFocused", &OnControl<T, GetFlag<&Control::IsFocused>>},
        {"SetUserData", &OnControl<T, SetUserData>},
        {"GetUserData", &OnControl<T, GetUserData>},
        {"AddControl", &OnControl<T, AddControl>},
        {"GetControl", &OnControl<T, GetControl>},
        {"GetParent", &OnControl<T, GetParent>},
        {"GetControlsCount", &OnControl<T, GetControlsCount>},
        {"UpdatePosition", &OnControl<T, UpdatePosition>},
    }};
}

// The first count entries of a, then those of b, then the entry that ends a table.
template <size_t A, size_t B, size_t Count = A>
constexpr std::array<ScriptMethodEntry, Count + B + 1> Table(const std::array<ScriptMethodEntry, A>& a,
                                                             const std::array<ScriptMethodEntry, B>& b)
{
    // Count must not exceed A. For the form, 44 control words and 19 of its own give 64 rows: the
    // own words fill 44 to 62 and the end row is 63. For the radio button, 45 + 2 + 1 gives 48.
    std::array<ScriptMethodEntry, Count + B + 1> table{};
    for (size_t i = 0; i < Count; ++i)
        table[i] = a[i];
    for (size_t i = 0; i < B; ++i)
        table[Count + i] = b[i];
    // Readers of the table get a bare pointer from data() and no length, so this row is what marks
    // the end.
    table[Count + B] = {nullptr, nullptr};
    return table;
}

// Lets Table add just the end row for controls that have no words of their own; its second loop
// then runs zero times.
constexpr std::array<ScriptMethodEntry, 0> kNoMoreWords{};

template <int (*F)(lua_State*, Form&)> constexpr ScriptWord FormWord = &Bound<Form, F>;

// The size 19 is repeated in kFormWords. A new form word needs both changed, and the build fails
// if they differ.
constexpr std::array<ScriptMethodEntry, 19> kFormOwnWords{{
    {"Close", FormWord<Close>},
    {"SetModal", FormWord<SetFormFlag<&Form::SetModal>>},
    {"GetModal", FormWord<GetFormFlag<&Form::GetModal>>},
    {"SetShowOnlyControls", FormWord<SetFormFlag<&Form::SetShowOnlyControls>>},
    {"GetShowOnlyControls", FormWord<GetFormFlag<&Form::GetShowOnlyControls>>},
    {"SetPicture", FormWord<SetPicture>},
    {"GetPicture", FormWord<GetPicture>},
    {"SetInactiveModulationColor", FormWord<SetInactiveColor>},
    {"GetInactiveModulationColor", FormWord<GetInactiveColor>},
    {"SetCloseButtonVisible", FormWord<SetFormFlag<&Form::SetCloseButtonVisible>>},
    {"GetCloseButtonVisible", FormWord<GetFormFlag<&Form::GetCloseButtonVisible>>},
    {"SetCaptionHeight", FormWord<SetBorder<&Form::SetCaptionHeight>>},
    {"GetCaptionHeight", FormWord<GetBorder<&Form::GetCaptionHeight>>},
    {"SetBottomBorderHeight", FormWord<SetBorder<&Form::SetBottomBorderHeight>>},
    {"GetBottomBorderHeight", FormWord<GetBorder<&Form::GetBottomBorderHeight>>},
    {"SetLeftBorderWidth", FormWord<SetBorder<&Form::SetLeftBorderWidth>>},
    {"GetLeftBorderWidth", FormWord<GetBorder<&Form::GetLeftBorderWidth>>},
    {"SetRightBorderWidth", FormWord<SetBorder<&Form::SetRightBorderWidth>>},
    {"GetRightBorderWidth", FormWord<GetBorder<&Form::GetRightBorderWidth>>},
}};

// These use Bound and not OnControl, because the functions take the radio button itself and not
// its Control base.
constexpr std::array<ScriptMethodEntry, 2> kRadioOwnWords{{
    {"SetChecked", &Bound<GUI::RadioButton, SetChecked>},
    {"GetChecked", &Bound<GUI::RadioButton, GetChecked>},
}};

constexpr auto RadioControlWords()
{
    auto words = ControlWords<GUI::RadioButton>();
    // Row 0 is "SetPosition". The name stays and the function behind it changes to the one that
    // takes a point alone; "SetPositionX" and "SetPositionY" keep the common versions.
    words[0].word = &OnControl<GUI::RadioButton, SetPositionFromPoint>;
    return words;
}

constexpr auto kControlWords = Table(ControlWords<Control>(), kNoMoreWords);
constexpr auto kButtonWords = Table(ControlWords<GUI::Button>(), kNoMoreWords);
// Count is spelled out as 45 - 1 = 44, which leaves out "UpdatePosition", the last control word.
// As Count comes third, the two sizes before it have to be written as well.
constexpr auto kFormWords =
    Table<kControlWordCount, 19, kControlWordCount - 1>(ControlWords<Form>(), kFormOwnWords);
constexpr auto kRadioWords = Table(RadioControlWords(), kRadioOwnWords);

// Each row's resolver and word table must name the same class, since OnControl casts the resolved
// void* back to it. The arrays behind data() are namespace constants, so the pointers outlive
// registration. Controls have no properties here, hence the null at the end of each row.
const ScriptClass kControlClasses[] = {
    {"Control", nullptr, &ResolveCounted<Control>, kControlWords.data(), nullptr},
    {"Form", nullptr, &ResolveCounted<Form>, kFormWords.data(), nullptr},
    {"Button", nullptr, &ResolveCounted<GUI::Button>, kButtonWords.data(), nullptr},
    {"RadioButton", nullptr, &ResolveCounted<GUI::RadioButton>, kRadioWords.data(), nullptr},
};
} // namespace
} // namespace ControlTablesLocal

// Registers the four control classes from their constant descriptions; no Lua state is needed at
// this point.
void AddControlTables()
{
    using namespace ControlTablesLocal;
    for (const ScriptClass& scriptClass : kControlClasses)
        RegisterScriptClass(scriptClass);
}
} // namespace Script
