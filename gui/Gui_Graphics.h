#pragma once

#include <cstdint>

#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "foundation/math/Math_Vector4D.h"
#include "gui/Engine_StringRenderContext.h"
#include "gui/Gui_ImageEffect.h"
#include "gui/Gui_NRectangle.h"
#include "gui/Gui_TRectangle.h"
#include "render/scene/Engine_BitmapFont.h"
#include "render/scene/Engine_TextRenderContext.h"

namespace GUI
{
// The GUI's one drawing context. A drawable resets it, sets what it needs,
// has it fill one of the drawable's own screen items with a clipped textured
// rectangle or a run of text, and submits the item to the render queue's
// screen pass:
//   Reset; setters; DrawImage or DrawText into the item; SubmitImage or
//   SubmitText of the same item.
// The context owns its two effects and its font reference, no items.
class Graphics
{
public:
    // Glyph quads one text item takes at most: its indices are 16-bit.
    static constexpr uint32_t kMaxGlyphQuads = 16384;

    Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Clip rectangle back to the screen, white, opacity 1, depth 0, flips,
    // linear filtering and line stipple off. Font and effects stay.
    void Reset();
    void SetColor(const Math::Vector4D& value) { color = value; }
    // Stored as given (not clamped).
    void SetOpacity(float value) { opacity = value; }
    void SetDepth(float value) { depth = value; }
    void SetLinearFiltering(bool value) { linearFiltering = value; }
    void SetHorizontalFlip(bool value) { horizontalFlip = value; }
    void SetVerticalFlip(bool value) { verticalFlip = value; }
    void SetClipRectangle(const NRectangle& rectangle) { clipRectangle = rectangle; }
    void SetFont(const Core::Pointer<Engine::BitmapFont>& value) { font = value; }

    // Fills the item with the rectangle cut to the clip rectangle, or marks
    // it invisible when less than a pixel of it is left.
    void DrawImage(const Core::Pointer<Engine::TextRenderContext>& item, const TRectangle& rectangle,
                   const Core::Pointer<Renderer::ITexture>& texture);
    // Queues the item for this frame's screen pass when it is visible.
    void SubmitImage(const Core::Pointer<Engine::TextRenderContext>& item);
    // Lays the text out glyph by glyph from (x, y), the bottom-left corner
    // of the first line's cells, in the given font; glyphs are cut to the
    // clip rectangle. Marks the item invisible when the text's extent misses
    // the clip rectangle (or there is no font).
    void DrawText(const Core::Pointer<Engine::StringRenderContext>& item, float x, float y,
                  const Core::String& text, const Core::Pointer<Engine::BitmapFont>& font);
    void SubmitText(const Core::Pointer<Engine::StringRenderContext>& item);

    const Math::Vector4D& GetColor() const { return color; }
    float GetOpacity() const { return opacity; }
    float GetDepth() const { return depth; }
    const NRectangle& GetClipRectangle() const { return clipRectangle; }
    bool GetLinearFiltering() const { return linearFiltering; }
    const Core::Pointer<Engine::BitmapFont>& GetFont() const { return font; }
    const Core::Pointer<ImageEffect>& GetNearestEffect() const { return nearestEffect; }
    const Core::Pointer<ImageEffect>& GetLinearEffect() const { return linearEffect; }
    bool GetHorizontalFlip() const { return horizontalFlip; }
    bool GetVerticalFlip() const { return verticalFlip; }
    bool GetLineStipple() const { return lineStipple; }
    int32_t GetLineStippleFactor() const { return lineStippleFactor; }
    uint16_t GetLineStipplePattern() const { return lineStipplePattern; }

    // The saved form, read apart from the context so that a load can be
    // checked whole before anything changes: colour, clip rectangle, depth,
    // opacity, the three line-stipple values, the flips, linear filtering,
    // and the last component of the font's path ("" without a font).
    struct Record
    {
        Math::Vector4D color;
        NRectangle clipRectangle;
        float depth = 0.0f;
        float opacity = 0.0f;
        int32_t lineStippleFactor = 0;
        uint16_t lineStipplePattern = 0;
        bool lineStipple = false;
        bool horizontalFlip = false;
        bool verticalFlip = false;
        bool linearFiltering = false;
        Core::String fontName;

        void Read(Core::File& file);
    };
    void Save(Core::File& file) const;
    // Takes the record's values; the font comes from the font cache by name
    // (an empty name gives the default font).
    void Apply(const Record& record);
    // Read and Apply; nothing changes when the stream fails.
    void Load(Core::File& file);

private:
    void AppendGlyph(Engine::StringRenderContext& item, const TRectangle& quad,
                     const Engine::BitmapFont& glyphFont, uint32_t& quadCount);

    Math::Vector4D color{1, 1, 1, 1};
    Core::Pointer<ImageEffect> nearestEffect;
    Core::Pointer<ImageEffect> linearEffect;
    Core::Pointer<Engine::BitmapFont> font;
    NRectangle clipRectangle;
    float depth = 0.0f;
    float opacity = 1.0f;
    // Reset and kept with the context, but no GUI operation draws lines.
    int32_t lineStippleFactor = 1;
    uint16_t lineStipplePattern = 0xAAAA;
    bool lineStipple = false;
    bool horizontalFlip = false;
    bool verticalFlip = false;
    bool linearFiltering = false;
};

// The process-wide drawing context the HUD publishes; null without a HUD.
Graphics* GetGraphics();
void SetGraphics(Graphics* graphics);
} // namespace GUI
