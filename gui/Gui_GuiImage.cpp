/*
 * Draws a nine-part skin by keeping a computed layout and nine render items that are refilled only
 * after a change. Skin states come from the ".gui" file or from a saved stream; LayOut turns the
 * current state and size into parts, and PlaceParts then puts them at the position, so the two run
 * in that order. Setters change a value and raise the dirty flag, and the next Refresh pushes
 * everything through the shared drawing context into the items. Draw calls Refresh first and then
 * queues the items. Without states or a texture, layout, refilling and drawing are all skipped.
 */
#include "gui/Gui_GuiImage.h"

#include <cstdio>

#include "foundation/core/Core_DiskFile.h"
#include "foundation/math/Math_Vector4D.h"
#include "foundation/pal/PAL_FileSystem.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_RecordReading.h"
#include "gui/Gui_ResourcePaths.h"
#include "render/renderer/Internal_TextureOGL.h"

namespace GUI
{
namespace
{
// Tests by opening for reading, so a file that exists but cannot be opened counts as absent.
bool FileExists(const Core::String& path)
{
    std::FILE* file = PAL::OpenFile(path.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}
} // namespace

GuiImage::GuiImage(const Core::String& imageName, const Math::Point2D& size) : name(imageName)
{
    MakeItems();
    // An empty name leaves before the size is taken: width and height stay 0 whatever was passed.
    if (name.empty())
        return;
    Core::DiskFile file((name + ".gui").c_str(), Core::DiskFile::kRead);
    ReadSkinStates(file, states);
    width = size.x;
    height = size.y;
    // Must come before LayOut, which does nothing while there is no texture.
    LoadTexture();
    if (texture)
    {
        textureWidth = static_cast<float>(texture->GetWidth());
        textureHeight = static_cast<float>(texture->GetHeight());
    }
    LayOut();
    PlaceParts();
}

void GuiImage::MakeItems()
{
    for (auto& item : items)
        item = new (__FILE__, __LINE__) ImageRenderContext();
}

void GuiImage::LoadTexture()
{
    // Cleared first, so an early return leaves no texture of an earlier name behind.
    texture = nullptr;
    // The placeholder of a missing image would be drawn as the skin.
    const Core::String imageFile = name + ".png";
    if (name.empty() || !FileExists(imageFile))
        return;
    texture = Renderer::TextureOGL::Load(imageFile, false);
    // A texture without area is dropped, which makes CanDraw false.
    if (texture->GetWidth() <= 0 || texture->GetHeight() <= 0)
        texture = nullptr;
}

GuiImage::~GuiImage() = default;

Core::Pointer<GuiImage> GuiImage::CreateWithSkin(const GuiImage& current, const Core::String& newName)
{
    Core::Pointer<GuiImage> image =
        new (__FILE__, __LINE__) GuiImage(newName, Math::Point2D(current.width, current.height));
    image->visible = current.visible;
    image->opacity = current.opacity;
    image->depth = current.depth;
    image->color = current.color;
    // With state 3 current and a new skin of two states, the index stays 0.
    if (current.stateIndex < image->states.size())
        image->stateIndex = current.stateIndex;
    // The constructor laid out state 0; the state just taken over needs its own layout.
    image->LayOut();
    image->PlaceParts();
    image->dirty = true;
    return image;
}

void GuiImage::LayOut()
{
    // When the test fails, the previous layout stays untouched.
    if (CanDraw() && stateIndex < states.size())
        LayOutSkinState(states[stateIndex], width, height, textureWidth, textureHeight, layout);
}

void GuiImage::PlaceParts()
{
    PlaceSkinParts(position, width, height, layout);
}

void GuiImage::RefreshLayout()
{
    LayOut();
    PlaceParts();
    dirty = true;
}

void GuiImage::SetState(uint32_t index)
{
    // With three states, 0 to 2 are accepted; a negative number passed in wraps to a large
    // unsigned one and is ignored too.
    if (index >= states.size() || index == stateIndex)
        return;
    stateIndex = index;
    LayOut();
    PlaceParts();
    dirty = true;
}

void GuiImage::SetWidth(float value)
{
    if (value == width)
        return;
    width = value;
    LayOut();
    PlaceParts();
    dirty = true;
}

void GuiImage::SetHeight(float value)
{
    if (value == height)
        return;
    height = value;
    LayOut();
    PlaceParts();
    dirty = true;
}

void GuiImage::SetPosition(const Math::Point2D& value)
{
    if (value == position)
        return;
    position = value;
    // The position is no input of LayOut, so placing the parts again is enough.
    PlaceParts();
    dirty = true;
}

void GuiImage::SetColor(const Math::Vector4D& value)
{
    if (value.x == color.x && value.y == color.y && value.z == color.z && value.w == color.w)
        return;
    color = value;
    dirty = true;
}

void GuiImage::SetOpacity(float value)
{
    if (value == opacity)
        return;
    opacity = value;
    dirty = true;
}

void GuiImage::SetDepth(float value)
{
    if (value == depth)
        return;
    depth = value;
    dirty = true;
}

void GuiImage::Refresh(const NRectangle& clip)
{
    // The clip is remembered even if nothing can be drawn now; the dirty flag keeps the refill
    // due.
    if (clip != lastClip)
    {
        lastClip = clip;
        dirty = true;
    }
    Graphics* graphics = GetGraphics();
    if (!dirty || !graphics || !CanDraw())
        return;
    // The context is shared, so flips or filtering set by another drawable would otherwise carry
    // over.
    graphics->Reset();
    graphics->SetClipRectangle(clip);
    graphics->SetDepth(depth);
    graphics->SetOpacity(opacity);
    graphics->SetColor(color);
    for (size_t k = 0; k < items.size(); ++k)
        graphics->DrawImage(items[k], layout.parts[k], texture);
    // Reached only after all items are refilled; an earlier return leaves the refill for a later
    // call.
    dirty = false;
}

void GuiImage::Draw(const NRectangle& clip)
{
    // Changes made while invisible gather in the dirty flag and cost one refill when shown again.
    if (!visible || !CanDraw())
        return;
    Refresh(clip);
    Graphics* graphics = GetGraphics();
    if (!graphics)
        return;
    for (size_t k = 0; k < items.size(); ++k)
        if (layout.parts[k].IsValid())
            graphics->SubmitImage(items[k]);
}
// The stream has no field tags, so the order here must match Load exactly. Texture, items and
// dirty flag are not written; Load rebuilds them.
void GuiImage::Save(Core::File& file)
{
    Core::WriteCoreString(file, name);
    for (const TRectangle& part : layout.parts)
        part.Write(file);
    for (float border : {layout.left, layout.right, layout.top, layout.bottom})
        file.WriteFloat(border);
    file.WriteFloat(textureWidth);
    file.WriteFloat(textureHeight);
    file.WriteBool(visible);
    Math::WriteVector4D(file, color);
    for (float value : {opacity, width, height, depth})
        file.WriteFloat(value);
    position.Write(file);
    file.WriteUInt32(stateIndex);
    file.WriteUInt32(static_cast<uint32_t>(states.size()));
    for (const SkinState& s : states)
        for (float value : {s.x, s.y, s.width, s.height, s.leftCut, s.rightCut, s.bottomCut, s.topCut})
            file.WriteFloat(value);
    lastClip.Write(file);
}

void GuiImage::Load(Core::File& file)
{
    ReadStringField(file, name);
    for (TRectangle& part : layout.parts)
        part.Read(file);
    for (float* border : {&layout.left, &layout.right, &layout.top, &layout.bottom})
        *border = file.ReadFloat();
    textureWidth = file.ReadFloat();
    textureHeight = file.ReadFloat();
    visible = file.ReadBool();
    Math::ReadVector4D(file, color);
    for (float* value : {&opacity, &width, &height, &depth})
        *value = file.ReadFloat();
    position.Read(file);
    stateIndex = file.ReadUInt32();
    const uint32_t count = file.ReadUInt32();
    // The count is checked against the stream before the vector is sized by it.
    if (file.HasFailed() || !file.CanRead(count, kSkinStateSize))
        return;
    states.assign(count, SkinState());
    for (SkinState& s : states)
        for (float* value :
             {&s.x, &s.y, &s.width, &s.height, &s.leftCut, &s.rightCut, &s.bottomCut, &s.topCut})
            *value = file.ReadFloat();
    lastClip.Read(file);
    // The index picks a state at the next layout; an image without states
    // has index 0.
    if (file.HasFailed() || (stateIndex >= states.size() && !(states.empty() && stateIndex == 0)))
    {
        file.SetFailed();
        return;
    }
    // Resolved first, because LoadTexture builds the image path from the name.
    name = ResolveSavedResourcePath(name, &GetSkinPath);
    LoadTexture();
    MakeItems();
    // The new items are still empty, and a clip equal to the saved one would not trigger a refill
    // by itself.
    dirty = true;
}
} // namespace GUI
