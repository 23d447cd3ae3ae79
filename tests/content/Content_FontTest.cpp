// The bitmap font: the glyph table has the engine's layout and metrics that fit
// the game's texts, and every printable glyph is drawn inside its own cell.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>

#include "tests/content/ContentTree.h"

using namespace ContentTest;

namespace
{
// The file packs these fields into 34 bytes with no gap after the 2-byte code. The compiler would
// pad the struct there, so the test fills it field by field, not by one copy.
struct Glyph
{
    uint16_t code;
    int32_t width, advance, height, unused0, unused1;
    float xOffset;
    int32_t spacing, yOffset;
};

// Reinterprets the little-endian word as signed, so a negative offset survives.
int32_t I32(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int32_t>(U32(b, at));
}
} // namespace

TEST(ContentFont, GlyphTableHasTheEngineLayoutAndFittingMetrics)
{
    std::vector<uint8_t> f = ReadBytes(TreePath("Resources/Fonts/DefaultFont/DefaultFont.fbf"));
    ASSERT_GE(f.size(), 4u);
    const int32_t n = I32(f, 0);
    ASSERT_GE(n, 0);
    // 3300 is the 4-byte count, a 32-byte block and 96 records of 34 bytes; n adds two bytes each.
    // It must hold before going on, since the reads below don't check bounds.
    ASSERT_EQ(f.size(), 3300u + 2u * n);
    const size_t header = 4 + 2 * n;
    const int32_t baseOffset = I32(f, header + 4), cell = I32(f, header + 12), ascent = I32(f, header + 20),
                  lineHeight = I32(f, header + 24);
    EXPECT_EQ(cell, 16);
    EXPECT_GT(ascent, 0);
    EXPECT_LE(ascent + baseOffset, cell);
    EXPECT_GE(lineHeight, cell - 2) << "lines would overlap";
    EXPECT_LE(lineHeight, 20);
    for (int i = 0; i < 96; ++i)
    {
        size_t at = header + 32 + 34 * i;
        Glyph g;
        g.code = U16(f, at);
        g.width = I32(f, at + 2);
        g.advance = I32(f, at + 6);
        g.height = I32(f, at + 10);
        // The float's bits are copied because the record's offset may not be aligned for a float.
        std::memcpy(&g.xOffset, f.data() + at + 22, 4);
        g.spacing = I32(f, at + 26);
        g.yOffset = I32(f, at + 30);
        SCOPED_TRACE(i + 32);
        EXPECT_EQ(g.code, 32 + i);
        // "Press spacebar to skip." starts at x 270 of a 1024-wide screen.
        EXPECT_LE(g.advance, 10);
        EXPECT_GT(g.advance, 0);
        EXPECT_LE(g.width, cell);
        EXPECT_LE(g.yOffset + g.height, cell);
        EXPECT_EQ(g.spacing, 0);
        EXPECT_EQ(g.xOffset, 0.0f);
    }
}

TEST(ContentFont, EveryPrintableGlyphIsDrawnInsideItsCell)
{
    SDL_Surface* raw = IMG_Load(TreePath("Resources/Fonts/DefaultFont/DefaultFont.png").c_str());
    ASSERT_TRUE(raw) << IMG_GetError();
    // This format puts red, green, blue and alpha in that byte order on any platform, which the
    // indexing of p relies on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->w, s->h) << "the font texture is square";
    const int cell = 16;
    // Rows are stepped by pitch, which may exceed four bytes times the width.
    auto pixel = [&](int x, int y) { return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4; };
    std::vector<int> ink(96, 0);
    int outside = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
        {
            const uint8_t* p = pixel(x, y);
            if (p[3] == 0)
                continue;
            EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255)
                << "glyphs are white, at " << x << "," << y;
            // Rows of cells count from the top of the image, ten cells to a row.
            int col = x / cell, row = y / cell;
            // 'A' is 65, so index 33: column 3, row 3, pixels 48 to 63 both ways.
            int index = row * 10 + col;
            // Without the column test, x 160 in the top row would give index 10 and count as the
            // second row's first glyph.
            if (col >= 10 || index >= 96)
                ++outside;
            else
                ++ink[index];
        }
    SDL_FreeSurface(s);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(ink[0], 0) << "space is blank";
    // Index 95, code 127, may be blank or drawn.
    for (int c = 33; c <= 126; ++c)
        EXPECT_GT(ink[c - 32], 0) << "glyph " << c << " (" << static_cast<char>(c) << ") is blank";
}
