// Every image of the tree decodes, has the size its grid and frame size need,
// and the icon container is well formed.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/renderer/Renderer_ImageDecoding.h"
#include "tests/content/ContentTree.h"

using namespace ContentTest;

namespace
{
struct SurfaceDeleter
{
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface Load(const std::string& path)
{
    return Surface(IMG_Load(path.c_str()));
}

struct SheetSpec
{
    const char* name;
    int columns, rows;
    int frameWidth, frameHeight;
};

// Name, grid and frame size of every sprite sheet the game loads.
const SheetSpec Sheets[] = {
    {"REDGLOW", 1, 1, 1024, 768},
    {"YES", 2, 1, 150, 50},
    {"NO", 2, 1, 150, 50},
    {"FILMGRID", 1, 1, 1024, 768},
    {"FILMGRAIN", 2, 2, 332, 250},
    {"TOGGLEFULLSCREEN", 2, 1, 450, 50},
    {"TOGGLESOUND", 2, 1, 300, 50},
    {"RESUMEGAME", 2, 1, 264, 50},
    {"QUITGAME", 2, 1, 264, 50},
    {"RETICULE", 2, 2, 32, 32},
    {"ROOM", 3, 3, 256, 256},
    {"ITEM", 1, 1, 64, 64},
    {"TRIGGER", 1, 1, 128, 128},
    {"BULLET", 1, 1, 8, 8},
    {"SHADOW", 1, 1, 32, 32},
    {"PLAYERFRONT", 2, 2, 32, 32},
    {"PLAYERBACK", 2, 2, 32, 32},
    {"PLAYERLEFT", 2, 1, 32, 32},
    {"PLAYERRIGHT", 2, 1, 32, 32},
    {"PLAYERFRONTLEFT", 2, 2, 32, 32},
    {"PLAYERFRONTRIGHT", 2, 2, 32, 32},
    {"PLAYERBACKLEFT", 2, 2, 32, 32},
    {"PLAYERBACKRIGHT", 2, 2, 32, 32},
    {"ENEMYFRONT", 2, 2, 32, 32},
    {"ENEMYBACK", 2, 2, 32, 32},
    {"ENEMYLEFT", 2, 1, 32, 32},
    {"ENEMYRIGHT", 2, 1, 32, 32},
    {"ENEMYFRONTLEFT", 2, 2, 32, 32},
    {"ENEMYFRONTRIGHT", 2, 2, 32, 32},
    {"ENEMYBACKLEFT", 2, 2, 32, 32},
    {"ENEMYBACKRIGHT", 2, 2, 32, 32},
    {"SPOTLIGHT", 1, 1, 1300, 1300},
    {"FADE", 1, 1, 1300, 1300},
    {"CEILING", 1, 1, 256, 256},
    {"COMPASS", 1, 1, 64, 64},
    {"MENU", 1, 1, 1024, 768},
    {"CONTROLS", 1, 1, 1024, 768},
    {"CREDITS", 1, 1, 1024, 768},
    {"STARTBUTTON", 2, 1, 400, 50},
    {"TIMETRIAL", 2, 1, 400, 50},
    {"CONTROLSBUTTON", 2, 1, 250, 50},
    {"CREDITSBUTTON", 2, 1, 250, 50},
    {"EXITBUTTON", 2, 1, 250, 50},
    {"FULLSCREEN", 2, 1, 400, 50},
    {"MUTE", 2, 1, 400, 50},
    {"BACKBUTTON", 2, 1, 250, 50},
    {"CURSOR", 1, 1, 32, 32},
    {"INTRO", 1, 1, 1024, 768},
    {"TUTORIAL1", 1, 1, 1024, 768},
    {"TUTORIAL2", 1, 1, 1024, 768},
    {"TUTORIAL3", 1, 1, 1024, 768},
    {"TUTORIAL4", 1, 1, 1024, 768},
    {"TUTORIAL5", 1, 1, 1024, 768},
    {"BRASSWICK", 1, 1, 1024, 768},
    {"ZEMIRA", 1, 1, 800, 180},
    {"HALVARD", 1, 1, 800, 192},
};

uint8_t Alpha(SDL_Surface* s, int x, int y)
{
    Uint32 pixel =
        *reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
    return a;
}

Surface LoadRgba(const std::string& path)
{
    Surface raw = Load(path);
    if (!raw)
        return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// The six pages of the orientation file, in the order they are read.
const char* const OrientationPages[] = {"INTRO",     "TUTORIAL1", "TUTORIAL2",
                                        "TUTORIAL3", "TUTORIAL4", "TUTORIAL5"};

// The corner the pages' labels sit in; the lettering is far brighter than the
// paper.
constexpr int kLabelLeft = 80, kLabelTop = 670, kLabelWidth = 240, kLabelHeight = 40;

// The lettering in a page's label corner, one flag a pixel, rows from the top.
std::vector<bool> LabelInk(const char* page)
{
    Surface s = LoadRgba(TreePath(std::string("Resources/Animations/") + page + ".png"));
    if (!s || s->w < kLabelLeft + kLabelWidth || s->h < kLabelTop + kLabelHeight)
        return {};
    std::vector<bool> mask(kLabelWidth * kLabelHeight);
    for (int y = 0; y < kLabelHeight; ++y)
        for (int x = 0; x < kLabelWidth; ++x)
        {
            const uint8_t* p =
                static_cast<const uint8_t*>(s->pixels) + (kLabelTop + y) * s->pitch + (kLabelLeft + x) * 4;
            mask[y * kLabelWidth + x] = p[0] + p[1] + p[2] > 300;
        }
    return mask;
}

// The game's font as the tree ships it: each printable character's design of
// 6 x 11, which its 16 x 16 cell of the texture (ten cells a row, from the
// top) holds one texel in and two down.
constexpr int kGlyphColumns = 6, kGlyphRows = 11, kGlyphAdvance = 8;
using LabelGlyph = std::vector<bool>;

std::vector<LabelGlyph> ShippedGlyphs()
{
    Surface s = LoadRgba(TreePath("Resources/Fonts/DefaultFont/DefaultFont.png"));
    if (!s)
        return {};
    std::vector<LabelGlyph> glyphs(96, LabelGlyph(kGlyphColumns * kGlyphRows));
    for (int i = 0; i < 96; ++i)
        for (int row = 0; row < kGlyphRows; ++row)
            for (int col = 0; col < kGlyphColumns; ++col)
                glyphs[i][row * kGlyphColumns + col] =
                    Alpha(s.get(), (i % 10) * 16 + 1 + col, (i / 10) * 16 + 2 + row) > 127;
    return glyphs;
}

// Reads the one line of lettering in a label's ink, drawn with the font at
// its own size and advance: the text whose drawing, its first glyph starting
// near the ink's first column and row, gives exactly that ink. Empty when no
// text does.
std::string ReadLabel(const std::vector<bool>& ink, const std::vector<LabelGlyph>& glyphs)
{
    int left = kLabelWidth, top = kLabelHeight, right = -1;
    for (int y = 0; y < kLabelHeight; ++y)
        for (int x = 0; x < kLabelWidth; ++x)
            if (ink[y * kLabelWidth + x])
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
            }
    if (right < 0)
        return {};
    for (int oy = std::max(top - kGlyphRows + 1, 0); oy <= top && oy + kGlyphRows <= kLabelHeight; ++oy)
        for (int ox = std::max(left - kGlyphColumns + 1, 0); ox <= left; ++ox)
        {
            std::string text;
            std::vector<bool> drawn(ink.size());
            bool read = true;
            for (int pen = ox; read && pen <= right; pen += kGlyphAdvance)
            {
                if (pen + kGlyphColumns > kLabelWidth)
                {
                    read = false;
                    break;
                }
                auto inkAt = [&](int col, int row) { return ink[(oy + row) * kLabelWidth + pen + col]; };
                read = false;
                for (size_t i = 0; i < glyphs.size() && !read; ++i)
                {
                    bool same = true;
                    for (int row = 0; row < kGlyphRows && same; ++row)
                        for (int col = 0; col < kGlyphColumns && same; ++col)
                            same = inkAt(col, row) == glyphs[i][row * kGlyphColumns + col];
                    if (!same)
                        continue;
                    read = true;
                    text += static_cast<char>(32 + i);
                    for (int row = 0; row < kGlyphRows; ++row)
                        for (int col = 0; col < kGlyphColumns; ++col)
                            drawn[(oy + row) * kLabelWidth + pen + col] =
                                glyphs[i][row * kGlyphColumns + col];
                }
            }
            if (read && drawn == ink)
                return text;
        }
    return {};
}
} // namespace

TEST(ContentImages, EverySpriteSheetHasItsGridAndFrameSize)
{
    ASSERT_EQ(std::size(Sheets), 56u);
    for (const SheetSpec& sheet : Sheets)
    {
        SCOPED_TRACE(sheet.name);
        Surface s = Load(TreePath(std::string("Resources/Animations/") + sheet.name + ".png"));
        ASSERT_TRUE(s) << IMG_GetError();
        EXPECT_EQ(s->w, sheet.columns * sheet.frameWidth);
        EXPECT_EQ(s->h, sheet.rows * sheet.frameHeight);
        EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(s->format->format)) << "sprite sheets carry alpha";
    }
}

