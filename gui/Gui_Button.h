#pragma once

#include <cstdint>

#include "foundation/core/Core_Pointer.h"
#include "gui/Gui_SkinnedControl.h"
#include "render/renderer/Renderer_ITexture.h"
#include "render/scene/Engine_TextRenderContext.h"

namespace GUI
{
// The GUI's push button: a control drawn as a nine-part skin whose state
// follows the mouse and the focus, with its text centred in the skin's
// centre part, and a drop-down arrow when the button is part of a compound
// control. A form's close button is one.
//
// Each look picks a state record of the skin; by default the records of a
// button skin's ".gui" file: normal 0, pressed 1, hover 2, focused 3,
// disabled 4. While the button or an ancestor is disabled its mouse and
// focus events are dropped: the look stays and no listener runs.
class Button : public SkinnedControl
{
public:
    enum VisualState : int32_t
    {
        kNormal = 0,
        kPressed = 1,
        kHover = 2,
        kDisabled = 3,
        kFocused = 4,
    };

    // 64 by 64 at (0, 0) with the skin "DefaultButtonSkin" at 75 by 25 and
    // the font "DefaultFont". While the HUD loads, the load fills the rest.
    Button();
    ~Button() override;

    const char* GetClassName() const override { return "GUI::Button"; }
    void PushToLua(lua_State* state) override { PushToScriptAs(state, "Button"); }
    uint32_t GetSize() const override { return sizeof(Button); }
    // The saved form: the control's, the five records and the visual state,
    // then the skin. A load loads the arrow images again.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    void OnClick() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseUp(MouseEventArgs& args) override;
    void OnMouseDown(MouseEventArgs& args) override;
    void Draw(float dt) override;
    void OnEnabledChanged() override;
    void GainFocus() override;
    void LoseFocus() override;

    void SetNormalRecord(int32_t record) { normalRecord = record; }
    void SetPressedRecord(int32_t record) { pressedRecord = record; }
    void SetHoverRecord(int32_t record) { hoverRecord = record; }
    void SetDisabledRecord(int32_t record) { disabledRecord = record; }
    void SetFocusedRecord(int32_t record) { focusedRecord = record; }
    // The skin record of a look (a VisualState).
    int32_t GetRecord(int32_t look) const;
    int32_t GetVisualState() const { return visualState; }
    // The skin shows the record of the current look.
    void ApplyVisualState();
    // ApplyVisualState, then the skin's layout and part positions.
    void RefreshSkin();

    const Core::Pointer<Engine::TextRenderContext>& GetArrowItem() const { return arrowItem; }
    const Core::Pointer<Renderer::ITexture>& GetArrowTexture() const { return arrowTexture; }
    const Core::Pointer<Renderer::ITexture>& GetDisabledArrowTexture() const { return disabledArrowTexture; }

    // The colour of the text of a disabled button.
    static const Math::Vector4D kDisabledTextColor;

private:
    void LoadArrow();
    void DrawText(const NRectangle& clip);
    void DrawArrow(const NRectangle& clip);

    int32_t normalRecord = 0;
    int32_t pressedRecord = 1;
    int32_t hoverRecord = 2;
    int32_t disabledRecord = 4;
    int32_t focusedRecord = 3;
    int32_t visualState = kNormal;
    Core::Pointer<Engine::TextRenderContext> arrowItem;
    Core::Pointer<Renderer::ITexture> arrowTexture;
    Core::Pointer<Renderer::ITexture> disabledArrowTexture;
};
} // namespace GUI
