#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector4D.h"
#include "gui/Engine_StringRenderContext.h"
#include "gui/Gui_Cursor.h"
#include "gui/Gui_Delegates.h"
#include "gui/Gui_MouseEventArgs.h"
#include "gui/Gui_NRectangle.h"
#include "render/scene/Engine_BitmapFont.h"

namespace GUI
{
// The thirteen events of a control, in the order of their operations.
enum class ControlEvent : int32_t
{
    Click,
    DoubleClick,
    SpareEvent,
    MouseClick,
    MouseDoubleClick,
    MouseEnter,
    MouseHover,
    MouseLeave,
    MouseMove,
    MouseUp,
    MouseDown,
    SpareMouseEvent,
    SizeChanged,
};
constexpr int32_t kControlEventCount = 13;
// The four events whose listeners also take the MouseEventArgs.
bool IsMouseEvent(ControlEvent event);

// The base of every GUI element: a position relative to its parent's client
// area (window pixels, y up), a size, child controls, screen rectangles kept
// up to date from those, appearance, visibility and enabling that apply to
// the whole subtree, a place in the parent's tab order, and thirteen events
// with listener lists. Controls reach the screen through the HUD: forms are
// added with HUD::AddForm, every other control with AddControl on its parent.
//
// Each frame the HUD runs UpdateControl on every form, which recurses into
// the children: the control turns the mouse and keyboard state (as hovered
// and captured at the end of the previous frame; in a frame in which a mouse
// button goes down, hovered where the pointer is then) into its events, runs
// its own Update, its children, then its Draw.
class Control : public Core::Object
{
public:
    // Clipping modes: how the visible rectangles are cut by the parent.
    static constexpr int32_t kNoClipping = 0;
    static constexpr int32_t kClipToParent = 1;
    static constexpr int32_t kClipToParentClient = 2;
    // A control's double-click time unless it is given its own: the longest
    // time (seconds) from the end of a click to the end of the next that
    // makes the two a double click.
    static constexpr float kDoubleClickMaximum = 0.5f;

    Control(const Math::Point2D& position, float width, float height);
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Controls are not cloned.
    Core::Object* Clone() const override { return nullptr; }
    const char* GetClassName() const override { return "GUI::Control"; }
    uint32_t GetSize() const override { return sizeof(Control); }
    void PushToLua(lua_State* state) override { PushToScriptAs(state, "Control"); }
    // The saved form: position, the four rectangles, the tree (children,
    // pending removals, parent, last added and remembered child), name,
    // cursor, appearance, flags, tab data, user data, size and input state.
    // A load fetches the font again by name; listeners are not saved. A load
    // that would make a control hold itself through its references, or make
    // its chain of parents circular, fails the stream.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    // Virtual operations, in their fixed order.
    virtual void SetPosition(const Math::Point2D& point);
    virtual void SetText(const Core::String& value) { text = value; }
    virtual const Core::String& GetText() const { return text; }
    virtual void SetVisible(bool value);
    virtual void SetFont(const Core::String& name);
    virtual void SetModulationColor(const Math::Vector4D& color) { modulationColor = color; }
    // Clamped to [0, 1]; every control of the subtree hears of the change.
    virtual void SetOpacity(float value);
    virtual void SetEnabled(bool value);
    virtual void OnClick();
    virtual void OnDoubleClick();
    virtual void OnSpareEvent();
    virtual void OnMouseClick();
    virtual void OnMouseDoubleClick();
    virtual void OnMouseEnter();
    virtual void OnMouseHover();
    virtual void OnMouseLeave();
    virtual void OnMouseMove(MouseEventArgs& args);
    virtual void OnMouseUp(MouseEventArgs& args);
    // Focuses and activates (the parent instead when the control is part of
    // its parent) before the listeners run.
    virtual void OnMouseDown(MouseEventArgs& args);
    virtual void OnSpareMouseEvent(MouseEventArgs& args);
    virtual void OnSizeChanged();
    virtual void ApplySkin() {}
    virtual void OnFontChanged() {}
    virtual void OnFormPressed() {}
    // The per-frame behaviour and drawing of a kind of control.
    virtual void Update(float) {}
    virtual void Draw(float) {}
    virtual bool IsMouseInside() const { return mouseInside; }
    // Where the client area starts, from the control's corner.
    virtual Math::Point2D GetClientOffset() const { return Math::Point2D(); }
    // Brings the control (and its subtree) up to date after its parent moved.
    virtual void UpdatePosition();
    virtual void UpdateDepth();
    virtual void OnEnabledChanged() {}
    virtual void OnOpacityChanged() {}
    virtual void GainFocus();
    virtual void LoseFocus();
    virtual void ProcessTab();
    virtual bool NextTabStop();
    virtual bool SelectTabIndex(uint32_t index);
    virtual void ApplyFocusChange();
    virtual void FocusFirstTabStop();
    virtual void OnHUDUpdate(float) {}
    virtual void UpdateClientRectangle() { clientRectangle = rectangle; }

