#pragma once

#include "foundation/core/Core_Pointer.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_GuiImage.h"

namespace GUI
{
// What buttons and radio buttons share: a control drawn as one nine-part
// skin image that follows it. The skin lies at the control's place on the
// screen, takes its size, visibility, colour and effective opacity, and is
// made again from the skin path when the skin name changes (keeping its
// look). While the control or an ancestor is disabled, the mouse events that
// change no look are dropped too: no listener runs.
class SkinnedControl : public Control
{
public:
    void SetPosition(const Math::Point2D& point) override;
    void UpdatePosition() override;
    void SetVisible(bool value) override;
    void SetModulationColor(const Math::Vector4D& color) override;
    void OnSizeChanged() override;
    void ApplySkin() override;
    void OnOpacityChanged() override;
    void OnSpareEvent() override;
    void OnMouseClick() override;
    void OnMouseDoubleClick() override;
    void OnMouseHover() override;
    void OnMouseMove(MouseEventArgs& args) override;

    const Core::Pointer<GuiImage>& GetSkin() const { return skin; }

protected:
    // 64 by 64 at (0, 0), without a skin until the kind of control makes one.
    SkinnedControl();
    ~SkinnedControl() override;

    // The skin at the control's absolute position.
    void PlaceSkin();

    Core::Pointer<GuiImage> skin;
};
} // namespace GUI
