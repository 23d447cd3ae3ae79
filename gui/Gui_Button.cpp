/*
 * Draws a push button whose look follows mouse, focus and enabled changes. The event handlers
 * record the look in visualState, and Draw turns it into a skin record through GetRecord just
 * before drawing. While the button is disabled its events and clicks are dropped; otherwise they
 * go on to Control. The caption is drawn over the skin's centre part, and a button that is part of
 * a parent control gets an arrow as well.
 */
#include "gui/Gui_Button.h"

#include <algorithm>

#include "foundation/core/Core_File.h"
#include "foundation/input/Input_Mouse.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_ResourcePaths.h"
#include "render/renderer/Internal_TextureOGL.h"

namespace GUI
{
namespace
{
const char* const kDefaultButtonSkin = "DefaultButtonSkin";

// Without a mouse the answer is false, and GainFocus then gives the focused look.
bool LeftButtonHeld()
{
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse && mouse->IsPressed(0);
}
} // namespace

const Math::Vector4D Button::kDisabledTextColor(172.0f / 255.0f, 168.0f / 255.0f, 153.0f / 255.0f, 1.0f);

// While the HUD is loading, this leaves skin and arrow unset, so Draw shows nothing until Load has
// supplied them.
Button::Button()
{
    // A button being loaded gets the rest from the stream.
    if (HUD* hud = HUD::GetInstance(); hud && hud->IsLoading())
        return;
    SetFont("DefaultFont");
    StoreSkinName(kDefaultButtonSkin);
    skin = new (__FILE__, __LINE__) GuiImage(GetSkinPath(kDefaultButtonSkin), Math::Point2D(75.0f, 25.0f));
    visualState = IsFocused() ? kFocused : kNormal;
    LoadArrow();
}

Button::~Button() = default;

void Button::LoadArrow()
{
    // Both textures are loaded up front, so DrawArrow can pick one by the enabled state without
    // loading while it draws.
    arrowTexture = Renderer::TextureOGL::Load(GetOverlayFile("ComboDown.png"), true);
    disabledArrowTexture = Renderer::TextureOGL::Load(GetOverlayFile("ComboDownDisabled.png"), true);
    arrowItem = new (__FILE__, __LINE__) Engine::TextRenderContext();
}

// A look outside the five falls back to the normal record.
int32_t Button::GetRecord(int32_t look) const
{
    switch (look)
    {
    case kPressed:
        return pressedRecord;
    case kHover:
        return hoverRecord;
    case kDisabled:
        return disabledRecord;
    case kFocused:
        return focusedRecord;
    default:
        return normalRecord;
    }
}

void Button::ApplyVisualState()
{
    // A negative record is no state of any skin: SetState ignores it.
    if (skin)
        skin->SetState(static_cast<uint32_t>(GetRecord(visualState)));
}

void Button::RefreshSkin()
{
    ApplyVisualState();
    if (skin)
        skin->RefreshLayout();
}

void Button::OnEnabledChanged()
{
    // Enabling gives the normal look even under the mouse or with focus; a later event brings the
    // hover or focused look back.
    visualState = IsEnabled() ? kNormal : kDisabled;
}

// --- Events: dropped while the button or an ancestor is disabled ----------

void Button::OnMouseEnter()
{
    if (!IsEnabled())
        return;
    visualState = kHover;
    Control::OnMouseEnter();
}

void Button::OnMouseLeave()
{
    if (!IsEnabled())
        return;
    visualState = IsFocused() ? kFocused : kNormal;
    Control::OnMouseLeave();
}

void Button::OnMouseUp(MouseEventArgs& args)
{
    if (!IsEnabled())
        return;
    // Hover wins over focus here; a button that has focus shows it once the mouse leaves.
    visualState = kHover;
    Control::OnMouseUp(args);
}

void Button::OnMouseDown(MouseEventArgs& args)
{
    if (!IsEnabled())
        return;
    visualState = kPressed;
    Control::OnMouseDown(args);
}

void Button::GainFocus()
{
    if (!IsEnabled())
        return;
    Control::GainFocus();
    // A press on the button focuses it: it keeps looking pressed.
    if (!(IsHovered() && LeftButtonHeld()))
        visualState = kFocused;
}

void Button::LoseFocus()
{
    if (!IsEnabled())
        return;
    Control::LoseFocus();
    visualState = kNormal;
}

void Button::OnClick()
{
    if (IsEnabled())
        Control::OnClick();
}

// --- Drawing ---------------------------------------------------------------

void Button::Draw(float)
{
    if (!IsVisible() || !skin)
        return;
    // Applied here rather than in the handlers, so several changes between two draws cost one
    // SetState.
    ApplyVisualState();
    skin->SetDepth(GetDepth());
    const NRectangle clip = GetClipRectangle();
    skin->Draw(clip);
    if (!text.empty())
        DrawText(clip);
    if (IsPartOfParent())
        DrawArrow(clip);
}

// Relies on Draw having returned already when there is no skin.
void Button::DrawText(const NRectangle& clip)
{
    Graphics* graphics = GetGraphics();
    if (!graphics)
        return;
    const TRectangle& centre = skin->GetCentrePart();
    graphics->Reset();
    graphics->SetOpacity(GetEffectiveOpacity());
    // The caption is cut at the centre part, even where nothing of it is left.
    NRectangle textClip;
    NRectangle::Intersect(textClip, centre, clip);
    graphics->SetClipRectangle(textClip);
    graphics->SetColor(IsEnabled() ? textModulationColor : kDisabledTextColor);
    // The caption adds 0.1 to the button's depth and the arrow 0.01, so neither shares a depth
    // with the skin.
    graphics->SetDepth(GetDepth() + 0.1f);
    const float textWidth = font ? font->MeasureString(text).x : 0.0f;
    const float lineHeight = font ? font->GetLineHeight() : 0.0f;
    // Free space is split evenly: a centre part 75 wide and a caption of 35 leave 40, so x moves
    // in by 20, then by the fixed 2. A caption too wide or too high gets no negative shift; it
    // starts at the left or bottom edge and the clip rectangle cuts the rest.
    const float freeWidth = centre.GetWidth() - textWidth;
    const float freeHeight = centre.GetHeight() - lineHeight;
    float x = centre.GetLeft();
    if (freeWidth > 0.0f)
        x += freeWidth * 0.5f;
    float y = centre.GetBottom();
    if (freeHeight > 0.0f)
        y += freeHeight * 0.5f;
    x += 2.0f;
    graphics->DrawText(captionItem, x, y, text, font);
    graphics->SubmitText(captionItem);
}

void Button::DrawArrow(const NRectangle& clip)
{
    Graphics* graphics = GetGraphics();
    if (!graphics || !arrowItem)
        return;
    graphics->Reset();
    graphics->SetOpacity(GetEffectiveOpacity());
    graphics->SetClipRectangle(clip);
    graphics->SetDepth(GetDepth() + 0.01f);
    graphics->SetLinearFiltering(true);
    graphics->SetColor(modulationColor);
    const float textureWidth = arrowTexture ? static_cast<float>(arrowTexture->GetWidth()) : 0.0f;
    // The arrow is a square no larger than the button or the texture's width: a button of 20 by 16
    // with a texture 32 wide gives a side of 16, set in by 2 from the left. The enabled texture
    // sets the size for both looks, and without it the side is 0.
    const float side = std::min({width, height, textureWidth});
    const Math::Point2D at = GetAbsolutePosition();
    const TRectangle arrow(at.x + (width - side) / 2.0f, at.y + (height - side) / 2.0f, side, side);
    graphics->DrawImage(arrowItem, arrow, IsEnabled() ? arrowTexture : disabledArrowTexture);
    graphics->SubmitImage(arrowItem);
}

// --- Saved form -----------------------------------------------------------

void Button::Save(Core::File& file)
{
    Control::Save(file);
    // This order is the saved format: Load reads the same six integers and then the skin, so the
    // two must change together.
    for (int32_t value :
         {normalRecord, pressedRecord, hoverRecord, disabledRecord, focusedRecord, visualState})
        file.WriteInt32(value);
    file.WriteObject(skin.Get());
}

void Button::Load(Core::File& file)
{
    Control::Load(file);
    for (int32_t* value :
         {&normalRecord, &pressedRecord, &hoverRecord, &disabledRecord, &focusedRecord, &visualState})
        *value = file.ReadInt32();
    Core::ReadPointer(file, skin);
    // Every button has a skin, and its look is one of the five.
    if (file.HasFailed() || !skin || visualState < kNormal || visualState > kFocused)
    {
        // Failing the stream keeps out a look that GetRecord would quietly show as normal. The
        // range test needs kNormal to be the lowest look and kFocused the highest.
        file.SetFailed();
        return;
    }
    // The arrow is not in the stream, so it is made anew, as the constructor does outside a load.
    LoadArrow();
}
} // namespace GUI