// The six pages of the orientation file (every one the whole screen, by the
// table above) are one set: each carries the same label at the same place, the
// bottom-left corner, and the labels differ only in the page's number, which
// the file's total follows.
TEST(ContentImages, TheOrientationPagesCarryOneLabelThatCountsThem)
{
    const char* const* pages = OrientationPages;
    constexpr int kWidth = kLabelWidth, kHeight = kLabelHeight;
    std::vector<std::vector<bool>> ink;
    for (const char* page : OrientationPages)
    {
        SCOPED_TRACE(page);
        std::vector<bool> mask = LabelInk(page);
        ASSERT_FALSE(mask.empty());
        EXPECT_GT(std::count(mask.begin(), mask.end(), true), 60) << "no label in the corner";
        ink.push_back(std::move(mask));
    }
    auto columnDiffers = [&](size_t a, size_t b, int x)
    {
        for (int y = 0; y < kHeight; ++y)
            if (ink[a][y * kWidth + x] != ink[b][y * kWidth + x])
                return true;
        return false;
    };
    // Where any label differs from the first: one glyph's width, the number.
    int first = kWidth, last = -1;
    for (size_t page = 1; page < ink.size(); ++page)
        for (int x = 0; x < kWidth; ++x)
            if (columnDiffers(0, page, x))
            {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    ASSERT_GE(last, first) << "every page has the same number";
    EXPECT_LE(last - first, 10) << "the labels differ in more than their number";
    for (size_t a = 0; a < ink.size(); ++a)
        for (size_t b = a + 1; b < ink.size(); ++b)
        {
            bool differ = false;
            for (int x = first; x <= last; ++x)
                differ = differ || columnDiffers(a, b, x);
            EXPECT_TRUE(differ) << pages[a] << " and " << pages[b] << " have the same number";
        }
    // A word before the number and the total after it.
    auto inkColumns = [&](int from, int to)
    {
        int columns = 0;
        for (int x = from; x < to; ++x)
        {
            bool any = false;
            for (int y = 0; y < kHeight; ++y)
                any = any || ink[0][y * kWidth + x];
            columns += any;
        }
        return columns;
    };
    EXPECT_GT(inkColumns(0, first), 10) << "nothing before the number";
    EXPECT_GT(inkColumns(last + 1, kWidth), 10) << "no total after the number";
}

// What the labels say: the n-th page of the file reads "FILE n OF 6", counting
// from 1, with the total the file really has.
TEST(ContentImages, TheOrientationLabelsReadThePageNumberFromOneAndTheTotalOfSix)
{
    const std::vector<LabelGlyph> glyphs = ShippedGlyphs();
    ASSERT_EQ(glyphs.size(), 96u);
    const size_t total = std::size(OrientationPages);
    for (size_t page = 0; page < total; ++page)
    {
        std::vector<bool> ink = LabelInk(OrientationPages[page]);
        ASSERT_FALSE(ink.empty()) << OrientationPages[page];
        EXPECT_EQ(ReadLabel(ink, glyphs), "FILE " + std::to_string(page + 1) + " OF " + std::to_string(total))
            << OrientationPages[page];
    }
}

TEST(ContentImages, EveryWalkCycleFrameHoldsAFigureAndUnusedCellsStayEmpty)
{
    for (const char* who : {"PLAYER", "ENEMY"})
        for (const char* facing :
             {"FRONT", "BACK", "LEFT", "RIGHT", "FRONTLEFT", "FRONTRIGHT", "BACKLEFT", "BACKRIGHT"})
        {
            std::string name = std::string(who) + facing;
            SCOPED_TRACE(name);
            Surface s = LoadRgba(TreePath("Resources/Animations/" + name + ".png"));
            ASSERT_TRUE(s);
            const int cols = 2, rows = s->h / 32;
            const int frames = rows == 1 ? 2 : 3;
            for (int k = 0; k < cols * rows; ++k)
            {
                // Frame k sits in column k % 2, row k / 2 counted from the bottom.
                int x0 = (k % cols) * 32, y0 = (rows - 1 - k / cols) * 32;
                int opaque = 0;
                for (int y = y0; y < y0 + 32; ++y)
                    for (int x = x0; x < x0 + 32; ++x)
                        opaque += Alpha(s.get(), x, y) > 128;
                if (k < frames)
                    EXPECT_GT(opaque, 120) << "frame " << k << " is empty";
                else
                    EXPECT_EQ(opaque, 0) << "unused cell " << k << " is drawn";
            }
        }
}

TEST(ContentImages, RoomCageFramesAreOverlaysAndWalkableFloorIsOpaque)
{
    Surface s = LoadRgba(TreePath("Resources/Animations/ROOM.png"));
    ASSERT_TRUE(s);
    auto alphaAt = [&](int frame, int localX, int localY)
    {
        // Room-local coordinates, centred, y up.
        int x = (frame % 3) * 256 + 128 + localX;
        int y = (2 - frame / 3) * 256 + 127 - localY;
        return Alpha(s.get(), x, y);
    };
    for (int frame : {0, 1, 2, 4, 5, 6, 7})
        EXPECT_EQ(alphaAt(frame, 0, 0), 255) << "room frame " << frame << " has no floor";
    for (int frame : {3, 8})
    {
        EXPECT_EQ(alphaAt(frame, 0, 0), 0) << "the cage hides the room under it";
        EXPECT_EQ(alphaAt(frame, 120, 120), 0);
        EXPECT_GT(alphaAt(frame, -61, 0), 200) << "the cage wall follows the box";
        EXPECT_GT(alphaAt(frame, 58, 0), 200);
    }
}

TEST(ContentImages, ParticleFontCursorAndIconImages)
{
    struct Fixed
    {
        const char* path;
        int width, height;
    } fixed[] = {{"Resources/ParticleSystems/Particle_Texture.png", 64, 64},
                 {"Resources/ParticleSystems/120px-Sparkle_sprite2.png", 120, 120},
                 {"Resources/Fonts/DefaultFont/DefaultFont.png", 256, 256},
                 {"Resources/Cursors/Arrow.png", 32, 32}};
    for (const Fixed& f : fixed)
    {
        SCOPED_TRACE(f.path);
        Surface s = Load(TreePath(f.path));
        ASSERT_TRUE(s) << IMG_GetError();
        EXPECT_EQ(s->w, f.width);
        EXPECT_EQ(s->h, f.height);
    }
    // The arrow's hot spot is its top-left corner: the tip is drawn there.
    Surface arrow = LoadRgba(TreePath("Resources/Cursors/Arrow.png"));
    ASSERT_TRUE(arrow);
    EXPECT_GT(Alpha(arrow.get(), 1, 1), 128);
    EXPECT_EQ(Alpha(arrow.get(), 30, 2), 0);
}

// The engine decodes every image of the tree (as the game loads it) to the
// pixels SDL2_image reads from it.
TEST(ContentImages, TheEngineDecodesEveryImageToItsPixels)
{
    int images = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TreePath("Resources")))
    {
        const std::string ending = entry.path().extension().string();
        if (ending != ".png" && ending != ".jpg" && ending != ".bmp")
            continue;
        ++images;
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        Renderer::DecodedImage image;
        ASSERT_TRUE(Renderer::DecodeImageFile(Core::String(path.c_str()), image));
        Surface s = LoadRgba(path);
        ASSERT_TRUE(s) << IMG_GetError();
        ASSERT_EQ(image.width, s->w);
        ASSERT_EQ(image.height, s->h);
        int rowsDiffering = 0;
        for (int y = 0; y < s->h; ++y)
            rowsDiffering +=
                std::memcmp(image.At(0, y), static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                            size_t(s->w) * 4) != 0;
        EXPECT_EQ(rowsDiffering, 0);
    }
    EXPECT_GE(images, 60);
}

