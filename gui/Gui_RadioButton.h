#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "gui/Gui_Delegates.h"
#include "gui/Gui_SkinnedControl.h"

namespace GUI
{
// A check mark of a group: the radio buttons among the children of one
// parent. Checking one unchecks every other checked radio button there; the
// parent checks its first enabled one at its first update when none is.
// Drawn as a nine-part skin with ten states, five looks unchecked and the
// same five checked; it has no caption.
//
// While the button or an ancestor is disabled its mouse and focus events are
// dropped: the look stays and no listener runs.
class RadioButton : public SkinnedControl
{
public:
    // Skin states of the looks; a checked look is kCheckedOffset further on.
    enum Look : uint32_t
    {
        kFocusedLook = 0,
        kNormalLook = 1,
        kDisabledLook = 2,
        kHoverLook = 3,
        kPressedLook = 4,
    };
    static constexpr uint32_t kCheckedOffset = 5;

    // 13 by 13 at (0, 0), unchecked, with the skin "DefaultRadioButtonSkin".
    // While the HUD loads, the load fills the rest.
    RadioButton();
    ~RadioButton() override;

    const char* GetClassName() const override { return "GUI::RadioButton"; }
    void PushToLua(lua_State* state) override { PushToScriptAs(state, "RadioButton"); }
    uint32_t GetSize() const override { return sizeof(RadioButton); }
    // The saved form: the control's, the skin, then the checked flag. A load
    // runs no listener and changes no sibling.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    // Checks the button, then the control's click.
    void OnClick() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseUp(MouseEventArgs& args) override;
    void OnMouseDown(MouseEventArgs& args) override;
    void Draw(float dt) override;
    void OnEnabledChanged() override;
    void GainFocus() override;
    void LoseFocus() override;
    // Runs the checked listeners with the button, in the order they were added.
    virtual void OnChecked();

    // Checking an unchecked button runs its checked listeners, then unchecks
    // the other checked radio buttons of its parent (whose listeners do not
    // run). Any other change only stores the value. Either way the skin then
    // shows the focused, normal or disabled look.
    void SetChecked(bool value);
    bool GetChecked() const { return checked; }
    // Appended unless an equal listener (same object and member function) is
    // there already; false when refused.
    bool AddCheckedListener(std::unique_ptr<MemberFunctionBase1Param> listener);
    bool RemoveCheckedListener(const MemberFunctionBase1Param& listener);

private:
    // Shows the look, checked or not as the button is.
    void ShowLook(uint32_t look);

    std::vector<std::unique_ptr<MemberFunctionBase1Param>> checkedListeners;
    bool checked = false;
};
} // namespace GUI
