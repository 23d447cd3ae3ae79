#pragma once

#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector4D.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_GuiImage.h"
#include "render/renderer/Renderer_ITexture.h"
#include "render/scene/Engine_TextRenderContext.h"

namespace GUI
{
// The GUI's window: a control with a caption strip and three border strips
// drawn from one nine-part skin, a close button in the caption's top right
// corner, a picture filling the client area, a caption text, dragging by the
// caption, an active and an inactive colour, flashing when a modal form
// refuses a click elsewhere, and the modal mode. Children are placed
// relative to the client area, the rectangle inside the borders.
class Form : public Control
{
public:
    Form();
    ~Form() override;

    const char* GetClassName() const override { return "GUI::Form"; }
    void PushToLua(lua_State* state) override { PushToScriptAs(state, "Form"); }
    uint32_t GetSize() const override { return sizeof(Form); }
    // The saved form: the control's, the four strips and the close button,
    // the picture's name, the flags, timers and border sizes, the inactive
    // colour and the drag. A load loads the picture again and listens to the
    // close button's clicks again.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void AppendHeldControls(std::vector<Control*>& out) const override;

    void SetPosition(const Math::Point2D& point) override;
    void SetVisible(bool value) override;
    // Ends a drag.
    void OnMouseUp(MouseEventArgs& args) override;
    // Starts a drag when the press is on the caption (never with show only controls).
    void OnMouseDown(MouseEventArgs& args) override;
    void OnSizeChanged() override;
    void ApplySkin() override;
    void Update(float dt) override;
    void Draw(float dt) override;
    Math::Point2D GetClientOffset() const override
    {
        return Math::Point2D(leftBorderWidth, bottomBorderHeight);
    }
    void UpdatePosition() override;
    void OnOpacityChanged() override;
    // Forgets the tab position and takes the focus from every child; the
    // form's own focus flag stays.
    void LoseFocus() override;
    void UpdateClientRectangle() override;
    // Called by HUD::AddForm and Close; a kind of form may act on them.
    virtual void OnAddedToHUD() {}
    virtual void OnClose() {}

    // Modal: the HUD's modal, active and front form, the only one (with its
    // direct children) that reacts to the mouse. A former modal form stops
    // being modal.
    void SetModal(bool value);
    bool GetModal() const { return modal; }
    // OnClose, then the form is destroyed at the end of this frame's HUD
    // update. The close button's click listener.
    void Close(Control* sender);
    // The picture's file name as given (no folder added).
    void SetPicture(const Core::String& fileName);
    const Core::String& GetPicture() const { return pictureName; }
    // The mouse over the caption strip (cut by the parent's visible client
    // rectangle), edges included.
    bool IsMouseOnCaption() const;
    void UpdateBorderSizes();
    // Side caption height - 2, kept within [2, 20].
    void UpdateCloseButtonSize();
    // Two pixels inside the form's top right corner.
    void UpdateCloseButtonPosition();

    void SetShowOnlyControls(bool value);
    bool GetShowOnlyControls() const { return showOnlyControls; }
    void SetCloseButtonVisible(bool value);
    bool GetCloseButtonVisible() const { return closeButtonVisible; }
    // Each stores the size and brings the strips, the close button and the
    // children up to date.
    void SetCaptionHeight(float value);
    void SetBottomBorderHeight(float value);
    void SetLeftBorderWidth(float value);
    void SetRightBorderWidth(float value);
    float GetCaptionHeight() const { return captionHeight; }
    float GetBottomBorderHeight() const { return bottomBorderHeight; }
    float GetLeftBorderWidth() const { return leftBorderWidth; }
    float GetRightBorderWidth() const { return rightBorderWidth; }
    void SetInactiveModulationColor(const Math::Vector4D& color) { inactiveModulationColor = color; }
    const Math::Vector4D& GetInactiveModulationColor() const { return inactiveModulationColor; }

    bool IsFlashing() const { return flashing; }
    // The modal form's answer to a press the modal rule refused elsewhere:
    // 0.8 s of switching between its colours every 0.1 s.
    void StartFlashing() { flashing = true; }
    bool IsDragging() const { return dragging; }

    const Core::Pointer<Button>& GetCloseButton() const { return closeButton; }
    bool GetFlashPhase() const { return flashPhase; }
    float GetFlashToggleTimer() const { return flashToggleTimer; }
    float GetFlashDurationTimer() const { return flashDurationTimer; }
    const Math::Point2D& GetDragOffset() const { return dragOffset; }
    const Core::Pointer<Renderer::ITexture>& GetPictureTexture() const { return pictureTexture; }
    const Core::Pointer<GuiImage>& GetCaptionImage() const { return captionImage; }
    const Core::Pointer<GuiImage>& GetBottomBorderImage() const { return bottomBorderImage; }
    const Core::Pointer<GuiImage>& GetLeftBorderImage() const { return leftBorderImage; }
    const Core::Pointer<GuiImage>& GetRightBorderImage() const { return rightBorderImage; }
    const Core::Pointer<Engine::TextRenderContext>& GetPictureItem() const { return pictureItem; }

private:
    // Adds or takes off Close as the close button's click listener. It names
    // this form without counting it (the form holds the button), so the form
    // takes it off when it goes. A button moved to another form keeps
    // closing this one until then.
    void ListenToCloseButton(bool listen);
    void LoadPicture();
    void PlaceStrips();
    void ApplyCloseButtonVisibility();
    void BordersChanged();

    Core::Pointer<GuiImage> captionImage;
    Core::Pointer<GuiImage> bottomBorderImage;
    Core::Pointer<GuiImage> leftBorderImage;
    Core::Pointer<GuiImage> rightBorderImage;
    Core::Pointer<Button> closeButton;
    Core::String pictureName;
    Core::Pointer<Engine::TextRenderContext> pictureItem;
    Core::Pointer<Renderer::ITexture> pictureTexture;
    bool closeButtonVisible = false;
    bool showOnlyControls = false;
    bool flashing = false;
    bool flashPhase = false;
    bool modal = false;
    float flashToggleTimer = 0.0f;
    float flashDurationTimer = 0.0f;
    float captionHeight = 0.0f;
    float bottomBorderHeight = 0.0f;
    float leftBorderWidth = 0.0f;
    float rightBorderWidth = 0.0f;
    Math::Vector4D inactiveModulationColor{0, 0, 0, 1};
    bool dragging = false;
    Math::Point2D dragOffset;
};
} // namespace GUI
