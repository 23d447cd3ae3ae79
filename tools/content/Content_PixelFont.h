#pragma once
// The game's pixel font: the glyph designs, text drawing onto canvases, and the
// bitmap-font texture plus glyph table the engine reads.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/Content_Canvas.h"

namespace Content
{
const char* PixelFontGlyphSource();

class PixelFont
{
public:
    static constexpr int GlyphColumns = 6;
    static constexpr int GlyphRows = 11;
    static constexpr int CapHeight = 9;
    static constexpr int Advance = 8;
    static constexpr int Cell = 16;
    static constexpr int InkLeft = 1; // ink starts this many texels into its cell
    static constexpr int InkTop = 2;

    PixelFont();

    bool Ink(unsigned char c, int col, int row) const;
    // Right edge of the ink (0 for a blank glyph).
    int InkWidth(unsigned char c) const;

    // Draws text with its top-left corner at (x, y); each design pixel becomes a
    // scale x scale block. advance is in design pixels.
    void Draw(Canvas& canvas, int x, int y, const std::string& text, int scale, const Colour& colour,
              int advance = Advance) const;
    int Measure(const std::string& text, int scale, int advance = Advance) const;
    // Draws text centred on (cx, cy) (the cap height is centred), with a soft
    // shadow offset by shadow pixels when shadow > 0.
    void DrawCentred(Canvas& canvas, int cx, int cy, const std::string& text, int scale, const Colour& colour,
                     int advance = Advance) const;

    // The 256 x 256 texture: 96 cells of 16 x 16 in 10 columns, rows from the top.
    Canvas BuildTexture() const;
    // The glyph table file contents for that texture.
    std::vector<uint8_t> BuildGlyphTable(const std::u16string& name) const;

private:
    // 96 glyphs x 11 rows, one bit per column.
    std::vector<uint8_t> rows;
};
} // namespace Content