    // The tree.
    // Makes the child the last of the children (taking it from a former
    // parent first) and registers it with the HUD. Adding the control to
    // itself or to one of its own descendants does nothing.
    void AddControl(const Core::Pointer<Control>& child);
    Control* GetParent() const { return parent; }
    const std::vector<Core::Pointer<Control>>& GetChildren() const { return children; }
    const std::vector<Core::Pointer<Control>>& GetPendingRemovals() const { return pendingRemovals; }
    Control* GetLastAddedChild() const { return lastAddedChild; }
    Control* GetRememberedChild() const { return rememberedChild; }
    const Core::Pointer<Control>& GetChildToFront() const { return childToFront; }
    // The first child of that name, or null.
    Control* FindControl(const Core::String& name) const;
    bool HasChild(const Control* control) const;
    const std::vector<Core::Pointer<Control>>& GetTabStops() const { return tabStops; }
    void SetTabStop(bool value);
    bool GetTabStop() const { return tabStop; }
    // Stable sort of the tab stops by tab index, then renumbering 0, 1, 2 ...
    void SortTabOrder();
    // Stored without re-sorting the parent's tab stops.
    void SetTabIndex(int32_t value) { tabIndex = value; }
    int32_t GetTabIndex() const { return tabIndex; }
    int32_t GetTabPosition() const { return tabPosition; }
    int32_t GetPreviousTabPosition() const { return previousTabPosition; }

    // Leaving the GUI takes two stages: Destroy queues the control with the
    // HUD; at the end of the HUD's update DestroyNow detaches it, and its
    // parent drops it at its next update (the HUD drops a form at its next).
    void Destroy();
    void DestroyNow();
    // Unregisters the control and its subtree and lets go of the whole tree
    // below it: from then on it names no control it held.
    void DetachTree();
    void ProcessPendingRemovals();
    // Clears the last added and the remembered child where they name no
    // child (a state saved before a destroyed control let go of its whole
    // tree): no child's leaving would clear them.
    void ForgetFormerChildren();

    // Geometry.
    const Math::Point2D& GetPosition() const { return position; }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    // Stores the size, then OnSizeChanged.
    void SetControlSize(float newWidth, float newHeight);
    // The parent's absolute position plus its client offset plus the position.
    Math::Point2D GetAbsolutePosition() const;
    const NRectangle& GetRectangle() const { return rectangle; }
    const NRectangle& GetClientRectangle() const { return clientRectangle; }
    const NRectangle& GetVisibleRectangle() const { return visibleRectangle; }
    const NRectangle& GetVisibleClientRectangle() const { return visibleClientRectangle; }
    void SetClippingMode(int32_t mode) { clippingMode = mode; }
    int32_t GetClippingMode() const { return clippingMode; }
    // Where a kind of control clips its drawing: the screen without a parent,
    // else the parent's visible client rectangle (mode 2) or visible rectangle.
    NRectangle GetClipRectangle() const;
    void UpdateRectangles();
    void UpdateVisibleRectangles();
    // Visible with its ancestors, and the mouse inside its rectangle as cut by
    // the parent (edges included).
    bool IsUnderMouse() const;

    // Visibility, enabling and opacity of the control and its ancestors.
    bool IsVisible() const;
    bool IsEnabled() const;
    bool GetOwnVisible() const { return visible; }
    bool GetOwnEnabled() const { return enabled; }
    float GetOpacity() const { return opacity; }
    float GetEffectiveOpacity() const;

