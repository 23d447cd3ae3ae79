/*
 * Loads a bitmap font and answers questions about glyph metrics, cell corners and text extent. The
 * constructor takes the page texture if it can, parses the glyph table through FieldReader, and
 * then derives the texture corners from the table's cell size and the texture's width. Lookups by
 * character code go through GlyphIndex, so metrics and corners use the same slot. MeasureString
 * moves a pen over the text and unites one rectangle per visible character, space, tab or line
 * feed.
 */
#include "render/scene/Engine_BitmapFont.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/pal/PAL_FileSystem.h"
#include "render/renderer/Internal_TextureOGL.h"

namespace Engine
{
namespace
{
// Little-endian fields from a byte block; once a read runs short, every
// later read fails too.
class FieldReader
{
public:
    FieldReader(const uint8_t* data, size_t size) : data(data), size(size) {}

    bool Bytes(void* out, size_t count)
    {
        // position never exceeds size, so the subtraction cannot wrap; adding count to position
        // instead could overflow for a huge count.
        if (failed || size - position < count)
        {
            failed = true;
            return false;
        }
        std::memcpy(out, data + position, count);
        position += count;
        return true;
    }
    bool Skip(size_t count)
    {
        // The assignment inside the return marks the reader as failed and yields false in one
        // step.
        if (failed || size - position < count)
            return !(failed = true);
        position += count;
        return true;
    }
    template <class T> bool Value(T& out)
    {
        uint8_t bytes[sizeof(T)];
        if (!Bytes(bytes, sizeof(T)))
            return false;
        // Assembling the value byte by byte keeps the result independent of the machine's byte
        // order. Bytes 2C 01 give 0x2C | 0x01 << 8 = 300. The 32-bit accumulator limits T to four
        // bytes.
        uint32_t bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            bits |= uint32_t(bytes[i]) << (8 * i);
        // Two-byte values are narrowed by a cast, since copying the first two bytes of bits would
        // depend on byte order. Four-byte types, float included, take the bit pattern unchanged.
        if constexpr (sizeof(T) == 2)
            out = static_cast<T>(bits);
        else
            std::memcpy(&out, &bits, sizeof(T));
        return true;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
    bool failed = false;
};

// A whole glyph table with the longest name the reader accepts.
constexpr size_t kMaxFileSize = 4 + 2 * size_t(GlyphTable::kMaxNameLength) + 4 * GlyphTable::kHeaderCount +
                                GlyphTable::kGlyphCount * GlyphTable::kGlyphRecordSize;

std::vector<uint8_t> ReadFileStart(const Core::String& path, size_t limit)
{
    std::vector<uint8_t> bytes;
    std::FILE* file = PAL::OpenFile(path.c_str(), "rb");
    if (!file)
        return bytes;
    bytes.resize(limit);
    // The buffer starts at the full limit and shrinks to what fread delivered, so a short file
    // yields only its real bytes.
    bytes.resize(std::fread(bytes.data(), 1, limit, file));
    std::fclose(file);
    return bytes;
}

bool FileExists(const Core::String& path)
{
    std::FILE* file = PAL::OpenFile(path.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

struct Rect
{
    float x, y, w, h;
};

// Grows total to enclose next. The first rectangle replaces total, as the zero start value would
// otherwise pull the origin into the result. Uniting {0, 0, 10, 5} with {8, 2, 6, 6} gives right =
// 14 and bottom = 8, so {0, 0, 14, 8}.
void Unite(Rect& total, const Rect& next, bool& first)
{
    if (first)
    {
        total = next;
        first = false;
        return;
    }
    const float left = std::min(total.x, next.x);
    const float top = std::min(total.y, next.y);
    const float right = std::max(total.x + total.w, next.x + next.w);
    const float bottom = std::max(total.y + total.h, next.y + next.h);
    total = {left, top, right - left, bottom - top};
}
} // namespace

bool GlyphTable::Read(const uint8_t* data, size_t size)
{
    *this = GlyphTable();
    FieldReader reader(data, size);
    int32_t nameLength = 0;
    if (!reader.Value(nameLength))
        return false;
    // Checked before the skip, because a negative length cast to size_t would become an enormous
    // count.
    if (nameLength < 0 || nameLength > kMaxNameLength)
        return false;
    // The length counts UTF-16 units, hence two bytes each.
    if (!reader.Skip(2 * size_t(nameLength)))
        return false;
    for (int32_t& value : header)
    {
        if (!reader.Value(value))
            return false;
    }
    for (Glyph& glyph : glyphs)
    {
        // The read order is the file layout: one 2-byte code and eight 4-byte fields make the 34
        // bytes of kGlyphRecordSize. Reordering these calls would shift every later field.
        if (!(reader.Value(glyph.code) && reader.Value(glyph.width) && reader.Value(glyph.advance) &&
              reader.Value(glyph.height) && reader.Value(glyph.unused0) && reader.Value(glyph.unused1) &&
              reader.Value(glyph.xOffset) && reader.Value(glyph.spacing) && reader.Value(glyph.yOffset)))
            return false;
    }
    return true;
}

BitmapFont::BitmapFont(const Core::String& fontName) : name(fontName)
{
    if (name.empty())
        name = Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\Fonts\\DefaultFont\\DefaultFont";

    // The page needs the OpenGL renderer's context; without the file there is no
    // page at all rather than the placeholder pattern.
    const Core::String page = name + ".png";
    if (Renderer::TextureRegistry::GetInstance() && FileExists(page))
        texture = Renderer::TextureOGL::Load(page, true);

    const std::vector<uint8_t> bytes = ReadFileStart(name + ".fbf", kMaxFileSize);
    // A missing file arrives as zero bytes and Read fails at once, leaving a zeroed table. The
    // result is ignored because a partly read table is still used.
    table.Read(bytes.data(), bytes.size());
    // Must follow table.Read, which supplies the cell size; a width of 0 leaves the corners at
    // zero.
    ComputeTextureCoordinates(texture ? texture->GetWidth() : 0);
}

BitmapFont::BitmapFont(const Core::String& fontName, const GlyphTable& glyphTable, int32_t textureWidth)
    : name(fontName), table(glyphTable)
{
    ComputeTextureCoordinates(textureWidth);
}

BitmapFont::~BitmapFont() = default;

void BitmapFont::ComputeTextureCoordinates(int32_t textureWidth)
{
    coordinates = {};
    const int32_t cell = GetCellSize();
    // Also keeps the divisions below away from a zero width.
    if (textureWidth <= 0 || cell <= 0 || cell > textureWidth)
        return;
    const float t = static_cast<float>(textureWidth);
    const float c = static_cast<float>(cell);
    for (int32_t i = 0; i < GlyphTable::kGlyphCount; ++i)
    {
        // Column and row come from the remainder and quotient by ten. Code 43 has i = 11, so with
        // 25-texel cells x = y = 25.
        const float x = static_cast<float>(i % kColumns) * c;
        const float y = static_cast<float>(i / kColumns) * c;
        const float u0 = x / t;
        const float u1 = (x + c) / t;
        // Rows count down from the image's top while v grows upwards, so y is subtracted from the
        // width, which serves as the height too. For t = 250, c = 25, y = 25, vTop is 0.9 and
        // vBottom 0.8.
        const float vTop = (t - y) / t;
        const float vBottom = (t - y - c) / t;
        coordinates[i] = {Math::Vector2D(u0, vBottom), Math::Vector2D(u1, vBottom), Math::Vector2D(u1, vTop),
                          Math::Vector2D(u0, vTop)};
    }
}

int32_t BitmapFont::GlyphIndex(int32_t code)
{
    // Keeps both table lookups in bounds: 'A' (65) maps to 33, while 128 or a negative code falls
    // back to slot 0.
    if (code < GlyphTable::kFirstCode || code >= GlyphTable::kFirstCode + GlyphTable::kGlyphCount)
        return 0;
    return code - GlyphTable::kFirstCode;
}

const Glyph& BitmapFont::GetGlyph(int32_t code) const
{
    return table.glyphs[GlyphIndex(code)];
}

const GlyphCorners& BitmapFont::GetGlyphTextureCoordinates(int32_t code) const
{
    return coordinates[GlyphIndex(code)];
}

Math::Vector2D BitmapFont::MeasureString(const Core::String& text) const
{
    if (text.empty())
        return Math::Vector2D(0.0f, 0.0f);
    const float cell = static_cast<float>(GetCellSize());
    const float baseOffset = static_cast<float>(table.header[GlyphTable::kBaseOffset]);
    const float ascent = static_cast<float>(table.header[GlyphTable::kAscent]);
    const float lineHeight = GetLineHeight();
    const float spaceWidth = static_cast<float>(GetGlyph(' ').advance);
    const float tabWidth = 4.0f * spaceWidth;

    float x = 0.0f;
    // The pen's y starts one cell down, and glyph tops are measured upwards from it.
    float y = cell;
    Rect total{0, 0, 0, 0};
    bool first = true;
    for (char character : text)
    {
        // Characters are signed: those above 127 take glyph 32's record.
        const int32_t code = static_cast<signed char>(character);
        // Carriage return only moves x back and line feed only moves y down, so a full line break
        // in the text is the pair of them.
        if (code == '\r')
        {
            x = 0.0f;
            continue;
        }
        if (code == '\n')
        {
            // The one-unit-wide rectangle lets an empty line count towards the height.
            Unite(total, {x, y, 1.0f, lineHeight}, first);
            y += lineHeight;
            continue;
        }
        const Glyph& glyph = GetGlyph(code);
        // Spacing goes between characters, so it is skipped at the start of a line. With advance
        // 10 and spacing 1, the pen goes 0 to 9 after one glyph, then 10 for the second and 19
        // after it.
        if (x != 0.0f)
            x += static_cast<float>(glyph.spacing);
        if (code == ' ')
        {
            Unite(total, {x, y - baseOffset, spaceWidth, 1.0f}, first);
            x += spaceWidth;
        }
        else if (code == '\t')
        {
            Unite(total, {x, y - baseOffset, tabWidth, 1.0f}, first);
            x += tabWidth;
        }
        else
        {
            Unite(total,
                  {x, y - (ascent + baseOffset) + static_cast<float>(glyph.yOffset),
                   static_cast<float>(glyph.width), static_cast<float>(glyph.height)},
                  first);
            x += static_cast<float>(glyph.advance) - static_cast<float>(glyph.spacing);
        }
    }
    // Only the extent is returned; the position of the united rectangle is dropped.
    return Math::Vector2D(total.w, total.h);
}
} // namespace Engine
