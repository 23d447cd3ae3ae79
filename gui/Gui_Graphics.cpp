/*
 * Turns rectangles, textures and strings into clipped, textured quads for the render queue.
 * Callers first set state such as clip rectangle, colour, depth and flips on a shared object;
 * DrawImage or DrawText then copies that state into the caller's render item, and the matching
 * Submit call queues the item unless it was found to lie outside the clip rectangle. State lasts
 * from one call to the next until Reset. Save and Load carry the same state through a file.
 */
#include "gui/Gui_Graphics.h"

#include <algorithm>
#include <cmath>

#include "foundation/core/Core_File.h"
#include "foundation/math/Math_Vector4D.h"
#include "gui/Gui_Fonts.h"
#include "gui/Gui_RecordReading.h"
#include "gui/Gui_ResourcePaths.h"
#include "gui/Gui_Screen.h"
#include "render/scene/Internal_RenderQueue.h"

namespace GUI
{
namespace
{
Graphics* graphicsInstance = nullptr;

void Queue(const Core::Pointer<Engine::ScreenObject>& item)
{
    // Without a render queue the item is dropped.
    if (Engine::RenderQueue* queue = Engine::RenderQueue::GetInstance())
        queue->AddScreenObject(item);
}
} // namespace

Graphics* GetGraphics()
{
    return graphicsInstance;
}

void SetGraphics(Graphics* graphics)
{
    // The pointer is kept without ownership, so whoever sets it has to reset it before the object
    // goes.
    graphicsInstance = graphics;
}

Graphics::Graphics()
{
    nearestEffect = new (__FILE__, __LINE__) ImageEffect(0);
    linearEffect = new (__FILE__, __LINE__) ImageEffect(1);
    linearEffect->ApplyFilterMode();
    Reset();
}

void Graphics::Reset()
{
    // The screen size is read at each Reset. The font is not among the values restored and stays
    // as it was.
    clipRectangle = GetScreenRectangle();
    horizontalFlip = false;
    verticalFlip = false;
    linearFiltering = false;
    lineStipple = false;
    depth = 0.0f;
    opacity = 1.0f;
    color = Math::Vector4D(1, 1, 1, 1);
    lineStippleFactor = 1;
    lineStipplePattern = 0xAAAA;
}

void Graphics::DrawImage(const Core::Pointer<Engine::TextRenderContext>& item, const TRectangle& rectangle,
                         const Core::Pointer<Renderer::ITexture>& texture)
{
    if (!item)
        return;
    TRectangle clipped;
    if (!TRectangle::Clip(clipped, rectangle, clipRectangle))
    {
        // The item keeps its former vertices; only this flag stops SubmitImage from queuing them.
        item->enabled = false;
        return;
    }
    item->enabled = true;
    item->effect = linearFiltering ? linearEffect : nearestEffect;
    item->texture = texture;
    // The alpha comes from opacity; the fourth component of color is not used.
    item->color = Math::Vector4D(color.x, color.y, color.z, opacity);
    const float left = clipped.GetLeft(), right = clipped.GetRight();
    const float bottom = clipped.GetBottom(), top = clipped.GetTop();
    item->vertices[0] = Math::Vector3D(left, bottom, 0.0f);
    item->vertices[1] = Math::Vector3D(right, bottom, 0.0f);
    item->vertices[2] = Math::Vector3D(right, top, 0.0f);
    item->vertices[3] = Math::Vector3D(left, top, 0.0f);
    item->depth = depth;

    // Which clipped corner each vertex takes: a horizontal flip swaps left
    // and right, a vertical one bottom and top.
    static const int kCornerOrder[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1}};
    // Both flips give row 3, so vertex 0, the lower left one, takes the texture coordinates of
    // corner 2.
    const int* order = kCornerOrder[(horizontalFlip ? 1 : 0) + (verticalFlip ? 2 : 0)];
    for (int i = 0; i < 4; ++i)
    {
        const Math::Point2D corner = clipped.GetCorner(order[i]);
        item->textureCoordinates[i] = Math::Vector2D(corner.x, corner.y);
    }
}

void Graphics::SubmitImage(const Core::Pointer<Engine::TextRenderContext>& item)
{
    if (item && item->enabled)
        Queue(item);
}