    // Appearance.
    void SetName(const Core::String& value) { name = value; }
    const Core::String& GetName() const { return name; }
    // Stores the name and calls ApplySkin when it differs.
    void SetSkin(const Core::String& value);
    const Core::String& GetSkinName() const { return skinName; }
    const Core::String& GetFontName() const { return fontName; }
    const Core::Pointer<Engine::BitmapFont>& GetFont() const { return font; }
    const Math::Vector4D& GetModulationColor() const { return modulationColor; }
    void SetTextModulationColor(const Math::Vector4D& color) { textModulationColor = color; }
    const Math::Vector4D& GetTextModulationColor() const { return textModulationColor; }
    const Core::Pointer<Cursor>& GetCursor() const { return cursor; }
    void SetCursor(const Core::Pointer<Cursor>& value) { cursor = value; }
    const Core::Pointer<Engine::StringRenderContext>& GetCaptionItem() const { return captionItem; }
    // A script's own object, kept alive while it is stored. A control that
    // holds this one (or is it) is refused: the two would keep each other
    // alive, and a saved state holding the circle would not load.
    bool SetUserData(Core::Object* object);
    Core::Object* GetUserData() const { return userData.Get(); }

    // Input state.
    float GetDepth() const { return depth; }
    void ResetDepths();
    bool IsFocused() const { return focused; }
    bool NeedsInitialFocus() const { return needsInitialFocus; }
    bool IsEntered() const { return entered; }
    bool IsPressed() const { return pressed; }
    bool IsDoubleClickArmed() const { return doubleClickArmed; }
    float GetDoubleClickTimer() const { return doubleClickTimer; }
    float GetDoubleClickMinimum() const { return doubleClickMinimum; }
    float GetDoubleClickMaximum() const { return doubleClickMaximum; }
    void SetPartOfParent(bool value) { partOfParent = value; }
    bool IsPartOfParent() const { return partOfParent; }
    void SetAcceptsEnter(bool value) { acceptsEnter = value; }
    bool GetAcceptsEnter() const { return acceptsEnter; }
    const Math::Point2D& GetMousePositionSample() const { return mousePosition; }
    const Math::Point2D& GetPreviousMousePosition() const { return previousMousePosition; }

    // Listeners: appended to the event's list unless an equal one (same
    // object, same member function) is already there; false when refused.
    // The mouse events (move, up, down, spare mouse event) take two-argument
    // listeners, the others one-argument ones.
    bool AddListener(ControlEvent event, std::unique_ptr<MemberFunctionBase1Param> listener);
    bool AddMouseListener(ControlEvent event, std::unique_ptr<MemberFunctionBase2Param> listener);
    // Takes off the listener equal to the one given; false when there is none.
    bool RemoveListener(ControlEvent event, const MemberFunctionBase1Param& listener);
    bool RemoveListener(ControlEvent event, const MemberFunctionBase2Param& listener);

    // One frame of the control and its subtree.
    void UpdateControl(float dt);
    void UpdateChildren(float dt);
    void UpdateMouseInside();
    void UpdateCursor();
    void ProcessHover();
    void ProcessMove();
    void ProcessPress();
    void ProcessRelease();
    // Makes the control's top-level ancestor the active form and gives it the focus.
    void Activate();
    void RememberAsSelected();
    void RestoreSelected();
    void SetChildToFront(const Core::Pointer<Control>& child) { childToFront = child; }
    void EnsureRadioChecked();
    bool IsActiveForm() const;
    bool IsHovered() const;

