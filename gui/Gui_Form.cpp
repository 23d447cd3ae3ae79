/*
 * Runs a window made of four skinned strips, a close button, a picture and a caption text. The
 * border setters store a size and then derive strips, button and children from it again, with the
 * button sized before it is placed. A press on the caption starts a drag, Update moves the form
 * along with the mouse, and a release ends it. The close button reaches Close through a listener
 * with a bare pointer to the form, so the destructor has to take it off.
 */
#include "gui/Gui_Form.h"

#include <algorithm>

#include "foundation/core/Core_File.h"
#include "foundation/input/Input_Mouse.h"
#include "foundation/math/Math_Vector4D.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_RecordReading.h"
#include "gui/Gui_ResourcePaths.h"
#include "gui/Gui_Screen.h"
#include "render/renderer/Internal_TextureOGL.h"

namespace GUI
{
namespace
{
const char* const kDefaultFormSkin = "DefaultFormSkin";
// Skin states of the strips.
constexpr uint32_t kCaptionState = 0, kLeftBorderState = 1, kRightBorderState = 2, kBottomBorderState = 3;

Math::Vector4D Color255(float r, float g, float b, float a)
{
    return Math::Vector4D(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}
} // namespace

Form::Form() : Control(Math::Point2D(0.0f, 0.0f), 64.0f, 64.0f)
{
    // A form being loaded gets everything from the stream.
    if (HUD* hud = HUD::GetInstance(); hud && hud->IsLoading())
        return;
    captionHeight = 32.0f;
    bottomBorderHeight = 8.0f;
    leftBorderWidth = 8.0f;
    rightBorderWidth = 8.0f;
    modal = false;
    width = 256.0f;
    height = 256.0f;

    const Core::String skin = GetSkinPath(kDefaultFormSkin);
    // The caption and bottom strips run the full width, corners included, so the side strips fill
    // only the height between them: 256 - 32 - 8 = 216.
    const float sideHeight = height - captionHeight - bottomBorderHeight;
    captionImage = new (__FILE__, __LINE__) GuiImage(skin, Math::Point2D(width, captionHeight));
    captionImage->SetState(kCaptionState);
    bottomBorderImage = new (__FILE__, __LINE__) GuiImage(skin, Math::Point2D(width, bottomBorderHeight));
    bottomBorderImage->SetState(kBottomBorderState);
    leftBorderImage = new (__FILE__, __LINE__) GuiImage(skin, Math::Point2D(leftBorderWidth, sideHeight));
    leftBorderImage->SetState(kLeftBorderState);
    rightBorderImage = new (__FILE__, __LINE__) GuiImage(skin, Math::Point2D(rightBorderWidth, sideHeight));
    rightBorderImage->SetState(kRightBorderState);

    dragging = false;
    closeButton = new (__FILE__, __LINE__) Button();
    UpdateCloseButtonSize();
    UpdateCloseButtonPosition();
    closeButton->SetSkin(kDefaultFormSkin);
    // The close looks of the form skin: normal, pressed, hover, disabled, focused.
    closeButton->SetNormalRecord(4);
    closeButton->SetPressedRecord(5);
    closeButton->SetHoverRecord(6);
    closeButton->SetDisabledRecord(4);
    closeButton->SetFocusedRecord(4);
    closeButton->RefreshSkin();
    closeButton->SetTabStop(false);
    // It may lie over the caption, outside the client area.
    closeButton->SetClippingMode(kClipToParent);
    closeButton->SetName("CloseCloseClose");
    closeButton->SetAcceptsEnter(false);
    ListenToCloseButton(true);
    AddControl(closeButton);

    pictureName = GetOverlayFile("Gray.png");
    LoadPicture();

    SetPosition(Math::Point2D(0.0f, 0.0f));
    SetFont("DefaultFont");

    flashToggleTimer = 0.0f;
    flashDurationTimer = 0.0f;
    closeButtonVisible = true;
    showOnlyControls = false;
    flashing = false;
    flashPhase = true;
    modulationColor = Color255(2, 106, 254, 255);
    inactiveModulationColor = Color255(129, 169, 232, 255);
}

Form::~Form()
{
    // The close button, wherever it went, calls no form that is gone.
    ListenToCloseButton(false);
}

void Form::ListenToCloseButton(bool listen)
{
    if (!closeButton)
        return;
    // Listeners are equal when object and member function are equal, so this fresh one also
    // matches the one added by an earlier call, and no pointer to that has to be kept.
    const MemberFunction1Param<Form> close(this, &Form::Close);
    if (listen)
        closeButton->AddListener(ControlEvent::Click, std::make_unique<MemberFunction1Param<Form>>(close));
    else
        closeButton->RemoveListener(ControlEvent::Click, close);
}

void Form::PlaceStrips()
{
    if (!captionImage || !bottomBorderImage || !leftBorderImage || !rightBorderImage)
        return;
    // Positions name the lower left corner and y grows upwards. A default form of 256 by 256 at
    // (100, 50) gets its caption at y = 50 + 256 - 32 = 274 and its right strip at x = 100 + 256 -
    // 8 = 348.
    const Math::Point2D a = GetAbsolutePosition();
    captionImage->SetPosition(Math::Point2D(a.x, a.y + height - captionHeight));
    bottomBorderImage->SetPosition(Math::Point2D(a.x, a.y));
    leftBorderImage->SetPosition(Math::Point2D(a.x, a.y + bottomBorderHeight));
    rightBorderImage->SetPosition(Math::Point2D(a.x + width - rightBorderWidth, a.y + bottomBorderHeight));
}

void Form::SetPosition(const Math::Point2D& point)
{
    Control::SetPosition(point);
    PlaceStrips();
}

void Form::UpdatePosition()
{
    PlaceStrips();
    UpdateChildPositions();
}

void Form::SetVisible(bool value)
{
    Control::SetVisible(value);
    ApplyCloseButtonVisibility();
}

void Form::ApplyCloseButtonVisibility()
{
    if (!closeButton)
        return;
    // The conditional binds looser than &&, so the stored wish counts only while the form is
    // visible and draws its frame. Hiding doesn't change closeButtonVisible, so the button comes
    // back as it was.
    closeButton->SetVisible(IsVisible() && !showOnlyControls ? closeButtonVisible : false);
}

void Form::SetShowOnlyControls(bool value)
{
    showOnlyControls = value;
    ApplyCloseButtonVisibility();
}

void Form::SetCloseButtonVisible(bool value)
{
    closeButtonVisible = value;
    ApplyCloseButtonVisibility();
}

void Form::OnMouseUp(MouseEventArgs& args)
{
    dragging = false;
    dragOffset = Math::Point2D(0.0f, 0.0f);
    Control::OnMouseUp(args);
}

void Form::OnMouseDown(MouseEventArgs& args)
{
    if (IsMouseOnCaption() && !showOnlyControls)
    {
        dragging = true;
        const Math::Point2D mouse = GetMousePositionSample();
        // The offset from the form's position to the mouse stays fixed for the drag. Grabbed at
        // (120, 290) with the form at (100, 50), it is (20, 240); when the mouse reaches (130,
        // 300), Update puts the form at (110, 60).
        dragOffset = Math::Point2D(mouse.x - position.x, mouse.y - position.y);
    }
    else
    {
        dragging = false;
        dragOffset = Math::Point2D(0.0f, 0.0f);
    }
    Control::OnMouseDown(args);
}

void Form::Update(float)
{
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    if (dragging && mouse && mouse->IsMoved())
    {
        const Math::Point2D at = GetMousePosition();
        SetPosition(Math::Point2D(at.x - dragOffset.x, at.y - dragOffset.y));
    }
}

bool Form::IsMouseOnCaption() const
{
    const Math::Point2D a = GetAbsolutePosition();
    NRectangle caption(a.x, a.y + height - captionHeight, width, captionHeight);
    // A caption part cut off by the parent can't be seen, so it must not start a drag; without a
    // parent the whole strip counts.
    if (GetParent())
        NRectangle::Intersect(caption, caption, GetParent()->GetVisibleClientRectangle());
    const Math::Point2D mouse = GetMousePosition();
    return caption.IsInside(mouse.x, mouse.y);
}

void Form::OnSizeChanged()
{
    UpdateBorderSizes();
    UpdateCloseButtonSize();
    UpdateCloseButtonPosition();
    SetPosition(position);
    Control::OnSizeChanged();
}

void Form::UpdateBorderSizes()
{
    if (!captionImage || !bottomBorderImage || !leftBorderImage || !rightBorderImage)
        return;
    const float sideHeight = height - captionHeight - bottomBorderHeight;
    captionImage->SetWidth(width);
    captionImage->SetHeight(captionHeight);
    bottomBorderImage->SetWidth(width);
    bottomBorderImage->SetHeight(bottomBorderHeight);
    leftBorderImage->SetWidth(leftBorderWidth);
    leftBorderImage->SetHeight(sideHeight);
    rightBorderImage->SetWidth(rightBorderWidth);
    rightBorderImage->SetHeight(sideHeight);
}

void Form::UpdateCloseButtonSize()
{
    if (!closeButton)
        return;
    const float side = std::clamp(captionHeight - 2.0f, 2.0f, 20.0f);
    closeButton->SetControlSize(side, side);
}

void Form::UpdateCloseButtonPosition()
{
    if (!closeButton)
        return;
    const float w = closeButton->GetWidth();
    const float h = closeButton->GetHeight();
    // Children are placed from the client area's corner, so the left and bottom borders are
    // subtracted here. For the default form x = 256 - 8 - 20 - 2 = 226; with the border of 8 and
    // the width of 20 the button ends at 254, two pixels short of the edge.
    closeButton->SetPosition(
        Math::Point2D(width - leftBorderWidth - w - 2.0f, height - bottomBorderHeight - h - 2.0f));
}

// Shared tail of the border setters, run after the new size is stored. The button is sized before
// it is placed, and UpdatePosition comes last, so that strips and children are placed from the
// final values.
void Form::BordersChanged()
{
    SetPosition(position);
    UpdateBorderSizes();
    UpdateCloseButtonSize();
    UpdateCloseButtonPosition();
    UpdatePosition();
}

void Form::SetCaptionHeight(float value)
{
    captionHeight = value;
    BordersChanged();
}

void Form::SetBottomBorderHeight(float value)
{
    bottomBorderHeight = value;
    BordersChanged();
}

void Form::SetLeftBorderWidth(float value)
{
    leftBorderWidth = value;
    BordersChanged();
}

void Form::SetRightBorderWidth(float value)
{
    rightBorderWidth = value;
    BordersChanged();
}

void Form::ApplySkin()
{
    const Core::String skin = GetSkinPath(GetSkinName());
    // The result of CreateWithSkin replaces the old image, so the loop goes over the addresses of
    // the fields. The strips take the resolved skin path, while the button is given the bare name.
    for (Core::Pointer<GuiImage>* strip :
         {&captionImage, &bottomBorderImage, &leftBorderImage, &rightBorderImage})
        if (*strip)
            *strip = GuiImage::CreateWithSkin(**strip, skin);
    if (closeButton)
        closeButton->SetSkin(GetSkinName());
    SetPosition(position);
}

void Form::OnOpacityChanged()
{
    // Draw reads the caption strip's opacity back for the picture and the text, so the value set
    // here reaches them too.
    const float effective = GetEffectiveOpacity();
    for (const Core::Pointer<GuiImage>& strip :
         {captionImage, bottomBorderImage, leftBorderImage, rightBorderImage})
        if (strip)
            strip->SetOpacity(effective);
    if (closeButton)
        closeButton->SetOpacity(effective);
}

void Form::LoseFocus()
{
    if (!IsEnabled())
        return;
    ForgetTabPosition();
    // Size and child are read anew in each pass and the child is held by a counted pointer, so a
    // LoseFocus that changes the children breaks no iterator.
    for (size_t i = 0; i < GetChildren().size(); ++i)
    {
        Core::Pointer<Control> child = GetChildren()[i];
        child->LoseFocus();
    }
}

void Form::UpdateClientRectangle()
{
    // For the default form this starts 8 right of and 8 above the lower left corner and measures
    // 256 - 8 - 8 = 240 by 256 - 32 - 8 = 216.
    clientRectangle =
        NRectangle(rectangle.GetLeft() + leftBorderWidth, rectangle.GetBottom() + bottomBorderHeight,
                   width - rightBorderWidth - leftBorderWidth, height - captionHeight - bottomBorderHeight);
}

void Form::SetModal(bool value)
{
    if (value == modal)
        return;
    modal = value;
    HUD* hud = HUD::GetInstance();
    if (!hud)
        return;
    if (value)
    {
        // The former form's flag is cleared directly, since the HUD's entry is replaced just
        // below. The cast gives null when there is no modal form or it is of another kind.
        if (auto* former = dynamic_cast<Form*>(hud->GetModalForm()))
            former->modal = false;
        hud->SetModalForm(this);
    }
    else if (hud->GetModalForm() == this)
    {
        // Reached only while the HUD still names this form, so ending an old modal state can't
        // take away another form's.
        hud->SetModalForm(nullptr);
    }
}

void Form::Close(Control*)
{
    // The destruction is queued because the caller may be the click of a button that this form
    // holds. Without a HUD nothing beyond OnClose happens.
    OnClose();
    if (HUD* hud = HUD::GetInstance())
        hud->QueueDestroy(this);
}

void Form::SetPicture(const Core::String& fileName)
{
    pictureName = fileName;
    LoadPicture();
}

void Form::LoadPicture()
{
    pictureTexture = Renderer::TextureOGL::Load(pictureName, true);
    pictureItem = new (__FILE__, __LINE__) Engine::TextRenderContext();
}

void Form::AppendHeldControls(std::vector<Control*>& out) const
{
    Control::AppendHeldControls(out);
    if (closeButton)
        out.push_back(closeButton.Get());
}

void Form::Save(Core::File& file)
{
    // The order of the writes is the format: Load reads the same sequence, so a change here needs
    // the same change there.
    Control::Save(file);
    for (const Core::Pointer<GuiImage>& strip :
         {captionImage, bottomBorderImage, leftBorderImage, rightBorderImage})
        file.WriteObject(strip.Get());
    file.WriteObject(closeButton.Get());
    Core::WriteCoreString(file, pictureName);
    for (bool flag : {closeButtonVisible, showOnlyControls, flashing, flashPhase, modal})
        file.WriteBool(flag);
    for (float value : {flashToggleTimer, flashDurationTimer, captionHeight, bottomBorderHeight,
                        leftBorderWidth, rightBorderWidth})
        file.WriteFloat(value);
    Math::WriteVector4D(file, inactiveModulationColor);
    file.WriteBool(dragging);
    dragOffset.Write(file);
}

void Form::Load(Core::File& file)
{
    Control::Load(file);
    for (Core::Pointer<GuiImage>* strip :
         {&captionImage, &bottomBorderImage, &leftBorderImage, &rightBorderImage})
    {
        Core::ReadPointer(file, *strip);
        if (!*strip)
            file.SetFailed();
    }
    // Every form has its four strips and a close button, which must not hold
    // the form through its own references (it is kept only once checked).
    Core::Pointer<Button> button;
    Core::ReadPointer(file, button);
    if (!button || !MayHold(button.Get()))
        file.SetFailed();
    // The listener has to leave the old button before the pointer changes, since afterwards
    // nothing here could reach it. A failed read leaves the form without a button.
    ListenToCloseButton(false);
    closeButton = file.HasFailed() ? nullptr : button;
    ReadStringField(file, pictureName);
    for (bool* flag : {&closeButtonVisible, &showOnlyControls, &flashing, &flashPhase, &modal})
        *flag = file.ReadBool();
    for (float* value : {&flashToggleTimer, &flashDurationTimer, &captionHeight, &bottomBorderHeight,
                         &leftBorderWidth, &rightBorderWidth})
        *value = file.ReadFloat();
    Math::ReadVector4D(file, inactiveModulationColor);
    dragging = file.ReadBool();
    dragOffset.Read(file);
    if (file.HasFailed())
        return;
    pictureName = ResolveSavedResourcePath(pictureName, &GetOverlayFile);
    LoadPicture();
    ListenToCloseButton(true);
}

void Form::Draw(float dt)
{
    if (showOnlyControls || !IsVisible() || !captionImage)
        return;
    const float d = GetDepth();
    Math::Vector4D color = IsActiveForm() ? modulationColor : inactiveModulationColor;
    // The timers run only while the form is active. The phase starts as true, so the first frame
    // already shows the inactive colour. With frames of 0.0625 s the colour changes every second
    // frame (0.125 > 0.1), and the flashing ends at the thirteenth (0.8125 > 0.8).
    if (IsActiveForm() && flashing)
    {
        flashToggleTimer += dt;
        if (flashToggleTimer > 0.1f)
        {
            flashToggleTimer = 0.0f;
            flashPhase = !flashPhase;
        }
        color = flashPhase ? inactiveModulationColor : modulationColor;
        flashDurationTimer += dt;
        if (flashDurationTimer > 0.8f)
        {
            flashToggleTimer = flashDurationTimer = 0.0f;
            color = modulationColor;
            flashing = false;
            flashPhase = true;
        }
    }
    const Core::Pointer<GuiImage> strips[4] = {captionImage, bottomBorderImage, leftBorderImage,
                                               rightBorderImage};
    for (const Core::Pointer<GuiImage>& strip : strips)
    {
        strip->SetDepth(d);
        strip->SetColor(color);
    }
    const NRectangle clip = GetParent() ? GetParent()->GetClientRectangle()
                                        : NRectangle(0.0f, 0.0f, static_cast<float>(GetScreenWidth()),
                                                     static_cast<float>(GetScreenHeight()));
    for (const Core::Pointer<GuiImage>& strip : strips)
        strip->Draw(clip);

    Graphics* graphics = GetGraphics();
    if (!graphics)
        return;
    // The picture, untinted, over the visible client area.
    graphics->Reset();
    graphics->SetOpacity(captionImage->GetOpacity());
    graphics->SetDepth(d);
    graphics->SetLinearFiltering(true);
    graphics->DrawImage(pictureItem, TRectangle(GetVisibleClientRectangle()), pictureTexture);
    graphics->SubmitImage(pictureItem);
    graphics->SetLinearFiltering(false);

    // The caption text, centred vertically in the caption's centre part.
    const TRectangle& centre = captionImage->GetCentrePart();
    graphics->SetClipRectangle(centre);
    graphics->SetFont(font);
    graphics->SetDepth(d + 0.1f);
    graphics->SetColor(textModulationColor);
    const float lineHeight = font ? font->GetLineHeight() : 0.0f;
    // A line height of 16 in a centre part of 24 is raised by 4. Taller text starts at the bottom
    // and loses its top to the clip rectangle. Without a font DrawText marks the item invisible.
    float y = centre.GetBottom();
    if (lineHeight < centre.GetHeight())
        y += (centre.GetHeight() - lineHeight) * 0.5f;
    graphics->DrawText(captionItem, centre.GetLeft(), y, text, font);
    graphics->SubmitText(captionItem);
}
} // namespace GUI