TEST(ContentImages, IconIsADirectoryOfPngEntries)
{
    std::vector<uint8_t> ico = ReadBytes(TreePath("Resources/GameIcon/GameIcon.ico"));
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(U16(ico, 0), 0);
    EXPECT_EQ(U16(ico, 2), 1);
    const int count = U16(ico, 4);
    ASSERT_EQ(count, 2);
    ASSERT_GE(ico.size(), 6u + 16u * count);
    int sizes[2];
    for (int i = 0; i < count; ++i)
    {
        size_t entry = 6 + 16 * i;
        uint32_t bytes = U32(ico, entry + 8), offset = U32(ico, entry + 12);
        ASSERT_LE(static_cast<size_t>(offset) + bytes, ico.size());
        SDL_RWops* rw = SDL_RWFromConstMem(ico.data() + offset, static_cast<int>(bytes));
        Surface s(IMG_LoadPNG_RW(rw));
        SDL_RWclose(rw);
        ASSERT_TRUE(s) << "entry " << i << " is not a PNG";
        EXPECT_EQ(s->w, ico[entry]);
        EXPECT_EQ(s->h, ico[entry + 1]);
        sizes[i] = s->w;
    }
    EXPECT_EQ(sizes[0], 32);
    EXPECT_EQ(sizes[1], 48);
}

