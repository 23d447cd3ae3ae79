// The game's HUD driven by a level script, as a host that hands scripts the
// HUD and the class registry would: controls destroyed and moved with the
// control words while the script lets go of its own references, the game
// saved and loaded in between, and the mouse clicking what is left.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/core/Core_ClassRegistry.h"
#include "foundation/input/Input_Mouse.h"
#include "gui/Gui_HUD.h"
#include "tests/framework/support/LiveLevelScriptTest.h"

namespace
{
// New("GUI::Form") makes an object of a registered class.
int NewRegistered(lua_State* state)
{
    Core::Object* object = Core::ClassRegistry::Create(luaL_checkstring(state, 1));
    if (!object)
        return 0;
    object->PushToLua(state);
    return 1;
}

// Forms of 150 x 120 side by side: "A" at (10, 10), "B" at (165, 10); a
// form's client area starts 8 pixels right of and above its corner.
const char* const kGuiHelpers = R"lua(
  function MakeForm(name, x, y)
    local form = New("GUI::Form")
    form:SetName(name)
    form:SetControlSize({ Width = 150, Height = 120 })
    form:SetPosition(x, y)
    hud:AddForm(form)
    return form
  end
  function AddPlain(parent, name, x, y, w, h)
    local control = New("GUI::Control")
    control:SetName(name)
    control:SetTabStop(false)
    parent:AddControl(control)
    control:SetControlSize({ Width = w, Height = h })
    control:SetPosition(x, y)
    return control
  end
)lua";

class HUDWordsTest : public FrameworkTest::LiveLevelScriptTest
{
protected:
    void SetUp() override
    {
        LiveLevelScriptTest::SetUp();
        game->GetHUD()->PushToLua(state);
        SetGlobalFromTop("hud");
        lua_register(state, "New", &NewRegistered);
        Run(kGuiHelpers);
        saveName = "hudwords_" + std::to_string(getpid());
    }

    void TearDown() override
    {
        std::remove((std::string(Zemira::Game::GetDirectory().c_str()) + "/Saves/" + saveName).c_str());
        LiveLevelScriptTest::TearDown();
    }

    // A press and a release of the left button at a client pixel (y up).
    void ClickAt(int32_t x, int32_t y)
    {
        harness.MoveMouse(x, y);
        harness.RunFrames(2);
        harness.PressButton(Input::Mouse::kLeft);
        harness.RunFrames(1);
        harness.ReleaseButton(Input::Mouse::kLeft);
        harness.RunFrames(2);
    }

    // The names of the HUD's forms, and of the children of each ("B:panel").
    std::vector<std::string> Tree() const
    {
        std::vector<std::string> names;
        for (const Core::Pointer<GUI::Control>& form : game->GetHUD()->GetForms())
        {
            names.push_back(form->GetName().c_str());
            for (const Core::Pointer<GUI::Control>& child : form->GetChildren())
                names.push_back(std::string(form->GetName().c_str()) + ":" + child->GetName().c_str());
        }
        return names;
    }

    // Saves through the game's word, builds form "C" after it, loads the save
    // back: the tree that load left (without "C" when it took).
    std::vector<std::string> SavedAndLoaded()
    {
        Run("Game:Save('" + saveName + "')");
        harness.RunFrames(1);
        Run("MakeForm('C', 10, 135)");
        Run("Game:Load('" + saveName + "')");
        harness.RunFrames(2);
        return Tree();
    }

    std::string saveName;
};

using ControlNames = std::vector<std::string>;

// A form and a panel destroyed with the control words, whose children the
// script does not keep: the game's save, taken while they wait in their
// removal lists, writes no child they let go (the sanitised build stops on
// the write) and loads back to the GUI the next update leaves.
TEST_F(HUDWordsTest, DestroyedControlsSavedInTheirRemovalWindowLoadBack)
{
    Run(R"lua(
      local a = MakeForm("A", 10, 10)
      AddPlain(a, "added", 10, 10, 40, 20)
      local panel = AddPlain(MakeForm("B", 165, 10), "panel", 5, 5, 120, 80)
      AddPlain(panel, "pressed", 10, 10, 40, 20)
      AddPlain(panel, "added", 60, 10, 40, 20)
    )lua");
    // "pressed" lies at (188, 33) in the window.
    ClickAt(200, 40);
    GUI::Control* panel = game->GetHUD()->FindForm("B")->FindControl("panel");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetRememberedChild(), nullptr);
    EXPECT_EQ(panel->GetRememberedChild()->GetName(), "pressed");

    Run(R"lua(
      hud:GetForm("A"):Destroy()
      hud:GetForm("B"):GetControl("panel"):Destroy()
    )lua");
    harness.RunFrames(1);
    Run("collectgarbage()");
    EXPECT_EQ(SavedAndLoaded(), (ControlNames{"B", "B:CloseCloseClose"}));
}

// A close button moved to another form with GetControl and AddControl: once
// its first form is destroyed and let go of, a click on it runs nothing of
// that form (the sanitised build stops on the call) and the game still saves
// and loads; a moved close button whose first form lives closes that form.
TEST_F(HUDWordsTest, ACloseButtonMovedToAnotherFormCallsNoFormThatIsGone)
{
    Run(R"lua(
      local a = MakeForm("A", 10, 10)
      local b = MakeForm("B", 165, 10)
      b:AddControl(a:GetControl("CloseCloseClose"))
      a:Destroy()
    )lua");
    harness.RunFrames(2);
    Run("collectgarbage()");
    ASSERT_EQ(Tree(), (ControlNames{"B", "B:CloseCloseClose", "B:CloseCloseClose"}));
    // A's button kept its place, (120, 90) in B's client area: (293, 108).
    ClickAt(303, 118);
    EXPECT_EQ(Tree(), (ControlNames{"B", "B:CloseCloseClose", "B:CloseCloseClose"}));
    EXPECT_EQ(SavedAndLoaded(), (ControlNames{"B", "B:CloseCloseClose", "B:CloseCloseClose"}));

    Run(R"lua(
      local button = MakeForm("C", 10, 10):GetControl("CloseCloseClose")
      button:SetName("moved")
      hud:GetForm("B"):AddControl(button)
      button:SetPosition(10, 10)
    )lua");
    // At (183, 28) in the window.
    ClickAt(193, 38);
    EXPECT_EQ(Tree(), (ControlNames{"B", "B:CloseCloseClose", "B:CloseCloseClose", "B:moved"}));
}
} // namespace
