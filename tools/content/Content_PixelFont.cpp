/*
 * Parses a text drawing of 96 glyphs, codes 32 to 127, into one byte per glyph row, then uses
 * those bits to draw text, to paint a texture of cells and to write a binary glyph table. The
 * constructor either accepts a complete set of glyphs or throws, so the other methods assume one.
 * They read the bits through Ink, which handles range checks. BuildTexture and BuildGlyphTable
 * walk the codes in the same order and share InkLeft, InkTop and Cell, so a change to the layout
 * must suit both.
 */
#include "tools/content/Content_PixelFont.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace Content
{
namespace
{
void PutI32(std::vector<uint8_t>& out, int32_t v)
{
    // Shifting an unsigned copy keeps negative values well defined, and the low byte goes first
    // whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutF32(std::vector<uint8_t>& out, float f)
{
    uint32_t u;
    // Copies the bit pattern, where a cast would convert the number: 1.0f must go out as
    // 0x3F800000, not as 1.
    std::memcpy(&u, &f, 4);
    PutI32(out, static_cast<int32_t>(u));
}
} // namespace

PixelFont::PixelFont() : rows(96 * GlyphRows, 0)
{
    std::istringstream in(PixelFontGlyphSource());
    std::string line;
    int code = -1, row = 0;
    std::vector<bool> seen(96, false);
    while (std::getline(in, line))
    {
        if (line.empty())
            continue;
        if (line[0] == ':')
        {
            // stoi stops at the first non-digit, so text after the number is ignored; with no
            // number at all it throws its own exception type.
            code = std::stoi(line.substr(1));
            if (code < 32 || code > 127 || seen[code - 32])
                throw std::runtime_error("font: bad or repeated glyph " + line);
            seen[code - 32] = true;
            row = 0;
            continue;
        }
        // A code of -1 catches rows that come before the first header. A glyph may have fewer than
        // GlyphRows rows, and the rest stay blank from the initial zeros.
        if (code < 0 || row >= GlyphRows || static_cast<int>(line.size()) != GlyphColumns)
            throw std::runtime_error("font: bad row in glyph " + std::to_string(code) + ": " + line);
        // The leftmost column is the lowest bit, so "#.#..." becomes 1 + 4 = 5.
        uint8_t bits = 0;
        for (int c = 0; c < GlyphColumns; ++c)
            if (line[c] == '#')
                bits |= static_cast<uint8_t>(1u << c);
            else if (line[c] != '.')
                throw std::runtime_error("font: bad character in glyph " + std::to_string(code));
        rows[(code - 32) * GlyphRows + row++] = bits;
    }
    for (int i = 0; i < 96; ++i)
        if (!seen[i])
            throw std::runtime_error("font: missing glyph " + std::to_string(i + 32));
}

bool PixelFont::Ink(unsigned char c, int col, int row) const
{
    // Makes any byte acceptable in text: one outside 32 to 127 has no ink, though Draw still moves
    // the pen past it.
    if (c < 32 || c > 127 || col < 0 || col >= GlyphColumns || row < 0 || row >= GlyphRows)
        return false;
    return (rows[(c - 32) * GlyphRows + row] >> col) & 1u;
}

int PixelFont::InkWidth(unsigned char c) const
{
    int w = 0;
    for (int r = 0; r < GlyphRows; ++r)
        for (int col = 0; col < GlyphColumns; ++col)
            if (Ink(c, col, r))
                w = std::max(w, col + 1);
    return w;
}

void PixelFont::Draw(Canvas& canvas, int x, int y, const std::string& text, int scale, const Colour& colour,
                     int advance) const
{
    int penX = x;
    for (unsigned char ch : text)
    {
        for (int r = 0; r < GlyphRows; ++r)
            for (int col = 0; col < GlyphColumns; ++col)
                if (Ink(ch, col, r))
                    canvas.FillRect(penX + col * scale, y + r * scale, scale, scale, colour);
        penX += advance * scale;
    }
}

int PixelFont::Measure(const std::string& text, int scale, int advance) const
{
    if (text.empty())
        return 0;
    // The last glyph counts by its ink, not its advance.
    int w = static_cast<int>(text.size() - 1) * advance + std::max(InkWidth(text.back()), 1);
    return w * scale;
}

void PixelFont::DrawCentred(Canvas& canvas, int cx, int cy, const std::string& text, int scale,
                            const Colour& colour, int advance) const
{
    int w = Measure(text, scale, advance);
    Draw(canvas, cx - w / 2, cy - CapHeight * scale / 2, text, scale, colour, advance);
}

Canvas PixelFont::BuildTexture() const
{
    Canvas tex(256, 256);
    for (int i = 0; i < 96; ++i)
    {
        // Code 65 is i = 33, so its cell starts at (48, 48) and its ink at (49, 50).
        int cellX = (i % 10) * Cell, cellY = (i / 10) * Cell;
        for (int r = 0; r < GlyphRows; ++r)
            for (int col = 0; col < GlyphColumns; ++col)
                if (Ink(static_cast<unsigned char>(32 + i), col, r))
                    tex.At(cellX + InkLeft + col, cellY + InkTop + r) = {1, 1, 1, 1};
    }
    return tex;
}

std::vector<uint8_t> PixelFont::BuildGlyphTable(const std::u16string& name) const
{
    // The order and size of these writes are the file format: name length in 16-bit units, the
    // name, eight header integers, then 96 records of 34 bytes.
    std::vector<uint8_t> out;
    PutI32(out, static_cast<int32_t>(name.size()));
    for (char16_t c : name)
        PutU16(out, static_cast<uint16_t>(c));
    // The baseline sits under design row 8: InkTop + CapHeight texels below the
    // cell top, which leaves Cell - that many texels below it.
    const int ascent = InkTop + CapHeight;
    const int baseOffset = Cell - ascent;
    const int header[8] = {0, baseOffset, 0, Cell, 0, ascent, Cell, 0};
    for (int v : header)
        PutI32(out, v);
    for (int i = 0; i < 96; ++i)
    {
        unsigned char c = static_cast<unsigned char>(32 + i);
        PutU16(out, static_cast<uint16_t>(c));
        // Measured from the cell's left edge, so even a blank glyph has width 1.
        PutI32(out, InkLeft + InkWidth(c)); // width
        PutI32(out, Advance);               // advance
        PutI32(out, GlyphRows);             // height
        PutI32(out, 0);
        PutI32(out, 0);
        PutF32(out, 0.0f);   // x offset
        PutI32(out, 0);      // spacing
        PutI32(out, InkTop); // y offset
    }
    return out;
}
} // namespace Content
