// A control's frame: mouse and keyboard into events, capture and the modal
// rule, focus, tab order, activation of forms, and the listener lists.
#include <algorithm>

#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_CursorManager.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_RadioButton.h"
#include "gui/Gui_Screen.h"

namespace GUI
{
namespace
{
constexpr int32_t kTabKey = 7;
constexpr int32_t kEnterKey = 9;

bool KeyTriggered(int32_t code)
{
    Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    return keyboard && keyboard->IsTriggered(code);
}

bool ButtonHeld(int32_t button)
{
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse && mouse->IsPressed(button);
}

bool ButtonWentDown(int32_t button)
{
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse && mouse->IsDown(button);
}

bool ButtonWentUp(int32_t button)
{
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse && mouse->IsUp(button);
}

// Whether the event has a list of listeners of that kind (with the mouse
// event's arguments or without).
bool IsListenerList(ControlEvent event, bool mouse)
{
    const int32_t index = static_cast<int32_t>(event);
    return index >= 0 && index < kControlEventCount && IsMouseEvent(event) == mouse;
}
} // namespace

// --- Listeners ----------------------------------------------------------

bool Control::AddListener(ControlEvent event, std::unique_ptr<MemberFunctionBase1Param> listener)
{
    return IsListenerList(event, false) &&
           AppendListener(listeners[static_cast<int32_t>(event)].plain, std::move(listener));
}

bool Control::AddMouseListener(ControlEvent event, std::unique_ptr<MemberFunctionBase2Param> listener)
{
    return IsListenerList(event, true) &&
           AppendListener(listeners[static_cast<int32_t>(event)].mouse, std::move(listener));
}

bool Control::RemoveListener(ControlEvent event, const MemberFunctionBase1Param& listener)
{
    return IsListenerList(event, false) &&
           EraseListener(listeners[static_cast<int32_t>(event)].plain, listener);
}

bool Control::RemoveListener(ControlEvent event, const MemberFunctionBase2Param& listener)
{
    return IsListenerList(event, true) &&
           EraseListener(listeners[static_cast<int32_t>(event)].mouse, listener);
}

void Control::RaiseEvent(ControlEvent event)
{
    // By index: a listener may add listeners to the list it is called from.
    auto& list = listeners[static_cast<int32_t>(event)].plain;
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->Invoke(this);
}

void Control::RaiseMouseEvent(ControlEvent event, MouseEventArgs& args)
{
    auto& list = listeners[static_cast<int32_t>(event)].mouse;
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->Invoke(this, args);
}

void Control::OnClick()
{
    RaiseEvent(ControlEvent::Click);
}

void Control::OnDoubleClick()
{
    RaiseEvent(ControlEvent::DoubleClick);
}

void Control::OnSpareEvent()
{
    RaiseEvent(ControlEvent::SpareEvent);
}

void Control::OnMouseClick()
{
    RaiseEvent(ControlEvent::MouseClick);
}

void Control::OnMouseDoubleClick()
{
    RaiseEvent(ControlEvent::MouseDoubleClick);
}

void Control::OnMouseEnter()
{
    RaiseEvent(ControlEvent::MouseEnter);
}

void Control::OnMouseHover()
{
    RaiseEvent(ControlEvent::MouseHover);
}

void Control::OnMouseLeave()
{
    RaiseEvent(ControlEvent::MouseLeave);
}

void Control::OnMouseMove(MouseEventArgs& args)
{
    RaiseMouseEvent(ControlEvent::MouseMove, args);
}

void Control::OnMouseUp(MouseEventArgs& args)
{
    RaiseMouseEvent(ControlEvent::MouseUp, args);
}

void Control::OnSpareMouseEvent(MouseEventArgs& args)
{
    RaiseMouseEvent(ControlEvent::SpareMouseEvent, args);
}

void Control::OnSizeChanged()
{
    RaiseEvent(ControlEvent::SizeChanged);
}

void Control::OnMouseDown(MouseEventArgs& args)
{
    HUD* hud = HUD::GetInstance();
    // Focus inside the parent (the grandparent for a part of the parent).
    if (partOfParent)
    {
        Control* grandparent = parent ? parent->parent : nullptr;
        if (grandparent && grandparent->SelectTabIndex(static_cast<uint32_t>(parent->tabIndex)))
            grandparent->ApplyFocusChange();
    }
    else if (!parent)
    {
        if (hud && hud->GetFocusedControl())
            hud->GetFocusedControl()->OnFormPressed();
    }
    else if (parent->SelectTabIndex(static_cast<uint32_t>(tabIndex)))
    {
        parent->ApplyFocusChange();
    }

    // Activation of the target's form.
    Control* target = partOfParent ? parent : this;
    if (target)
    {
        target->Activate();
        if (!target->parent)
            target->RestoreSelected();
        else
            target->RememberAsSelected();
    }
    RaiseMouseEvent(ControlEvent::MouseDown, args);
}

// --- The frame ----------------------------------------------------------

bool Control::IsAllowedByModalForm() const
{
    HUD* hud = HUD::GetInstance();
    const Control* modal = hud ? hud->GetModalForm() : nullptr;
    return !modal || modal == this || parent == modal;
}

bool Control::IsActiveForm() const
{
    HUD* hud = HUD::GetInstance();
    return hud && hud->GetActiveForm() == this;
}

bool Control::IsHovered() const
{
    HUD* hud = HUD::GetInstance();
    return hud && hud->GetHoveredControl() == this;
}

void Control::UpdateControl(float dt)
{
    HUD* hud = HUD::GetInstance();
    // 1. A child asked to come to the front moves to the end of the children.
    if (childToFront)
    {
        auto it = std::find(children.begin(), children.end(), childToFront);
        if (it != children.end())
        {
            Core::Pointer<Control> child = childToFront;
            children.erase(it);
            children.push_back(child);
            childToFront = nullptr;
        }
    }
    // 2-4.
    HUD::SetDepthCounter(HUD::GetDepthCounter() + 1.0f);
    UpdateDepth();
    ProcessPendingRemovals();
    if (needsInitialFocus)
    {
        // Only inside the form that holds the focus: one that lost it before
        // its first update (another form was activated after it) comes up
        // with no stop focused, as it is once it loses the focus later.
        if (IsInFocusedTree())
            FocusFirstTabStop();
        EnsureRadioChecked();
        needsInitialFocus = false;
    }
    // 5-7: mouse sample, Tab on the active form, Enter on a focused control.
    UpdateMouseInside();
    if (!parent && IsActiveForm() && KeyTriggered(kTabKey))
        ProcessTab();
    if (IsAllowedByModalForm() && focused && acceptsEnter && KeyTriggered(kEnterKey))
        OnClick();

    // 8-13: the mouse, as hovered and captured at the end of the last frame.
    const bool hovered = IsHovered();
    Control* captured = hud ? hud->GetCapturedControl() : nullptr;
    const bool isCaptured = captured == this;
    const bool free = isCaptured || !captured;
    if (hovered && free)
    {
        UpdateCursor();
        if (IsAllowedByModalForm() && mouseInside && !entered)
        {
            entered = true;
            OnMouseEnter();
        }
    }
    if (free && IsAllowedByModalForm() && !mouseInside && entered)
    {
        entered = false;
        OnMouseLeave();
    }
    if (hovered && free)
    {
        ProcessHover();
        ProcessMove();
        ProcessPress();
    }
    if (doubleClickTimer > doubleClickMaximum)
    {
        doubleClickArmed = false;
        doubleClickTimer = 0.0f;
    }
    else if (doubleClickArmed)
    {
        doubleClickTimer += dt;
    }
    if (isCaptured)
        ProcessRelease();
    previousMousePosition = mousePosition;

    // 15-17: own behaviour, the children, then own drawing.
    Update(dt);
    UpdateChildren(dt);
    Draw(dt);
}

void Control::UpdateChildren(float dt)
{
    // By index, each child held: handlers may add children or drop references.
    for (size_t i = 0; i < children.size(); ++i)
    {
        Core::Pointer<Control> child = children[i];
        child->UpdateControl(dt);
    }
}

void Control::UpdateMouseInside()
{
    mouseInside = IsHovered();
    mousePosition = GetMousePosition();
}

void Control::UpdateCursor()
{
    if (!IsAllowedByModalForm() || !IsEnabled() || !mouseInside)
        return;
    if (CursorManager* manager = CursorManager::GetInstance())
        manager->SetCursor(cursor);
}

void Control::ProcessHover()
{
    if (IsAllowedByModalForm() && mouseInside && mousePosition == previousMousePosition)
        OnMouseHover();
}

void Control::ProcessMove()
{
    if (!IsAllowedByModalForm() || !mouseInside || mousePosition == previousMousePosition)
        return;
    MouseEventArgs args;
    if (ButtonHeld(0))
        args.button = 0;
    else if (ButtonWentDown(2))
        args.button = 2;
    else if (ButtonWentDown(1))
        args.button = 1;
    else
        args.button = 3;
    args.x = mousePosition.x;
    args.y = mousePosition.y;
    OnMouseMove(args);
}

void Control::ProcessPress()
{
    if (!mouseInside || !(ButtonWentDown(0) || ButtonWentDown(1) || ButtonWentDown(2)))
        return;
    if (!IsAllowedByModalForm())
    {
        if (HUD* hud = HUD::GetInstance())
            hud->FlashModalForm();
        return;
    }
    pressed = true;
    MouseEventArgs args;
    args.button = ButtonWentDown(0) ? 0 : ButtonWentDown(1) ? 1 : 2;
    args.x = mousePosition.x;
    args.y = mousePosition.y;
    OnMouseDown(args);
}

void Control::ProcessRelease()
{
    if (!IsAllowedByModalForm() || !pressed)
        return;
    if (!(ButtonWentUp(0) || ButtonWentUp(1) || ButtonWentUp(2)))
        return;
    pressed = false;
    if (entered)
    {
        // The window of a double click runs from the end of the first click.
        if (doubleClickArmed && doubleClickMinimum <= doubleClickTimer &&
            doubleClickTimer <= doubleClickMaximum)
        {
            doubleClickArmed = false;
            OnDoubleClick();
            OnMouseDoubleClick();
        }
        else
        {
            doubleClickArmed = true;
            OnClick();
            OnMouseClick();
        }
        doubleClickTimer = 0.0f;
    }
    MouseEventArgs args;
    args.button = ButtonWentUp(0) ? 0 : ButtonWentUp(1) ? 1 : 2;
    args.x = mousePosition.x;
    args.y = mousePosition.y;
    OnMouseUp(args);
}

// --- Activation and focus -----------------------------------------------

void Control::Activate()
{
    HUD* hud = HUD::GetInstance();
    if (!hud)
        return;
    Control* root = this;
    while (root->parent)
        root = root->parent;
    // A form made active without the focus (the modal mode does so) takes
    // the focus at its next activation.
    if (root == hud->GetActiveForm() && root->focused)
        return;
    if (hud->FindTopForm())
        hud->SetFrontForm(root);
    // The focus is taken from every other form that holds it, which need not
    // be the active one (the modal mode changes that without the focus). The
    // root keeps what it holds: the press that activates it may have just
    // focused one of its stops.
    if (Control* active = hud->GetActiveForm(); active && active != root)
        active->DropFocus();
    const std::vector<Core::Pointer<Control>> forms = hud->GetForms();
    for (const Core::Pointer<Control>& form : forms)
        if (form.Get() != root && form->focused)
            form->DropFocus();
    hud->SetActiveForm(root);
    root->GainFocus();
}

void Control::RememberAsSelected()
{
    if (!IsEnabled() || !IsVisible())
        return;
    if (HUD* hud = HUD::GetInstance())
        hud->SetSelectedControl(this);
    if (parent)
        parent->rememberedChild = this;
}

void Control::RestoreSelected()
{
    if (!rememberedChild)
        return;
    if (!HasChild(rememberedChild))
    {
        rememberedChild = nullptr;
        return;
    }
    if (rememberedChild->IsEnabled() && rememberedChild->IsVisible())
        if (HUD* hud = HUD::GetInstance())
            hud->SetSelectedControl(rememberedChild);
}

void Control::GainFocus()
{
    if (!IsEnabled())
        return;
    focused = true;
    if (HUD* hud = HUD::GetInstance())
        hud->SetFocusedControl(this);
}

void Control::LoseFocus()
{
    if (!IsEnabled())
        return;
    focused = false;
    HUD* hud = HUD::GetInstance();
    if (hud && hud->GetFocusedControl() == this)
        hud->SetFocusedControl(nullptr);
}

void Control::DropFocus()
{
    LoseFocus();
    if (!focused)
        return;
    focused = false;
    HUD* hud = HUD::GetInstance();
    if (hud && hud->GetFocusedControl() == this)
        hud->SetFocusedControl(nullptr);
}

void Control::DropChildFocus(const Control* keeper)
{
    for (size_t i = 0; i < children.size(); ++i)
    {
        Core::Pointer<Control> child = children[i];
        if (child.Get() != keeper && child->focused)
            child->DropFocus();
    }
}

bool Control::IsInFocusedTree() const
{
    const Control* root = this;
    while (root->parent)
        root = root->parent;
    return root->focused;
}

void Control::ProcessTab()
{
    if (NextTabStop())
        ApplyFocusChange();
}

bool Control::IsEligibleTabStop(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= tabStops.size())
        return false;
    const Control& stop = *tabStops[static_cast<size_t>(index)];
    return stop.IsEnabled() && stop.IsVisible();
}