// On every page of the orientation file the lines of its paragraphs lie
// apart: the rows that hold their lettering (which alone is of its ink's
// colour) make bands no taller than a line of the font at the paragraphs'
// size, two design pixels to the font's, and paper lies between each band
// and the next.
TEST(ContentImages, TheOrientationPagesLinesLieApart)
{
    constexpr uint8_t kParagraphInk[3] = {222, 212, 190};
    constexpr int kLineHeight = kGlyphRows * 2, kLeastGap = 4;
    for (const char* page : OrientationPages)
    {
        SCOPED_TRACE(page);
        Surface s = LoadRgba(TreePath(std::string("Resources/Animations/") + page + ".png"));
        ASSERT_TRUE(s);
        // The bands of rows with lettering: first and last row of each.
        std::vector<std::pair<int, int>> bands;
        for (int y = 0; y < s->h; ++y)
        {
            int ink = 0;
            for (int x = 0; x < s->w; ++x)
            {
                const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                ink += p[0] == kParagraphInk[0] && p[1] == kParagraphInk[1] && p[2] == kParagraphInk[2];
            }
            if (ink < 2)
                continue;
            if (!bands.empty() && bands.back().second == y - 1)
                bands.back().second = y;
            else
                bands.push_back({y, y});
        }
        ASSERT_GE(bands.size(), 2u) << "no paragraph of two lines";
        for (size_t i = 0; i < bands.size(); ++i)
        {
            EXPECT_LE(bands[i].second - bands[i].first + 1, kLineHeight)
                << "lines printed over each other at rows " << bands[i].first << " to " << bands[i].second;
            if (i > 0)
            {
                EXPECT_GE(bands[i].first - bands[i - 1].second - 1, kLeastGap)
                    << "lines touch at row " << bands[i].first;
            }
        }
    }
}
