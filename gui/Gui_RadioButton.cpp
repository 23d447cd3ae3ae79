#include "gui/Gui_RadioButton.h"

#include "foundation/core/Core_File.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_ResourcePaths.h"

namespace GUI
{
namespace
{
const char* const kDefaultRadioButtonSkin = "DefaultRadioButtonSkin";
constexpr float kSide = 13.0f;
} // namespace

RadioButton::RadioButton()
{
    // A radio button being loaded gets the rest from the stream.
    if (HUD* hud = HUD::GetInstance(); hud && hud->IsLoading())
        return;
    checked = false;
    width = kSide;
    height = kSide;
    UpdateRectangles();
    // The default skin's name is not the control's skin name, which stays empty.
    skin =
        new (__FILE__, __LINE__) GuiImage(GetSkinPath(kDefaultRadioButtonSkin), Math::Point2D(kSide, kSide));
    skin->SetState(IsFocused() ? kFocusedLook : kNormalLook);
}

RadioButton::~RadioButton() = default;

void RadioButton::ShowLook(uint32_t look)
{
    // A skin without the state keeps its previous one.
    if (skin)
        skin->SetState(look + (checked ? kCheckedOffset : 0));
}

void RadioButton::SetChecked(bool value)
{
    if (!checked && value)
    {
        checked = true;
        OnChecked();
        if (Control* parent = GetParent())
        {
            // By index, each sibling held: a listener may change the children.
            for (size_t i = 0; i < parent->GetChildren().size(); ++i)
            {
                Core::Pointer<Control> sibling = parent->GetChildren()[i];
                auto* radio = dynamic_cast<RadioButton*>(sibling.Get());
                if (radio && radio != this && radio->checked)
                    radio->SetChecked(false);
            }
        }
    }
    else
    {
        checked = value;
    }
    ShowLook(IsFocused() ? kFocusedLook : IsEnabled() ? kNormalLook : kDisabledLook);
}

bool RadioButton::AddCheckedListener(std::unique_ptr<MemberFunctionBase1Param> listener)
{
    return AppendListener(checkedListeners, std::move(listener));
}

bool RadioButton::RemoveCheckedListener(const MemberFunctionBase1Param& listener)
{
    return EraseListener(checkedListeners, listener);
}

void RadioButton::OnChecked()
{
    // By index: a listener may add listeners.
    for (size_t i = 0; i < checkedListeners.size(); ++i)
        checkedListeners[i]->Invoke(this);
}

void RadioButton::OnEnabledChanged()
{
    ShowLook(IsEnabled() ? kNormalLook : kDisabledLook);
}

// --- Events: dropped while the button or an ancestor is disabled ----------

void RadioButton::OnClick()
{
    if (!IsEnabled())
        return;
    SetChecked(true);
    Control::OnClick();
}

void RadioButton::OnMouseEnter()
{
    if (!IsEnabled())
        return;
    ShowLook(kHoverLook);
    Control::OnMouseEnter();
}

void RadioButton::OnMouseLeave()
{
    if (!IsEnabled())
        return;
    ShowLook(IsFocused() ? kFocusedLook : kNormalLook);
    Control::OnMouseLeave();
}

void RadioButton::OnMouseUp(MouseEventArgs& args)
{
    if (!IsEnabled())
        return;
    ShowLook(kHoverLook);
    Control::OnMouseUp(args);
}

void RadioButton::OnMouseDown(MouseEventArgs& args)
{
    if (!IsEnabled())
        return;
    ShowLook(kPressedLook);
    Control::OnMouseDown(args);
}

void RadioButton::GainFocus()
{
    if (!IsEnabled())
        return;
    Control::GainFocus();
    ShowLook(kFocusedLook);
}

void RadioButton::LoseFocus()
{
    if (!IsEnabled())
        return;
    Control::LoseFocus();
    ShowLook(kNormalLook);
}

void RadioButton::Draw(float)
{
    if (!IsVisible() || !skin)
        return;
    skin->SetDepth(GetDepth());
    skin->Draw(GetClipRectangle());
}

// --- Saved form -----------------------------------------------------------

void RadioButton::Save(Core::File& file)
{
    Control::Save(file);
    file.WriteObject(skin.Get());
    file.WriteBool(checked);
}

void RadioButton::Load(Core::File& file)
{
    Control::Load(file);
    Core::ReadPointer(file, skin);
    checked = file.ReadBool();
    // Every radio button has a skin.
    if (!file.HasFailed() && !skin)
        file.SetFailed();
}
} // namespace GUI
