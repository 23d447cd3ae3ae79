#pragma once

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "foundation/math/Math_Point2D.h"
#include "render/renderer/Renderer_ITexture.h"
#include "render/scene/Engine_TextRenderContext.h"

namespace GUI
{
// One mouse-cursor image, always drawn 32 by 32 pixels over everything else,
// with the hot spot (pixels from the image's bottom-left corner, y up) on the
// mouse position.
class Cursor : public Core::Object
{
public:
    static constexpr float kSize = 32.0f;

    // The image is loaded with mipmaps through the texture cache. An empty
    // name (the registry's cursor, filled by a load) loads nothing.
    explicit Cursor(const Core::String& imageName);
    ~Cursor() override;

    void SetHotSpot(const Math::Point2D& point) { hotSpot = point; }
    const Math::Point2D& GetHotSpot() const { return hotSpot; }
    const Core::String& GetImageName() const { return imageName; }
    const Core::Pointer<Renderer::ITexture>& GetTexture() const { return texture; }
    const Core::Pointer<Engine::TextRenderContext>& GetItem() const { return item; }

    // Queues the image at the mouse position through the drawing context.
    // The elapsed time is not read. A cursor without an image draws nothing.
    void Draw(const Math::Point2D& mousePosition, float elapsed);

    const char* GetClassName() const override { return "GUI::Cursor"; }
    uint32_t GetSize() const override { return sizeof(Cursor); }
    // The saved form: hot spot, then the image name. A load loads the image
    // again (the name kept inside the cursors folder) and makes a new item.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

private:
    void LoadImage();

    Math::Point2D hotSpot;
    Core::String imageName;
    Core::Pointer<Renderer::ITexture> texture;
    Core::Pointer<Engine::TextRenderContext> item;
};
} // namespace GUI