void Graphics::DrawText(const Core::Pointer<Engine::StringRenderContext>& item, float x, float y,
                        const Core::String& text, const Core::Pointer<Engine::BitmapFont>& textFont)
{
    if (!item)
        return;
    Engine::StringRenderContext& target = *item;
    // An item may be filled again and again, so the old glyphs go first, even where the text turns
    // out invisible.
    target.vertices.clear();
    target.textureCoordinates.clear();
    target.indices.clear();
    if (!textFont)
    {
        target.visible = false;
        return;
    }
    const Math::Vector2D extent = textFont->MeasureString(text);
    NRectangle unused;
    if (!NRectangle::Intersect(unused, NRectangle(x, y, extent.x, extent.y), clipRectangle))
    {
        target.visible = false;
        return;
    }
    target.visible = true;
    // A quad takes four vertices and six indices; blanks and clipped glyphs take none, so this is
    // only an upper bound for the memory.
    const size_t glyphs = std::min<size_t>(text.size(), kMaxGlyphQuads);
    target.vertices.reserve(glyphs * 4);
    target.textureCoordinates.reserve(glyphs * 4);
    target.indices.reserve(glyphs * 6);

    const float spaceAdvance = static_cast<float>(textFont->GetGlyph(' ').advance);
    const float cellSize = static_cast<float>(textFont->GetCellSize());
    float penX = x;
    float penY = y;
    uint32_t quadCount = 0;
    for (char c : text)
    {
        switch (c)
        {
        case '\t':
            // A tab is a fixed advance of four spaces, not a jump to a column.
            penX += 4.0f * spaceAdvance;
            continue;
        case ' ':
            penX += spaceAdvance;
            continue;
        case '\n':
            penY -= textFont->GetLineHeight();
            penX = x;
            continue;
        case '\r':
            continue;
        default:
            break;
        }
        // A plain char may be signed: without the cast, byte 233 would ask for glyph -23.
        const int32_t code = static_cast<unsigned char>(c);
        const Engine::Glyph& glyph = textFont->GetGlyph(code);
        const float spacing = static_cast<float>(glyph.spacing);
        float start = penX;
        float offset = glyph.xOffset;
        // Only a glyph at the very start of the pen's range keeps its
        // offset unrounded and takes no spacing.
        if (penX != 0.0f)
        {
            offset = std::ceil(glyph.xOffset);
            start = penX + spacing;
        }
        // With the pen at 10, an advance of 8, a spacing of 1 and an xOffset of 0.4, start is 11,
        // the quad's left edge 11 - 1 = 10, and the pen goes to 19 and back to 18: the spacing
        // shifts the glyph but not the pen's next place.
        penX = start + static_cast<float>(glyph.advance);
        if (penX != 0.0f)
            penX -= spacing;
        // The quad covers the font's whole square cell, whatever the glyph's advance, and its
        // corners carry texture coordinates.
        TRectangle quad(start - offset, penY, cellSize, cellSize);
        const Engine::GlyphCorners& corners = textFont->GetGlyphTextureCoordinates(code);
        for (int i = 0; i < 4; ++i)
            quad.SetCorner(i, Math::Point2D(corners[i].x, corners[i].y));
        AppendGlyph(target, quad, *textFont, quadCount);
    }
}

void Graphics::AppendGlyph(Engine::StringRenderContext& item, const TRectangle& quad,
                           const Engine::BitmapFont& glyphFont, uint32_t& quadCount)
{
    TRectangle clipped;
    // A glyph left out doesn't raise quadCount, so the count stays equal to the quads in the item
    // and gives the next one's first vertex.
    if (quadCount >= kMaxGlyphQuads || !TRectangle::Clip(clipped, quad, clipRectangle))
        return;
    item.effect = nearestEffect;
    item.texture = glyphFont.GetTexture();
    item.color = Math::Vector4D(color.x, color.y, color.z, opacity);
    item.depth = depth;
    const float left = clipped.GetLeft(), right = clipped.GetRight();
    const float bottom = clipped.GetBottom(), top = clipped.GetTop();
    item.vertices.emplace_back(left, bottom, 0.0f);
    item.vertices.emplace_back(right, bottom, 0.0f);
    item.vertices.emplace_back(right, top, 0.0f);
    item.vertices.emplace_back(left, top, 0.0f);
    for (int i = 0; i < 4; ++i)
    {
        const Math::Point2D corner = clipped.GetCorner(i);
        item.textureCoordinates.emplace_back(corner.x, corner.y);
    }
    // The third quad starts at 8 and gives the triangles 8, 9, 10 and 8, 10, 11. Sixteen bits
    // reach vertex 65535, so kMaxGlyphQuads must not exceed 16384.
    const uint16_t first = static_cast<uint16_t>(4 * quadCount);
    for (uint16_t index : {uint16_t(first), uint16_t(first + 1), uint16_t(first + 2), uint16_t(first),
                           uint16_t(first + 2), uint16_t(first + 3)})
        item.indices.push_back(index);
    ++quadCount;
}

void Graphics::Save(Core::File& file) const
{
    Math::WriteVector4D(file, color);
    clipRectangle.Write(file);
    file.WriteFloat(depth);
    file.WriteFloat(opacity);
    file.WriteInt32(lineStippleFactor);
    file.Write(&lineStipplePattern, 2);
    for (bool flag : {lineStipple, horizontalFlip, verticalFlip, linearFiltering})
        file.WriteBool(flag);
    // Only the font's file name is written; Apply builds the path again, so the saved state names
    // no folder.
    Core::WriteCoreString(file, font ? Core::GetFileName(font->GetName()) : Core::String());
}

void Graphics::Record::Read(Core::File& file)
{
    // The reads follow the order of Save and touch only this record, so a failure halfway leaves
    // the Graphics object unchanged.
    Math::ReadVector4D(file, color);
    clipRectangle.Read(file);
    depth = file.ReadFloat();
    opacity = file.ReadFloat();
    lineStippleFactor = file.ReadInt32();
    file.Read(&lineStipplePattern, 2);
    for (bool* flag : {&lineStipple, &horizontalFlip, &verticalFlip, &linearFiltering})
        *flag = file.ReadBool();
    ReadStringField(file, fontName);
}

void Graphics::Apply(const Record& record)
{
    color = record.color;
    clipRectangle = record.clipRectangle;
    depth = record.depth;
    opacity = record.opacity;
    lineStippleFactor = record.lineStippleFactor;
    lineStipplePattern = record.lineStipplePattern;
    lineStipple = record.lineStipple;
    horizontalFlip = record.horizontalFlip;
    verticalFlip = record.verticalFlip;
    linearFiltering = record.linearFiltering;
    font = LoadFont(GetFontPath(record.fontName));
}

void Graphics::Load(Core::File& file)
{
    Record record;
    record.Read(file);
    if (!file.HasFailed())
        Apply(record);
}

void Graphics::SubmitText(const Core::Pointer<Engine::StringRenderContext>& item)
{
    if (item && item->visible)
        Queue(item);
}
} // namespace GUI
