// The control's data, tree, rectangles, properties and destruction; its
// per-frame input handling, focus and events are in Gui_ControlInput.cpp.
#include "gui/Gui_Control.h"

#include <algorithm>

#include "gui/Gui_Fonts.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_ResourcePaths.h"
#include "gui/Gui_Screen.h"

namespace GUI
{
namespace
{
// Keeps a tree of controls and its cached screen rectangles consistent while controls are added,
// moved, resized, hidden or destroyed. Parents count their children, while the parent, last added
// and remembered links are plain pointers, so the code that drops a control also clears the links
// to it. Position changes run down the tree: a control's place comes from its ancestors'
// positions, its visible area from the parent's cached rectangles, which must be current first.
// Destruction is staged through the HUD and a removal list, so a control is not freed while the
// tree is being walked.
const NRectangle kEmptyRectangle(0.0f, 0.0f, 0.0f, 0.0f);

// Erases the first entry naming the control; false when there is none.
bool EraseFirst(std::vector<Core::Pointer<Control>>& list, const Control* control)
{
    auto it = std::find_if(list.begin(), list.end(),
                           [control](const Core::Pointer<Control>& entry) { return entry.Get() == control; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

// Drops duplicates too, so after a move to another parent the old lists hold no count on the
// control.
void EraseAll(std::vector<Core::Pointer<Control>>& list, const Control* control)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [control](const Core::Pointer<Control>& entry)
                              { return entry.Get() == control; }),
               list.end());
}
} // namespace

bool IsMouseEvent(ControlEvent event)
{
    return event == ControlEvent::MouseMove || event == ControlEvent::MouseUp ||
           event == ControlEvent::MouseDown || event == ControlEvent::SpareMouseEvent;
}

Control::Control(const Math::Point2D& point, float initialWidth, float initialHeight)
    : position(point), width(initialWidth), height(initialHeight)
{
    captionItem = new (__FILE__, __LINE__) Engine::StringRenderContext();
    cursor = new (__FILE__, __LINE__) Cursor(GetCursorFile("Arrow.png"));
    cursor->SetHotSpot(Math::Point2D(0.0f, 32.0f));
    // No parent is set yet, so nothing is clipped. A virtual call made during construction runs
    // this class's version, so a derived class's own client area is not applied here.
    UpdateRectangles();
    depth = 0.0f;
}

Control::~Control()
{
    // Whatever still names this control without counting it forgets it:
    // the HUD's lists and references, and the children's parent link.
    if (HUD* hud = HUD::GetInstance())
        hud->OnControlDeleted(this);
    // A child can outlive this control when something else counts it. The test leaves alone a
    // child that already belongs to another parent.
    for (const Core::Pointer<Control>& child : children)
        if (child->parent == this)
            child->parent = nullptr;
    for (const Core::Pointer<Control>& stop : tabStops)
        if (stop->parent == this)
            stop->parent = nullptr;
}

// --- Tree ---------------------------------------------------------------

bool Control::IsAncestorOrSelf(const Control* control) const
{
    // Walks from this control up to the root, so the answer is true when the argument is this
    // control or sits above it.
    for (const Control* c = this; c; c = c->parent)
        if (c == control)
            return true;
    return false;
}

void Control::AddControl(const Core::Pointer<Control>& child)
{
    // A control inside its own subtree would make every walk up or down the
    // tree endless.
    if (!child || IsAncestorOrSelf(child.Get()))
        return;
    // The former parent's lists may hold the last counted references; this one keeps the child
    // alive until the new list has it.
    Core::Pointer<Control> keep = child;
    if (Control* former = child->parent)
        former->RemoveChildReference(child.Get());
    child->parent = this;
    children.push_back(child);
    if (child->tabStop)
    {
        tabStops.push_back(child);
        SortTabOrder();
    }
    // Position is relative to the parent, so the same value now means another place on screen and
    // the subtree's rectangles must be recomputed.
    child->UpdatePosition();
    lastAddedChild = child.Get();
    if (HUD* hud = HUD::GetInstance())
        hud->RegisterControl(child.Get());
}

void Control::RemoveChildReference(Control* child)
{
    EraseAll(children, child);
    EraseAll(tabStops, child);
    SortTabOrder();
    if (lastAddedChild == child)
        lastAddedChild = nullptr;
    if (rememberedChild == child)
        rememberedChild = nullptr;
    if (child->parent == this)
        child->parent = nullptr;
}

Control* Control::FindControl(const Core::String& wanted) const
{
    for (const Core::Pointer<Control>& child : children)
        if (child->name == wanted)
            return child.Get();
    return nullptr;
}

bool Control::HasChild(const Control* control) const
{
    return std::any_of(children.begin(), children.end(),
                       [control](const Core::Pointer<Control>& child) { return child.Get() == control; });
}

void Control::SetTabStop(bool value)
{
    if (value == tabStop)
        return;
    tabStop = value;
    // Without a parent there is no list to change; the stored flag is read when AddControl
    // attaches the control.
    if (!parent)
        return;
    if (value)
        parent->tabStops.push_back(Core::Pointer<Control>(this));
    else
        EraseFirst(parent->tabStops, this);
    parent->SortTabOrder();
}

void Control::SortTabOrder()
{
    // Equal indices keep their list order. With stops numbered 0, 1, 2 and a new one of index 0
    // appended, the sort gives 0, 0 (new), 1, 2, and renumbering makes the new stop 1 and moves
    // the later two to 2 and 3.
    std::stable_sort(tabStops.begin(), tabStops.end(),
                     [](const Core::Pointer<Control>& a, const Core::Pointer<Control>& b)
                     { return a->tabIndex < b->tabIndex; });
    for (size_t i = 0; i < tabStops.size(); ++i)
        tabStops[i]->tabIndex = static_cast<int32_t>(i);
}

// --- Destruction --------------------------------------------------------

void Control::Destroy()
{
    if (HUD* hud = HUD::GetInstance())
        hud->QueueDestroy(this);
}

void Control::DestroyNow()
{
    // Holds a count for the whole method, since the HUD may let go of its own references along the
    // way.
    Core::Pointer<Control> keep(this);
    // Clears the links below this control but not its own parent link, which is still needed to
    // choose between the parent's removal list and the HUD's forms.
    DetachTree();
    HUD* hud = HUD::GetInstance();
    if (parent)
        parent->pendingRemovals.push_back(keep);
    else if (hud)
        hud->RemoveForm(this);
    if (hud)
        hud->ForgetControl(this);
}

void Control::DetachTree()
{
    // Goes depth first, so descendants leave the HUD before this control does.
    for (size_t i = 0; i < children.size(); ++i)
    {
        Core::Pointer<Control> child = children[i];
        child->DetachTree();
    }
    if (HUD* hud = HUD::GetInstance())
        hud->UnregisterControl(this);
    // The tree below goes: no child keeps a link to a parent that may go, and
    // no link of this control, which may still be saved from its removal
    // list, names a child that may be freed now.
    std::vector<Core::Pointer<Control>> released[3];
    // Swapping empties the members at once, while the local lists keep the children alive until
    // their parent links are cleared; the counts are released when the method returns.
    released[0].swap(children);
    released[1].swap(pendingRemovals);
    released[2].swap(tabStops);
    for (const auto& list : released)
        for (const Core::Pointer<Control>& child : list)
            if (child->parent == this)
                child->parent = nullptr;
    lastAddedChild = nullptr;
    rememberedChild = nullptr;
    childToFront = nullptr;
}

void Control::ProcessPendingRemovals()
{
    if (pendingRemovals.empty())
        return;
    // Works on a local list, so a removal queued during the loop waits for the next call and the
    // entries stay alive to the end.
    std::vector<Core::Pointer<Control>> removals;
    removals.swap(pendingRemovals);
    HUD* hud = HUD::GetInstance();
    for (const Core::Pointer<Control>& entry : removals)
    {
        if (entry.Get() == this)
            continue;
        EraseFirst(children, entry.Get());
        EraseFirst(tabStops, entry.Get());
        SortTabOrder();
        if (hud)
            hud->UnregisterControl(entry.Get());
        // A queued control may have been given to another parent in the meantime, and that newer
        // link must survive.
        if (entry->parent == this)
            entry->parent = nullptr;
        if (lastAddedChild == entry.Get())
            lastAddedChild = nullptr;
        if (rememberedChild == entry.Get())
            rememberedChild = nullptr;
    }
}

void Control::ForgetFormerChildren()
{
    // A link that is already null is simply set to null again.
    for (Control** link : {&lastAddedChild, &rememberedChild})
        if (!HasChild(*link))
            *link = nullptr;
}

// --- Geometry -----------------------------------------------------------

void Control::SetPosition(const Math::Point2D& point)
{
    position = point;
    UpdateChildPositions();
    const Math::Point2D absolute = GetAbsolutePosition();
    rectangle = NRectangle(absolute.x, absolute.y, width, height);
    UpdateClientRectangle();
    UpdateVisibleRectangles();
    // The pass above ran while this control's visible rectangles were still the old ones, so the
    // children were clipped against stale areas. This second pass cuts them against the new ones.
    for (size_t i = 0; i < children.size(); ++i)
    {
        Core::Pointer<Control> child = children[i];
        child->UpdateRectangles();
    }
}

void Control::UpdatePosition()
{
    SetPosition(position);
}

void Control::UpdateChildPositions()
{
    for (size_t i = 0; i < children.size(); ++i)
    {
        // The copied pointer and the index keep the loop valid if an overridden method changes the
        // list or drops the child.
        Core::Pointer<Control> child = children[i];
        child->UpdatePosition();
    }
}

void Control::SetControlSize(float newWidth, float newHeight)
{
    // Both fields are set before the virtual call, so an override reads the new size.
    width = newWidth;
    height = newHeight;
    OnSizeChanged();
}

Math::Point2D Control::GetAbsolutePosition() const
{
    if (!parent)
        return position;
    const Math::Point2D base = parent->GetAbsolutePosition();
    const Math::Point2D offset = parent->GetClientOffset();
    // With the parent at (100, 50), a client offset of (4, 4) and a position of (10, 20), the
    // result is (114, 74).
    return Math::Point2D(base.x + offset.x + position.x, base.y + offset.y + position.y);
}

void Control::UpdateRectangles()
{
    const Math::Point2D absolute = GetAbsolutePosition();
    rectangle = NRectangle(absolute.x, absolute.y, width, height);
    UpdateClientRectangle();
    UpdateVisibleRectangles();
    // Children come last because their clipping reads the visible rectangles just computed here.
    for (size_t i = 0; i < children.size(); ++i)
    {
        Core::Pointer<Control> child = children[i];
        child->UpdateRectangles();
    }
}

void Control::UpdateVisibleRectangles()
{
    visibleRectangle = rectangle;
    visibleClientRectangle = clientRectangle;
    if (clippingMode == kNoClipping || !parent)
        return;
    // A mode outside the three known ones leaves the clip empty, so nothing of the control counts
    // as visible.
    NRectangle clip = kEmptyRectangle;
    if (clippingMode == kClipToParentClient)
        clip = parent->visibleClientRectangle;
    else if (clippingMode == kClipToParent)
        clip = parent->visibleRectangle;
    // A control spanning x 80 to 130 in a parent visible from 0 to 100 keeps 80 to 100; one with
    // no overlap gets the empty rectangle.
    for (NRectangle* r : {&visibleRectangle, &visibleClientRectangle})
    {
        NRectangle cut;
        *r = NRectangle::Intersect(cut, *r, clip) ? cut : kEmptyRectangle;
    }
}

NRectangle Control::GetClipRectangle() const
{
    if (!parent)
        return GetScreenRectangle();
    return clippingMode == kClipToParentClient ? parent->visibleClientRectangle : parent->visibleRectangle;
}

bool Control::IsUnderMouse() const
{
    if (!IsVisible())
        return false;
    const Math::Point2D absolute = GetAbsolutePosition();
    // Built from the current position and size, not the cached rectangle; only the parent's clip
    // comes from the cache.
    NRectangle r(absolute.x, absolute.y, width, height);
    if (parent && clippingMode != kNoClipping)
    {
        NRectangle clip = kEmptyRectangle;
        if (clippingMode == kClipToParentClient)
            clip = parent->visibleClientRectangle;
        else if (clippingMode == kClipToParent)
            clip = parent->visibleRectangle;
        if (!NRectangle::Intersect(r, r, clip))
            return false;
    }
    const Math::Point2D mouse = GetMousePosition();
    return r.IsInside(mouse.x, mouse.y);
}

// --- Visibility, enabling, opacity --------------------------------------

bool Control::IsVisible() const
{
    for (const Control* c = this; c; c = c->parent)
        if (!c->visible)
            return false;
    return true;
}

bool Control::IsEnabled() const
{
    for (const Control* c = this; c; c = c->parent)
        if (!c->enabled)
            return false;
    return true;
}

float Control::GetEffectiveOpacity() const
{
    if (!parent)
        return opacity;
    const float p = parent->GetEffectiveOpacity();
    // Opacities multiply down the tree: 0.5 on the parent and 0.8 here give 0.4.
    return p < 1.0f ? p * opacity : opacity;
}

void Control::SetVisible(bool value)
{
    visible = value;
    // Hiding the focused control hands the focus to the parent's next stop.
    if (!value && parent && focused && IsEnabled() && parent->NextTabStop())
        parent->ApplyFocusChange();
}

void Control::SetEnabled(bool value)
{
    enabled = value;
    // Enabling a control under a disabled parent also passes the focus on, since the control still
    // cannot be used. NextTabStop is asked last, only once the other conditions hold.
    if (parent && focused && (!value || !parent->IsEnabled()) && parent->NextTabStop())
        parent->ApplyFocusChange();
    NotifyEnabledChanged();
}

void Control::NotifyEnabledChanged()
{
    OnEnabledChanged();
    // The whole subtree is told because IsEnabled depends on the ancestors, even though the
    // children's own flags are unchanged.
    for (size_t i = 0; i < children.size(); ++i)
    {
        Core::Pointer<Control> child = children[i];
        child->NotifyEnabledChanged();
    }
}

void Control::SetOpacity(float value)
{
    // Out-of-range input is cut, so 1.7 is stored as 1.
    opacity = std::clamp(value, 0.0f, 1.0f);
    NotifyOpacityChanged();
}

void Control::NotifyOpacityChanged()
{
    OnOpacityChanged();
    for (size_t i = 0; i < children.size(); ++i)
    {
        Core::Pointer<Control> child = children[i];
        child->NotifyOpacityChanged();
    }
}

// --- Appearance ---------------------------------------------------------

void Control::SetFont(const Core::String& value)
{
    // An unchanged name neither loads the font again nor calls OnFontChanged.
    if (value == fontName)
        return;
    fontName = value;
    font = LoadFont(GetFontPath(value));
    OnFontChanged();
}

void Control::SetSkin(const Core::String& value)
{
    if (value == skinName)
        return;
    skinName = value;
    ApplySkin();
}

bool Control::SetUserData(Core::Object* object)
{
    // Only controls can close a circle of counts, so other objects pass untested. Null passes too
    // and clears the stored object.
    if (auto* control = dynamic_cast<Control*>(object); control && !MayHold(control))
        return false;
    userData = object;
    return true;
}

void Control::ResetDepths()
{
    depth = 0.0f;
    for (const Core::Pointer<Control>& child : children)
        child->ResetDepths();
}

void Control::UpdateDepth()
{
    depth = HUD::GetDepthCounter();
}
} // namespace GUI
