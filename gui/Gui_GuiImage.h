#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector4D.h"
#include "gui/Gui_ImageRenderContext.h"
#include "gui/Gui_NRectangle.h"
#include "gui/Gui_SkinFile.h"
#include "render/renderer/Renderer_ITexture.h"

namespace GUI
{
// A skinned image that stretches to any size: nine parts cut from one
// texture, whose corners keep their pixel size while edges and centre
// stretch. The skin's ".gui" file holds its visual states; the owner picks
// one by index. A skin is the pair "<name>.gui" and "<name>.png".
//
// Its nine render items are refilled only when the image, its state or the
// clip rectangle changes; otherwise drawing only queues them again. A skin
// without states, or without its ".png", draws nothing.
class GuiImage : public Core::Object
{
public:
    // Loads the skin of that path (without extension) at the given size
    // (x width, y height). An empty name makes an empty image.
    GuiImage(const Core::String& name, const Math::Point2D& size);
    ~GuiImage() override;

    // A new image of another skin keeping the current one's visibility,
    // opacity, size, depth and colour, and its state when the new skin has
    // it. Its position starts at (0, 0).
    static Core::Pointer<GuiImage> CreateWithSkin(const GuiImage& current, const Core::String& name);

    // Each setter marks the items for refilling only when the value changes.
    // An index at or past the number of states is ignored.
    void SetState(uint32_t index);
    void SetWidth(float value);
    void SetHeight(float value);
    void SetPosition(const Math::Point2D& value);
    void SetColor(const Math::Vector4D& value);
    void SetOpacity(float value);
    void SetDepth(float value);
    // Stops or resumes drawing without refilling.
    void SetVisible(bool value) { visible = value; }
    // Lays the current state out again and places the parts.
    void RefreshLayout();

    // Refills the items when something changed (or the clip differs from the
    // last one), through the drawing context.
    void Refresh(const NRectangle& clip);
    // When visible: Refresh, then queues the item of every part at least one
    // pixel wide and high.
    void Draw(const NRectangle& clip);

    const Core::String& GetName() const { return name; }
    uint32_t GetState() const { return stateIndex; }
    uint32_t GetStateCount() const { return static_cast<uint32_t>(states.size()); }
    float GetOpacity() const { return opacity; }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    float GetDepth() const { return depth; }
    bool IsVisible() const { return visible; }
    bool IsDirty() const { return dirty; }
    const Math::Point2D& GetPosition() const { return position; }
    const Math::Vector4D& GetColor() const { return color; }
    // Parts in the order top-left ... bottom-right; 4 is the centre, where
    // controls lay out and clip their captions.
    const TRectangle& GetPart(int index) const { return layout.parts[static_cast<size_t>(index)]; }
    const TRectangle& GetCentrePart() const { return layout.parts[4]; }
    const Core::Pointer<ImageRenderContext>& GetItem(int index) const
    {
        return items[static_cast<size_t>(index)];
    }
    const Core::Pointer<Renderer::ITexture>& GetTexture() const { return texture; }

    const NRectangle& GetLastClip() const { return lastClip; }
    float GetTextureWidth() const { return textureWidth; }
    float GetTextureHeight() const { return textureHeight; }
    const SkinParts& GetLayout() const { return layout; }
    const std::vector<SkinState>& GetStates() const { return states; }

    const char* GetClassName() const override { return "GUI::GuiImage"; }
    uint32_t GetSize() const override { return sizeof(GuiImage); }
    // The saved form: name, the nine parts, borders, texture size, visibility,
    // colour, opacity, size, depth, position, state index, the states and the
    // last clip. A load takes the layout as saved (no ".gui" file is read)
    // and loads the texture again; a state index outside the states fails it.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

private:
    bool CanDraw() const { return !states.empty() && texture; }
    void LoadTexture();
    void MakeItems();
    void LayOut();
    void PlaceParts();

    Core::String name;
    SkinParts layout;
    Core::Pointer<Renderer::ITexture> texture;
    float textureWidth = 0.0f;
    float textureHeight = 0.0f;
    bool visible = true;
    Math::Vector4D color{1, 1, 1, 1};
    float opacity = 1.0f;
    float width = 0.0f;
    float height = 0.0f;
    float depth = 0.0f;
    Math::Point2D position;
    uint32_t stateIndex = 0;
    std::vector<SkinState> states;
    std::array<Core::Pointer<ImageRenderContext>, 9> items;
    bool dirty = true;
    NRectangle lastClip;
};
} // namespace GUI
