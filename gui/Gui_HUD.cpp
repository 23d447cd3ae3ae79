#include "gui/Gui_HUD.h"

#include <algorithm>

#include "foundation/core/Core_ScriptObject.h"
#include "foundation/input/Input_Mouse.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_ResourcePaths.h"
#include "render/scene/Internal_RenderQueue.h"

namespace GUI
{
namespace
{
HUD* hudInstance = nullptr;
float depthCounter = 0.0f;

void ShowSystemCursor(bool show)
{
    if (Input::Mouse* mouse = Input::Mouse::GetInstance())
        mouse->ShowCursor(show);
}

// Some mouse button went down or came up this update.
bool AnyButtonWentDownOrUp()
{
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse && (mouse->IsDown(Input::Mouse::kLeft) || mouse->IsDown(Input::Mouse::kMiddle) ||
                     mouse->IsDown(Input::Mouse::kRight) || mouse->IsUp(Input::Mouse::kLeft) ||
                     mouse->IsUp(Input::Mouse::kMiddle) || mouse->IsUp(Input::Mouse::kRight));
}

template <class T> void EraseAll(std::vector<T>& list, const Control* control)
{
    list.erase(
        std::remove_if(list.begin(), list.end(), [control](const T& entry) { return entry == control; }),
        list.end());
}

// The candidate of greatest depth; among equal depths the later one, as the
// last of a list sorted by depth.
template <class Accept> Control* FrontMost(const std::vector<Control*>& controls, Accept accept)
{
    Control* best = nullptr;
    for (Control* control : controls)
        if (accept(*control) && (!best || control->GetDepth() >= best->GetDepth()))
            best = control;
    return best;
}
} // namespace

HUD::HUD()
{
    graphics = std::make_unique<Graphics>();
    cursorManager = new (__FILE__, __LINE__) CursorManager();
    defaultCursor = new (__FILE__, __LINE__) Cursor(GetCursorFile("Arrow.png"));
    defaultCursor->SetHotSpot(Math::Point2D(0.0f, 32.0f));
    hudInstance = this;
    SetGraphics(graphics.get());
    ShowSystemCursor(false);
}

HUD::~HUD()
{
    // Nothing reaches this HUD from now on: controls that go with it find no
    // HUD to unregister from.
    if (hudInstance == this)
        hudInstance = nullptr;
    registeredControls.clear();
    pendingDestroys.clear();
    ForgetAll();
    defaultCursor = nullptr;
    cursorManager = nullptr;
    pendingFormRemovals.clear();
    forms.clear();
    formsInUpdate.clear();
    if (GUI::GetGraphics() == graphics.get())
        SetGraphics(nullptr);
    graphics.reset();
}

void HUD::PushToLua(lua_State* state)
{
    Core::PushRecordToScript(state, this, "HUD", scriptLifetime);
}

HUD* HUD::GetInstance()
{
    return hudInstance;
}

float HUD::GetDepthCounter()
{
    return depthCounter;
}

void HUD::SetDepthCounter(float value)
{
    depthCounter = value;
}

void HUD::Update(float dt)
{
    // 1. Inside the window only the GUI's own cursor is seen.
    if (Input::Mouse* mouse = Input::Mouse::GetInstance())
    {
        const bool inside = mouse->IsInWindow();
        if (inside && systemCursorShown)
        {
            systemCursorShown = false;
            mouse->ShowCursor(false);
        }
        else if (!inside && !systemCursorShown)
        {
            systemCursorShown = true;
            mouse->ShowCursor(true);
        }
    }
    // 2. Forms destroyed last frame leave.
    for (size_t i = 0; i < pendingFormRemovals.size(); ++i)
    {
        Core::Pointer<Control> removed = pendingFormRemovals[i];
        EraseAll(forms, removed.Get());
    }
    pendingFormRemovals.clear();
    // 3-4.
    depthCounter = 0.0f;
    if (frontForm)
    {
        Core::Pointer<Control> front(frontForm);
        EraseAll(forms, frontForm);
        forms.push_back(front);
        frontForm = nullptr;
    }
    // A press or a release belongs to the control under the pointer when the
    // button goes down or comes up: in such an update the hover is found
    // before the controls run, not taken from the end of the last one, so
    // that a tap (a move and a press in one update) presses, captures and
    // clicks the control it lands on, not the one the pointer came from, and
    // a button left as the mouse button comes up (a finger sliding off) is
    // left, not clicked. Depths and rectangles are the last update's, as the
    // end-of-update search would have found them.
    if (AnyButtonWentDownOrUp())
        hoveredControl = FindHoveredControl();
    // 5-7. The forms of this update stay alive while they run.
    formsInUpdate = forms;
    for (const Core::Pointer<Control>& form : formsInUpdate)
        form->ResetDepths();
    for (const Core::Pointer<Control>& form : formsInUpdate)
    {
        form->UpdateControl(dt);
        form->OnHUDUpdate(dt);
    }
    for (const Core::Pointer<Control>& form : formsInUpdate)
        form->UpdateRectangles();
    formsInUpdate.clear();
    // 8. The cursor chosen so far is drawn.
    cursorManager->Update(dt);
    // 9-10. Hover for the next frame; the default cursor where no control is.
    hoveredControl = FindHoveredControl();
    if (!hoveredControl)
        cursorManager->SetCursor(cursorVisible ? defaultCursor : Core::Pointer<Cursor>());
    // 11. Capture: taken while a button is held, kept until all are up.
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    const bool held = mouse && (mouse->IsPressed(0) || mouse->IsPressed(1) || mouse->IsPressed(2));
    if (!held)
        capturedControl = nullptr;
    else if (!capturedControl)
        capturedControl = hoveredControl;
    // 12. Destroys requested this frame. Each is held while the tree is taken
    // apart, so a control freed on the way is never reached afterwards.
    if (!pendingDestroys.empty())
    {
        std::vector<Core::Pointer<Control>> destroys(pendingDestroys.begin(), pendingDestroys.end());
        pendingDestroys.clear();
        for (const Core::Pointer<Control>& control : destroys)
            control->DestroyNow();
    }
}

void HUD::Render()
{
    if (Engine::RenderQueue* queue = Engine::RenderQueue::GetInstance())
        queue->DrawScreenObjects();
}

void HUD::Clear()
{
    registeredControls.clear();
    pendingDestroys.clear();
    ForgetAll();
    pendingFormRemovals.clear();
    forms.clear();
    systemCursorShown = false;
    ShowSystemCursor(false);
    if (Engine::RenderQueue* queue = Engine::RenderQueue::GetInstance())
        queue->ClearScreenObjects();
    loading = false;
}

void HUD::ForgetAll()
{
    activeForm = selectedControl = focusedControl = capturedControl = hoveredControl = frontForm = modalForm =
        nullptr;
}

void HUD::AddForm(const Core::Pointer<Form>& form)
{
    if (!form)
        return;
    forms.push_back(form);
    RegisterControl(form.Get());
    form->OnAddedToHUD();
    form->Activate();
}

Control* HUD::FindForm(const Core::String& name) const
{
    for (const Core::Pointer<Control>& form : forms)
        if (form->GetName() == name)
            return form.Get();
    return nullptr;
}

void HUD::SetModalForm(Control* control)
{
    frontForm = activeForm = modalForm = control;
}

void HUD::FlashModalForm()
{
    auto* form = dynamic_cast<Form*>(modalForm);
    if (form && form == activeForm && !form->IsFlashing())
        form->StartFlashing();
}

void HUD::RegisterControl(Control* control)
{
    // A control moved to another parent is added again; it stays one candidate.
    if (control &&
        std::find(registeredControls.begin(), registeredControls.end(), control) == registeredControls.end())
        registeredControls.push_back(control);
}

void HUD::UnregisterControl(Control* control)
{
    if (!control)
        return;
    EraseAll(registeredControls, control);
    ForgetControl(control);
}

void HUD::QueueDestroy(Control* control)
{
    if (control)
        pendingDestroys.push_back(control);
}

void HUD::RemoveForm(Control* control)
{
    if (!control)
        return;
    pendingFormRemovals.push_back(Core::Pointer<Control>(control));
    EraseAll(registeredControls, control);
    ForgetControl(control);
}

void HUD::ForgetControl(Control* control)
{
    for (Control** reference : {&activeForm, &selectedControl, &focusedControl, &capturedControl,
                                &hoveredControl, &frontForm, &modalForm})
        if (*reference == control)
            *reference = nullptr;
}

void HUD::OnControlDeleted(Control* control)
{
    EraseAll(registeredControls, control);
    EraseAll(pendingDestroys, control);
    ForgetControl(control);
}

Control* HUD::FindHoveredControl() const
{
    return FrontMost(registeredControls,
                     [](const Control& control) { return control.IsEnabled() && control.IsUnderMouse(); });
}

Control* HUD::FindTopForm() const
{
    return FrontMost(registeredControls, [](const Control& control)
                     { return !control.GetParent() && control.IsEnabled() && control.IsVisible(); });
}
} // namespace GUI
