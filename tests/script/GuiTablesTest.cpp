// The GUI's script words: a script builds a form with buttons and a group of
// radio buttons and the GUI runs it under scripted mouse input; then the
// words whose wrappers do more than forward, case by case.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "foundation/core/Core_ClassRegistry.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_RadioButton.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/script/ScriptTestSupport.h"

namespace
{
using Strings = std::vector<std::string>;

// The host's one word for scripts: New("GUI::Button") makes an object of a
// registered class, as a level script's host would.
int New(lua_State* state)
{
    Core::Object* object = Core::ClassRegistry::Create(luaL_checkstring(state, 1));
    // An unknown class name gives no object. New then returns no values, and a script that assigns
    // the result gets nil.
    if (!object)
        return 0;
    // The push is virtual, so the userdata gets the words of the object's own class. New keeps no
    // pointer: from here the userdata holds the object.
    object->PushToLua(state);
    return 1;
}

class GuiTablesTest : public ScriptTest, public GuiTest::GuiEnvironment
{
protected:
    void SetUp() override
    {
        // Both bases must be up before the push below: it takes the HUD from the GUI environment
        // and the Lua state from ScriptTest.
        Start();
        ScriptTest::SetUp();
        hud->PushToLua(state);
        SetGlobalFromTop("hud");
        lua_register(state, "New", &New);
    }

    void TearDown() override
    {
        // The reverse of SetUp: ending the script side first releases the forms and controls that
        // scripts still hold while the GUI is running.
        ScriptTest::TearDown();
        Stop();
    }

    // Lua code and the values it returns.
    struct Case
    {
        const char* what;
        const char* code;
        // One string for each returned value, such as "0.25" or "true". A call that returns
        // nothing at the end of a list adds no entry, so cases often count its values with
        // select('#', ...).
        Strings expected;
    };
    // The cases share one Lua state and run in order, so a later one may build on what an earlier
    // one set.
    void RunCases(const std::vector<Case>& cases)
    {
        for (const Case& c : cases)
            EXPECT_EQ(Values(c.code), c.expected) << c.what;
    }

