#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "render/scene/Engine_BitmapFont.h"
#include "render/scene/Engine_FontCache.h"

using Engine::BitmapFont;
using Engine::GlyphTable;

namespace
{
void PutI32(std::vector<uint8_t>& out, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * i)));
}

void PutF32(std::vector<uint8_t>& out, float v)
{
    int32_t bits;
    std::memcpy(&bits, &v, 4);
    PutI32(out, bits);
}

// A glyph table as the file stores it: every glyph gets width, advance and
// height from the function, 'W' gets spacing 2 and 'g' a y offset of 3.
std::vector<uint8_t> TableBytes(const std::u16string& fontName, const int32_t (&header)[8])
{
    std::vector<uint8_t> out;
    PutI32(out, static_cast<int32_t>(fontName.size()));
    for (char16_t c : fontName)
    {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
    for (int32_t v : header)
        PutI32(out, v);
    for (int i = 0; i < 96; ++i)
    {
        const int code = 32 + i;
        out.push_back(static_cast<uint8_t>(code));
        out.push_back(0);
        PutI32(out, 6);                    // width
        PutI32(out, code == 'W' ? 12 : 8); // advance
        PutI32(out, 10);                   // height
        PutI32(out, 0);
        PutI32(out, 0);
        PutF32(out, 0.5f);
        PutI32(out, code == 'W' ? 2 : 0);
        PutI32(out, code == 'g' ? 3 : 0);
    }
    return out;
}

// base offset 4, cell 16, ascent 11, line height 18
constexpr int32_t kHeader[8] = {0, 4, 0, 16, 0, 11, 18, 0};

class FontFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/font-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        for (const std::string& file : written)
            std::remove(file.c_str());
        rmdir(folder.c_str());
    }
    // Writes <folder>/<name>.fbf and returns <folder>/<name>.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string base = folder + "/" + name;
        const std::string path = base + ".fbf";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        written.push_back(path);
        return base;
    }

    std::string folder;
    std::vector<std::string> written;
};
} // namespace

TEST_F(FontFiles, ReadsTheGlyphTableFieldByField)
{
    const std::vector<uint8_t> bytes = TableBytes(u"Test Font", kHeader);
    ASSERT_EQ(bytes.size(), 3300u + 2 * 9);
    BitmapFont font(Write("test", bytes).c_str());
    EXPECT_EQ(font.GetCellSize(), 16);
    EXPECT_FLOAT_EQ(font.GetLineHeight(), 18.0f);
    EXPECT_EQ(font.GetTable().header[GlyphTable::kBaseOffset], 4);
    EXPECT_EQ(font.GetTable().header[GlyphTable::kAscent], 11);
    const Engine::Glyph& w = font.GetGlyph('W');
    EXPECT_EQ(w.code, 'W');
    EXPECT_EQ(w.advance, 12);
    EXPECT_EQ(w.spacing, 2);
    EXPECT_FLOAT_EQ(w.xOffset, 0.5f);
    EXPECT_EQ(font.GetGlyph('g').yOffset, 3);
    EXPECT_EQ(font.GetGlyph(127).code, 127);
    for (int32_t code : {31, 128, -5, 1000})
        EXPECT_EQ(font.GetGlyph(code).code, 32) << code;
    EXPECT_FALSE(font.GetTexture()) << "no OpenGL renderer, no page";
}

TEST_F(FontFiles, DamagedFilesLeaveWhatWasNotReadZero)
{
    std::vector<uint8_t> negative = TableBytes(u"x", kHeader);
    negative[3] = 0x80; // name length below zero
    std::vector<uint8_t> huge = TableBytes(u"x", kHeader);
    huge[2] = 0x7f; // a name far longer than the file
    std::vector<uint8_t> shortFile = TableBytes(u"x", kHeader);
    shortFile.resize(4 + 2 + 32 + 34 * 10 + 5); // ends inside glyph 10

    for (const auto& [name, bytes] : {std::pair{"negative", negative}, std::pair{"huge", huge}})
    {
        BitmapFont font(Write(name, bytes).c_str());
        EXPECT_EQ(font.GetCellSize(), 0) << name;
        EXPECT_EQ(font.GetGlyph('A').advance, 0) << name;
        EXPECT_EQ(font.MeasureString("AB").x, 0.0f) << name;
    }
    BitmapFont cut(Write("short", shortFile).c_str());
    EXPECT_EQ(cut.GetCellSize(), 16);
    EXPECT_EQ(cut.GetGlyph(32 + 9).advance, 8);
    EXPECT_EQ(cut.GetGlyph(32 + 10).code, 32 + 10) << "fields the file holds whole are kept";
    EXPECT_EQ(cut.GetGlyph(32 + 10).width, 0) << "the field the file ends in stays zero";
    EXPECT_EQ(cut.GetGlyph('A').advance, 0);

    BitmapFont missing((folder + "/absent").c_str());
    EXPECT_EQ(missing.GetCellSize(), 0);
    EXPECT_FALSE(missing.GetTexture());
}