bool Control::NextTabStop()
{
    const int32_t count = static_cast<int32_t>(tabStops.size());
    bool any = false;
    for (int32_t i = 0; i < count && !any; ++i)
        any = IsEligibleTabStop(i);
    if (!any)
        return false;
    previousTabPosition = tabPosition;
    int32_t next = tabPosition >= 0 && tabPosition < count ? tabPosition : -1;
    do
        next = (next + 1) % count;
    while (!IsEligibleTabStop(next));
    tabPosition = next;
    return tabPosition != previousTabPosition;
}

bool Control::SelectTabIndex(uint32_t index)
{
    if (static_cast<int64_t>(index) == tabPosition || index >= tabStops.size() ||
        !IsEligibleTabStop(static_cast<int32_t>(index)))
        return false;
    previousTabPosition = tabPosition;
    tabPosition = static_cast<int32_t>(index);
    return true;
}

void Control::ApplyFocusChange()
{
    if (tabStops.empty() || tabPosition == -1 || !IsEligibleTabStop(tabPosition))
        return;
    Core::Pointer<Control> current = tabStops[static_cast<size_t>(tabPosition)];
    // The focus is taken from the child that holds it, not from the stop at
    // the previous position: since the focus came there, the tab order may
    // have been sorted again or that child may have left it.
    DropChildFocus(current.Get());
    current->GainFocus();
}

void Control::FocusFirstTabStop()
{
    for (int32_t i = 0; i < static_cast<int32_t>(tabStops.size()); ++i)
    {
        if (IsEligibleTabStop(i))
        {
            tabPosition = previousTabPosition = i;
            Core::Pointer<Control> stop = tabStops[static_cast<size_t>(i)];
            stop->GainFocus();
            return;
        }
    }
}

void Control::EnsureRadioChecked()
{
    Core::Pointer<Control> first;
    for (const Core::Pointer<Control>& child : children)
    {
        auto* radio = dynamic_cast<RadioButton*>(child.Get());
        if (!radio)
            continue;
        if (radio->GetChecked())
            return;
        if (!first && radio->IsEnabled())
            first = child;
    }
    if (first)
        static_cast<RadioButton*>(first.Get())->SetChecked(true);
}
} // namespace GUI
