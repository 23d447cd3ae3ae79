/*
 * Keeps a control's skin image in step with the control. Each override passes the change to the
 * base class, the skin or both, and PlaceSkin is the one place that positions the image. The skin
 * may be null, so the code tests it before use.
 */
#include "gui/Gui_SkinnedControl.h"

#include "gui/Gui_ResourcePaths.h"

namespace GUI
{
SkinnedControl::SkinnedControl() : Control(Math::Point2D(0.0f, 0.0f), 64.0f, 64.0f) {}

SkinnedControl::~SkinnedControl() = default;

// A skin lies where its control is on the screen, whatever its parent.
void SkinnedControl::PlaceSkin()
{
    if (skin)
        skin->SetPosition(GetAbsolutePosition());
}

void SkinnedControl::SetPosition(const Math::Point2D& point)
{
    // The base class stores the new point first, because PlaceSkin reads the absolute position
    // derived from it.
    Control::SetPosition(point);
    PlaceSkin();
}

void SkinnedControl::UpdatePosition()
{
    PlaceSkin();
    UpdateChildPositions();
}

void SkinnedControl::SetVisible(bool value)
{
    Control::SetVisible(value);
    if (skin)
        skin->SetVisible(value);
}

void SkinnedControl::SetModulationColor(const Math::Vector4D& color)
{
    Control::SetModulationColor(color);
    if (skin)
        skin->SetColor(color);
}

void SkinnedControl::OnSizeChanged()
{
    if (skin)
    {
        skin->SetWidth(width);
        skin->SetHeight(height);
    }
    Control::OnSizeChanged();
}

void SkinnedControl::OnOpacityChanged()
{
    // The effective opacity is passed on rather than the control's own value, so that the skin
    // fades with its ancestors.
    if (skin)
        skin->SetOpacity(GetEffectiveOpacity());
}

void SkinnedControl::ApplySkin()
{
    if (!skin)
        return;
    // The old image serves as the model for the new one, so a control without a skin has nothing
    // to rebuild. The replacement is then placed at the control's absolute position.
    skin = GuiImage::CreateWithSkin(*skin, GetSkinPath(GetSkinName()));
    PlaceSkin();
}

void SkinnedControl::OnSpareEvent()
{
    if (IsEnabled())
        Control::OnSpareEvent();
}

void SkinnedControl::OnMouseClick()
{
    if (IsEnabled())
        Control::OnMouseClick();
}

void SkinnedControl::OnMouseDoubleClick()
{
    if (IsEnabled())
        Control::OnMouseDoubleClick();
}

void SkinnedControl::OnMouseHover()
{
    if (IsEnabled())
        Control::OnMouseHover();
}

void SkinnedControl::OnMouseMove(MouseEventArgs& args)
{
    if (IsEnabled())
        Control::OnMouseMove(args);
}
} // namespace GUI