TEST(BitmapFont, CellCornersCountRowsFromTheTop)
{
    GlyphTable table;
    table.header[GlyphTable::kCellSize] = 16;
    BitmapFont font("grid", table, 256);
    // 'A' is glyph 33: column 3, row 3.
    const Engine::GlyphCorners& a = font.GetGlyphTextureCoordinates('A');
    const float u0 = 48.0f / 256, u1 = 64.0f / 256, top = 208.0f / 256, bottom = 192.0f / 256;
    EXPECT_FLOAT_EQ(a[0].x, u0);
    EXPECT_FLOAT_EQ(a[0].y, bottom);
    EXPECT_FLOAT_EQ(a[1].x, u1);
    EXPECT_FLOAT_EQ(a[1].y, bottom);
    EXPECT_FLOAT_EQ(a[2].x, u1);
    EXPECT_FLOAT_EQ(a[2].y, top);
    EXPECT_FLOAT_EQ(a[3].x, u0);
    EXPECT_FLOAT_EQ(a[3].y, top);
    EXPECT_FLOAT_EQ(font.GetGlyphTextureCoordinates(200)[3].y, 1.0f) << "other codes use the space cell";

    // No page, a cell of 0 or one wider than the page: an empty font, not a division by zero.
    for (auto [cell, width] : {std::pair{16, 0}, std::pair{0, 256}, std::pair{300, 256}, std::pair{16, -4}})
    {
        table.header[GlyphTable::kCellSize] = cell;
        BitmapFont empty("empty", table, width);
        for (const Math::Vector2D& corner : empty.GetGlyphTextureCoordinates('A'))
        {
            EXPECT_EQ(corner.x, 0.0f) << cell << " " << width;
            EXPECT_EQ(corner.y, 0.0f) << cell << " " << width;
        }
    }
}

TEST(BitmapFont, MeasureStringLaysOutRectangles)
{
    GlyphTable table;
    ASSERT_TRUE(table.Read(TableBytes(u"m", kHeader).data(), 3300 + 2));
    BitmapFont font("measure", table, 256);
    // Glyph boxes sit at y = 16 - (11 + 4) + yOffset = 1 (+3 for 'g'), 10 high;
    // a space box at y = 12, 1 high.
    struct Case
    {
        const char* text;
        float width, height;
    } cases[] = {
        {"", 0, 0},           {"A", 6, 10}, {"AB", 14, 10}, // second glyph at x = 8
        {"AW", 16, 10},                                     // spacing 2 before W: box at 10, 6 wide
        {"WA", 16, 10},       // W at 0 (no spacing at the pen's start), advance 12 - 2
        {"Ag", 14, 13},       // g lower by 3
        {" ", 8, 1},          // a space is one advance wide and one high
        {"\t", 32, 1},        // a tab is four spaces
        {"A\r\nA", 6, 33},    // CR returns the pen; LF adds a line box from y 16 to 34, then A at y 19
        {"A\nA", 14, 33},     // LF does not return the pen: the second A sits at x 8, y 19
        {"\xC3\xA9", 14, 10}, // bytes above 127 measure as the space glyph's record
    };
    for (const Case& c : cases)
    {
        const Math::Vector2D size = font.MeasureString(c.text);
        EXPECT_FLOAT_EQ(size.x, c.width) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(size.y, c.height) << '"' << c.text << '"';
    }
}

TEST_F(FontFiles, CacheSharesOneFontPerName)
{
    const std::string base = Write("cached", TableBytes(u"c", kHeader));
    Engine::FontCache cache;
    Core::Pointer<BitmapFont> first = cache.GetFont(base.c_str());
    EXPECT_EQ(cache.GetFont(base.c_str()).Get(), first.Get());
    EXPECT_EQ(first->GetCellSize(), 16);
    std::string upper = base;
    upper.back() = 'D';
    EXPECT_NE(cache.GetFont(upper.c_str()).Get(), first.Get()) << "names compare exactly";
    EXPECT_EQ(cache.GetCount(), 2u);
    cache.Clear();
    EXPECT_EQ(first->GetReferenceCount(), 1) << "the caller's pointer is all that is left";
}

#ifdef CONTENT_TREE_DIR
TEST(BitmapFont, ReadsTheShippedDefaultFont)
{
    const std::string base = std::string(CONTENT_TREE_DIR) + "/Resources/Fonts/DefaultFont/DefaultFont";
    BitmapFont font(base.c_str());
    ASSERT_EQ(font.GetCellSize(), 16) << base;
    EXPECT_GT(font.GetLineHeight(), 0.0f);
    for (int32_t code = 32; code < 128; ++code)
    {
        const Engine::Glyph& glyph = font.GetGlyph(code);
        EXPECT_EQ(glyph.code, code);
        EXPECT_GT(glyph.advance, 0);
        EXPECT_LE(glyph.advance, 16);
        EXPECT_LE(glyph.width, 16);
        EXPECT_LE(glyph.height, 16);
    }
    const Math::Vector2D size = font.MeasureString("Hello");
    EXPECT_GT(size.x, 4 * font.GetGlyph('H').advance - 1);
    EXPECT_LE(size.y, 16.0f);
}
#endif