    // A press and a release over (x, y), with the frames the one-frame lag
    // of the hover needs.
    void ClickAt(float x, float y)
    {
        Frames(2, x, y);
        Frame(x, y, kLeft);
        // Without a buttons argument the left button is up; the point is the same, so press and
        // release fall on one control.
        Frame(x, y);
    }
};

TEST_F(GuiTablesTest, AScriptBuildsAFormThatTheMouseThenDrives)
{
    // ipairs counts from 1 but GetControl from 0, so GetControl(2) is the third radio button,
    // "high". Its Y in the group is 5 + 25 * 2 = 55, which puts it at (108 + 10 + 5, 108 + 50 +
    // 55) = (123, 213) on the screen. The button "ok" spans 118 to 198 across and 118 to 142 up,
    // so (150, 130) is inside.
    const Strings built = Values(R"lua(
      local form = New("GUI::Form")
      form:SetName("settings")
      form:SetText("Settings")
      form:SetControlSize({ Width = 320, Height = 240 })
      form:SetPosition(100, 100)
      hud:AddForm(form)

      local ok = New("GUI::Button")
      ok:SetName("ok")
      ok:SetText("OK")
      form:AddControl(ok)
      local size = CreateSize()
      size.Width, size.Height = 80, 24
      ok:SetControlSize(size)
      ok:SetPosition({ X = 10, Y = 10 })

      local group = New("GUI::Control")
      group:SetName("quality")
      form:AddControl(group)
      group:SetPosition(10, 50)
      group:SetControlSize({ Width = 120, Height = 90 })
      for i, name in ipairs({ "low", "medium", "high" }) do
        local radio = New("GUI::RadioButton")
        radio:SetName(name)
        group:AddControl(radio)
        radio:SetPosition({ X = 5, Y = 5 + 25 * (i - 1) })
      end
      group:GetControl("medium"):SetChecked(true)

      local rectangle = ok:GetRectangle()
      return hud:GetForm(0):GetName(), form:GetControlsCount(), group:GetControlsCount(),
             group:GetControl(2):GetName(), group:GetParent():GetName(), rectangle:GetLeft(),
             rectangle:GetBottom(), rectangle:GetWidth(), rectangle:IsInside(150, 130)
    )lua");
    // The form's children: its close button, the button and the group. The
    // button lies at (118, 118) on the screen: the form at (100, 100) and its
    // client area 8 pixels in.
    EXPECT_EQ(built, (Strings{"settings", "3", "3", "high", "settings", "118", "118", "80", "true"}));

    GUI::Control* form = hud->FindForm("settings");
    ASSERT_TRUE(form);
    // Attached before both clicks, so the list below also shows that the click on the radio button
    // sends nothing to "ok".
    log.Attach(*form->FindControl("ok"));
    // The radio button "high" lies at (123, 213), 13 pixels square.
    ClickAt(128, 218);
    ClickAt(150, 130);
    EXPECT_EQ(log.TakeOf("ok"), (Strings{"MouseEnter", "MouseHover", "MouseHover", "MouseDown", "MouseHover",
                                         "Click", "MouseClick", "MouseUp"}));
    // The first chunk's locals are gone, so the controls are found by name. The script had checked
    // "medium"; the click on "high" cleared it, as radio buttons of one parent exclude each other.
    EXPECT_EQ(Values(R"lua(
      local form = hud:GetForm("settings")
      local group = form:GetControl("quality")
      return group:GetControl("low"):GetChecked(), group:GetControl("medium"):GetChecked(),
             group:GetControl("high"):GetChecked(), form:GetControl("ok"):GetFocused()
    )lua"),
              (Strings{"false", "false", "true", "true"}));

    // The close button, 20 pixels square two pixels inside the top right corner.
    ClickAt(408, 328);
    // The form's top right corner is (420, 340), so the close button spans 398 to 418 by 318 to
    // 338 and the click hits its centre. The extra frame gives the HUD an update in which to drop
    // the closed form.
    Frame(300, 300);
    EXPECT_EQ(Values("return select('#', hud:GetForm('settings')), select('#', hud:GetForm(0))"),
              (Strings{"0", "0"}));
}

TEST_F(GuiTablesTest, ControlWordsTakeTheirArgumentsAsTheirTablesSay)
{
    // These are globals because each case below is a chunk of its own and could not see locals.
    // With its close button the form has four children, 0 to 3.
    Run(R"lua(
      form = New("GUI::Form")
      form:SetName("form")
      hud:AddForm(form)
      panel = New("GUI::Control")
      form:AddControl(panel)
      radio = New("GUI::RadioButton")
      form:AddControl(radio)
      button = New("GUI::Button")
      form:AddControl(button)
    )lua");
    // Order matters here. SetPosition() without arguments must keep the 5 set just before it.
    // SetControlSize(12) makes the size zero, so a width of 44 then stands beside a height of 0.
    // Opacities multiply: 0.5 * 0.5 = 0.25. Fractions are cut off: tab index 7.9 becomes 7 and
    // child 1.9 is child 1. Child 4 is the first past the end. The 8 read through the user data is
    // the Y the button got earlier.
    RunCases({
        {"a point",
         "panel:SetPosition({ X = 3, Y = 4 }) return panel:GetPositionX(), panel:GetPositionY()",
         {"3", "4"}},
        {"two numbers", "panel:SetPosition(5, 6) local p = panel:GetPosition() return p.X, p.Y", {"5", "6"}},
        {"no argument", "panel:SetPosition() return panel:GetPositionX()", {"5"}},
        {"one coordinate",
         "panel:SetPositionY(9) return panel:GetPositionX(), panel:GetPositionY()",
         {"5", "9"}},
        {"a radio button takes a point only", "radio:SetPosition(7, 8) return radio:GetPositionX()", {"0"}},
        {"a button takes two numbers too", "button:SetPosition(7, 8) return button:GetPositionY()", {"8"}},
        {"a size",
         "panel:SetControlSize({ Width = 30, Height = 20 }) local s = panel:GetControlSize() "
         "return s.Width, s.Height, s.className",
         {"30", "20", "Size"}},
        {"a size that is no table",
         "panel:SetControlSize(12) return panel:GetWidth(), panel:GetHeight()",
         {"0", "0"}},
        {"one dimension", "panel:SetWidth(44) return panel:GetWidth(), panel:GetHeight()", {"44", "0"}},
        {"visible with its parent",
         "form:SetVisible(false) local v = panel:GetVisible() form:SetVisible(true) "
         "return v, panel:GetVisible()",
         {"false", "true"}},
        {"enabled with its parent",
         "form:SetEnabled(false) local e = panel:GetEnabled() form:SetEnabled(true) "
         "return e, panel:GetEnabled()",
         {"false", "true"}},
        {"the opacity with the parent's",
         "form:SetOpacity(0.5) panel:SetOpacity(0.5) return panel:GetOpacity()",
         {"0.25"}},
        {"a colour",
         "panel:SetTextModulationColor({ R = 1, G = 0.5, B = 0, A = 1 }) "
         "local c = panel:GetTextModulationColor() return c.R, c.G, c.B, c.A, c.className",
         {"1", "0.5", "0", "1", "Color"}},
        {"a tab index stays unsorted", "panel:SetTabIndex(7.9) return panel:GetTabIndex()", {"7"}},
        {"children by index",
         "return form:GetControl(1):GetName(), form:GetControl(1.9):GetName()",
         {"", ""}},
        {"no child there",
         "local n = 0 for _, i in ipairs({ -1, 4, 2^40, 0/0, true, 'none' }) do "
         "n = n + select('#', form:GetControl(i)) end return n",
         {"0"}},
        {"a child by name", "panel:SetName('panel') return form:GetControl('panel'):GetName()", {"panel"}},
        {"no parent", "return select('#', form:GetParent())", {"0"}},
        {"a rectangle is a copy",
         "local r = panel:GetRectangle() r:Translate(100, 100) "
         "return r:GetLeft() - panel:GetRectangle():GetLeft()",
         {"100"}},
        {"user data",
         "panel:SetUserData(button) local d = panel:GetUserData() panel:SetUserData(nil) "
         "return d:GetPositionY(), select('#', panel:GetUserData())",
         {"8", "0"}},
        {"the skin's name", "button:SetSkin('Plain') return button:GetSkin()", {"Plain"}},
        {"checked",
         "radio:SetChecked(true) local c = radio:GetChecked() radio:SetChecked() "
         "return c, radio:GetChecked()",
         {"true", "true"}},
    });

    // A control that holds this one cannot be its user data.
    EXPECT_NE(Error("panel:SetUserData(form)"), "");
    EXPECT_NE(Error("panel:SetUserData(panel)"), "");
    // A wrong child is an error, unlike a wrong size, which SetControlSize takes as zero without
    // raising one.
    EXPECT_NE(Error("panel:AddControl(12)"), "");
}

TEST_F(GuiTablesTest, FormHUDAndRectangleWords)
{
    Run(R"lua(
      first = New("GUI::Form") first:SetName("first") hud:AddForm(first)
      second = New("GUI::Form") second:SetName("second") hud:AddForm(second)
    )lua");
    // LuaZeroize puts a rectangle at the origin with no size, so the numbers do not depend on the
    // form. At 10 by 5 the far corner (10, 5) is still inside, 10.5 is not. Translate(3) lacks its
    // second number and moves nothing, so the next call gives (3, 4), not (6, 4). Spans 0 to 10
    // and 10 to 15 overlap at 10 with width 0, which is not valid; Intersect(b) lacks an argument
    // and adds no value.
    RunCases({
        {"forms by place",
         "return hud:GetForm(1):GetName(), hud:GetForm(0.5):GetName()",
         {"second", "first"}},
        {"no form there",
         "return select('#', hud:GetForm(2)), select('#', hud:GetForm(-1)), "
         "select('#', hud:GetForm({})), select('#', hud:GetForm())",
         {"0", "0", "0", "0"}},
        {"a form by name", "return hud:GetForm('first'):GetName()", {"first"}},
        {"the cursor",
         "hud:ShowCursor(false) local v = hud:IsCursorVisible() hud:ShowCursor(true) "
         "return v, hud:IsCursorVisible(), hud:IsLoading()",
         {"false", "true", "false"}},
        {"no form to add", "hud:AddForm() return select('#', hud:GetForm(2))", {"0"}},
        {"borders and the close button",
         "first:SetCaptionHeight(10) return first:GetCaptionHeight(), "
         "first:GetControl('CloseCloseClose'):GetWidth()",
         {"10", "8"}},
        {"the inactive colour",
         "first:SetInactiveModulationColor({ R = 0.25, G = 0.5, B = 1, A = 1 }) "
         "local c = first:GetInactiveModulationColor() return c.R, c.G, c.B",
         {"0.25", "0.5", "1"}},
        {"modal",
         "second:SetModal(true) return second:GetModal(), hud:GetForm(1):GetModal()",
         {"true", "true"}},
        {"the picture as given", "first:SetPicture('Gray.png') return first:GetPicture()", {"Gray.png"}},
        {"a rectangle's edges",
         "local r = first:GetRectangle() r:LuaZeroize() r:SetSize({ Width = 10, Height = 5 }) "
         "return r:IsInside(10, 5), r:IsInside(10.5, 5), select('#', r:IsInside(1)), "
         "r:GetRight(), r:GetTop()",
         {"true", "false", "0", "10", "5"}},
        {"a size that is no table",
         "local r = first:GetRectangle() r:SetSize('x') local s = r:GetSize() "
         "return s.Width, s.Height",
         {"0", "0"}},
        {"moved, and not by half a call",
         "local r = first:GetRectangle() r:LuaZeroize() r:Translate(3) "
         "r:Translate(3, 4) local p = r:GetPosition() return p.X, p.Y",
         {"3", "4"}},
        {"an overlap, valid or not",
         "local a, b = first:GetRectangle(), first:GetRectangle() "
         "a:LuaZeroize() b:LuaZeroize() a:SetSize({ Width = 10, Height = 10 }) "
         "b:SetPosition({ X = 10, Y = 5 }) b:SetSize({ Width = 5, Height = 5 }) "
         "local o = a:Intersect(a, b) return o:GetLeft(), o:GetWidth(), o:IsValid(), "
         "a:Intersect(b)",
         {"10", "0", "false"}},
    });

    // Close takes the form out at the end of the next update.
    Run("first:Close()");
    Frames(2, 600, 400);
    // With "first" gone, "second" moves from place 1 to 0. Place 1 is then empty and the last call
    // returns nothing, so one string comes back, not two.
    EXPECT_EQ(Values("return hud:GetForm(0):GetName(), hud:GetForm(1)"), Strings{"second"});
}

// A script that keeps the HUD past its end: the HUD's words raise an error
// and read nothing; the forms the script holds live on without a HUD.
TEST_F(GuiTablesTest, AHUDKeptPastItsEndRaisesAnError)
{
    Run("form = New('GUI::Form') form:SetName('kept') hud:AddForm(form)");
    // The script's global hud does not keep the HUD alive: the HUD ends here while its userdata
    // stays in the state.
    hud.reset();
    for (const char* code : {"return hud:IsLoading()", "hud:AddForm(form)", "return hud:GetForm(0)"})
        EXPECT_NE(Error(code).find("the HUD no longer exists"), std::string::npos) << code;
    // Close and Destroy must work with no HUD behind the form; its name can still be read after
    // Destroy because the script's reference keeps the object.
    EXPECT_EQ(Values("form:Close() form:Destroy() return form:GetName()"), Strings{"kept"});
}
} // namespace
