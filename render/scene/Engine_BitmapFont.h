#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "foundation/math/Math_Vector2D.h"
#include "render/renderer/Renderer_ITexture.h"

namespace Engine
{
// One character's metrics as the glyph table stores them.
struct Glyph
{
    uint16_t code = 0;
    int32_t width = 0;
    int32_t advance = 0;
    int32_t height = 0;
    int32_t unused0 = 0;
    int32_t unused1 = 0;
    float xOffset = 0.0f;
    int32_t spacing = 0;
    int32_t yOffset = 0;
};

// The ".fbf" glyph table: a length-prefixed UTF-16 name (skipped), eight
// header values and one record per character 32..127, little-endian.
struct GlyphTable
{
    static constexpr int32_t kFirstCode = 32;
    static constexpr int32_t kGlyphCount = 96;
    static constexpr size_t kHeaderCount = 8;
    static constexpr size_t kGlyphRecordSize = 34;
    // Longer font names mark the file as damaged.
    static constexpr int32_t kMaxNameLength = 4096;

    enum HeaderIndex
    {
        kBaseOffset = 1,
        kCellSize = 3,
        kAscent = 5,
        kLineHeight = 6
    };

    std::array<int32_t, kHeaderCount> header{};
    std::array<Glyph, kGlyphCount> glyphs{};

    // Reads the table field by field. A damaged name length leaves everything
    // 0; a short file leaves the fields it does not reach 0. False unless the
    // whole table was read.
    bool Read(const uint8_t* data, size_t size);
};

// The four corners of a glyph's cell: bottom left, bottom right, top right, top left.
using GlyphCorners = std::array<Math::Vector2D, 4>;

// A bitmap font: a square texture with 96 glyph cells in rows of ten, read
// from the top of the image, and the glyph table with their metrics.
class BitmapFont : public Core::Object
{
public:
    static constexpr int32_t kColumns = 10;

    // Loads "<name>.png" and "<name>.fbf"; an empty name means the default font
    // beside the executable. Missing files give a font without texture or
    // metrics, which measures and draws nothing.
    explicit BitmapFont(const Core::String& name);
    ~BitmapFont() override;

    float GetLineHeight() const { return static_cast<float>(table.header[GlyphTable::kLineHeight]); }
    // Codes outside 32..127 give the record of 32.
    const Glyph& GetGlyph(int32_t code) const;
    const GlyphCorners& GetGlyphTextureCoordinates(int32_t code) const;
    // The extent of the text's rectangles; "" measures 0 x 0.
    Math::Vector2D MeasureString(const Core::String& text) const;
    Core::Pointer<Renderer::ITexture> GetTexture() const { return texture; }
    int32_t GetCellSize() const { return table.header[GlyphTable::kCellSize]; }
    const Core::String& GetName() const { return name; }
    const GlyphTable& GetTable() const { return table; }

    // Recomputes the cell corners for a texture of textureWidth texels; all 0
    // when the width or the cell size makes no sensible grid.
    void ComputeTextureCoordinates(int32_t textureWidth);

    // For fonts made from a table in memory (tests and tools).
    BitmapFont(const Core::String& name, const GlyphTable& table, int32_t textureWidth);

private:
    static int32_t GlyphIndex(int32_t code);

    Core::String name;
    GlyphTable table;
    std::array<GlyphCorners, GlyphTable::kGlyphCount> coordinates{};
    Core::Pointer<Renderer::ITexture> texture;
};
} // namespace Engine