    // Whether from holds target through its counted references to controls
    // (children, pending removals, tab stops, the child to bring to front,
    // user data, a form's close button), directly or further down.
    static bool Holds(const Control* from, const Control* target);
    // The controls this one holds through counted references.
    virtual void AppendHeldControls(std::vector<Control*>& out) const;

protected:
    // A kind of control with a skin of its own names it without rebuilding it.
    void StoreSkinName(const Core::String& value) { skinName = value; }
    // UpdatePosition of every child, in order.
    void UpdateChildPositions();
    // A reference read by a load may be kept when it does not hold this
    // control already: counted references must not form a circle.
    bool MayHold(const Control* candidate) const { return candidate != this && !Holds(candidate, this); }
    // The modal rule: without a modal form every control reacts to the mouse
    // and to Enter; with one only the modal form and its direct children do.
    bool IsAllowedByModalForm() const;
    void RaiseEvent(ControlEvent event);
    void RaiseMouseEvent(ControlEvent event, MouseEventArgs& args);
    void ForgetTabPosition() { tabPosition = previousTabPosition = -1; }

    Math::Point2D position;
    float width;
    float height;
    NRectangle rectangle;
    NRectangle clientRectangle;
    NRectangle visibleRectangle;
    NRectangle visibleClientRectangle;
    Math::Vector4D modulationColor{1, 1, 1, 1};
    Math::Vector4D textModulationColor{1, 1, 1, 1};
    Core::String text;
    Core::Pointer<Engine::BitmapFont> font;
    Core::Pointer<Engine::StringRenderContext> captionItem;

private:
    struct ListenerList
    {
        std::vector<std::unique_ptr<MemberFunctionBase1Param>> plain;
        std::vector<std::unique_ptr<MemberFunctionBase2Param>> mouse;
    };
    bool IsAncestorOrSelf(const Control* control) const;
    void RemoveChildReference(Control* child);
    void NotifyEnabledChanged();
    void NotifyOpacityChanged();
    bool IsEligibleTabStop(int32_t index) const;
    // Takes the focus from the control whatever its state: LoseFocus, then
    // the flag where LoseFocus leaves it (a control that is not enabled, a
    // form).
    void DropFocus();
    // DropFocus of every child that holds the focus, but the one given.
    void DropChildFocus(const Control* keeper);
    // Whether the top-level control of this one's tree holds the focus.
    bool IsInFocusedTree() const;

    // Links between controls follow one rule. A control counts what hangs
    // below it: its children, pending removals, tab stops and child to bring
    // to front (a form also its close button); scripts count the controls
    // they hold. Every other link to a control is plain, and the side that
    // lets go of the control, or is deleted, clears it:
    // - parent: cleared by the parent when it drops the child (a move to
    //   another parent, ProcessPendingRemovals, DetachTree) or is deleted;
    // - last added child, remembered child: only ever one of the children,
    //   cleared by the same three drops;
    // - the HUD's registered controls, pending destroys and seven references:
    //   cleared when the control leaves the HUD, and by its destructor;
    // - a listener bound to an object (Gui_Delegates.h): taken off by that
    //   object before it goes, as a form takes its close listener off its
    //   close button wherever the button went.
    // So a destroyed control waiting in a removal list names nothing that may
    // be freed, and a save writes only live controls.
    std::array<ListenerList, kControlEventCount> listeners;
    std::vector<Core::Pointer<Control>> children;
    std::vector<Core::Pointer<Control>> pendingRemovals;
    Control* parent = nullptr;
    Control* lastAddedChild = nullptr;
    Control* rememberedChild = nullptr;
    Core::String name;
    Core::Pointer<Cursor> cursor;
    float opacity = 1.0f;
    bool visible = true;
    bool enabled = true;
    bool tabStop = true;
    bool focused = false;
    bool needsInitialFocus = true;
    int32_t tabIndex = 0;
    Core::String fontName;
    Core::String skinName;
    float depth = 0.0f;
    int32_t clippingMode = kClipToParentClient;
    int32_t tabPosition = -1;
    int32_t previousTabPosition = -1;
    Core::Pointer<Core::Object> userData;
    std::vector<Core::Pointer<Control>> tabStops;
    Math::Point2D previousMousePosition;
    bool entered = false;
    bool pressed = false;
    bool partOfParent = false;
    bool doubleClickArmed = false;
    float doubleClickMinimum = 0.1f;
    float doubleClickMaximum = kDoubleClickMaximum;
    float doubleClickTimer = 0.0f;
    bool acceptsEnter = true;
    bool mouseInside = false;
    Math::Point2D mousePosition;
    Core::Pointer<Control> childToFront;
};
} // namespace GUI
