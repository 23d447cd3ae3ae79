/*
 * Makes the sheets, fonts and live level that drawn-object tests look at, and reads the result
 * back as pixels. The writers paint cells of one colour into PNG files, and a font gets its glyph
 * table beside the image. DrawnLevel registers a callback that builds the layer, camera and
 * viewport and then lets the test add its own objects, after which the constructor starts the game
 * and runs a few frames. A test takes one buffer from ReadPixels and passes it to At or Near,
 * which shift world coordinates by half the window's size.
 */
#include "tests/framework/support/DrawnObjectsTestSupport.h"

#include <cmath>
#include <cstring>

#include "tests/framework/support/FrameworkTestSupport.h"

namespace DrawnTest
{
namespace
{
// Writes the lowest byte first whatever the machine's own order: 300 becomes 2C 01 00 00 in
// hexadecimal. The unsigned cast keeps the shift well defined for negative values.
void PutI32(std::vector<uint8_t>& out, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

// A channel of a smoothed line's pixel, against the line's full colour.
bool Lit(int seen, int full)
{
    // Values from 16 to 40 count as neither lit nor dark. Against pure red, a pixel of (90, 5, 0)
    // passes and (90, 60, 0) fails on green.
    return full > 0 ? seen > 40 : seen < 16;
}

// The glyph table: an empty name, the header (cell size and line height
// set), then one record per character 32 to 127.
std::vector<uint8_t> GlyphTableBytes()
{
    std::vector<uint8_t> out;
    PutI32(out, 0);
    const int32_t header[8] = {0, 0, 0, kFontCell, 0, 0, kFontCell + 4, 0};
    for (int32_t value : header)
        PutI32(out, value);
    // Each record takes 34 bytes, two for the character and eight integers, so the 96 records and
    // the 36 bytes before them make 3300. The order of the writes is the file's layout.
    for (int code = 32; code < 128; ++code)
    {
        out.push_back(static_cast<uint8_t>(code));
        out.push_back(0);
        PutI32(out, kFontCell);    // width
        PutI32(out, kFontAdvance); // advance
        PutI32(out, kFontCell);    // height
        PutI32(out, 0);
        PutI32(out, 0);
        PutI32(out, 0); // x offset 0.0f
        PutI32(out, 0); // spacing
        PutI32(out, 0); // y offset
    }
    return out;
}
} // namespace

float PixelExactDistance(int32_t windowHeight)
{
    // At distance d, a 45 degree view is 2 * d * tan(22.5°) units high. Setting that equal to the
    // window's height gives d, about 144.85 for 120 pixels.
    return static_cast<float>(windowHeight) / 2.0f / std::tan(22.5f * 3.14159265f / 180.0f);
}

std::string WriteSheet(const TestImages::TempFolder& folder, const std::string& name, int32_t cellWidth,
                       int32_t cellHeight, int32_t columns, int32_t rows, const std::vector<Pixel>& cells)
{
    const int32_t width = cellWidth * columns;
    const int32_t height = cellHeight * rows;
    std::vector<Pixel> topRowFirst(static_cast<size_t>(width * height), kClear);
    for (int32_t y = 0; y < height; ++y)
    {
        // The image is stored from the top but cells are counted from the bottom. With two rows of
        // 8 pixels, y = 0 gives row 1 and y = 15 gives row 0.
        const int32_t rowFromBottom = (height - 1 - y) / cellHeight;
        for (int32_t x = 0; x < width; ++x)
        {
            const size_t cell = static_cast<size_t>(rowFromBottom * columns + x / cellWidth);
            // A list shorter than the grid is allowed, and its missing cells stay transparent.
            if (cell < cells.size())
                topRowFirst[static_cast<size_t>(y * width + x)] = cells[cell];
        }
    }
    const std::string path = folder.Path(name);
    TestImages::WritePng(path, width, height, topRowFirst);
    return path;
}

std::string WriteFont(const TestImages::TempFolder& folder, const std::string& name,
                      const std::map<char, Pixel>& painted)
{
    return WriteFontFiles(folder.Path(name), painted);
}

std::string WriteFontFiles(const std::string& base, const std::map<char, Pixel>& painted)
{
    // The page's cells run in rows of ten from the top of the image.
    std::vector<Pixel> page(static_cast<size_t>(kFontPage * kFontPage), kClear);
    for (const auto& [character, color] : painted)
    {
        // Characters must lie in the table's range, 32 to 127. 'A' is 65, so index 33 puts its
        // cell at left 48, top 48.
        const int32_t index = character - 32;
        const int32_t left = index % 10 * kFontCell;
        const int32_t top = index / 10 * kFontCell;
        for (int32_t y = top; y < top + kFontCell; ++y)
            for (int32_t x = left; x < left + kFontCell; ++x)
                page[static_cast<size_t>(y * kFontPage + x)] = color;
    }
    TestImages::WritePng(base + ".png", kFontPage, kFontPage, page);
    TestImages::WriteBytes(base + ".fbf", GlyphTableBytes());
    return base;
}

DrawnLevel::DrawnLevel(Fill fill, int32_t windowWidth, int32_t windowHeight)
    : width(windowWidth), height(windowHeight)
{
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("drawn",
                      [this, fill](Zemira::Level& made)
                      {
                          level = &made;
                          layer = FrameworkTest::AddGridLayer(made);
                          camera = new Zemira::Camera(45.0f);
                          camera->SetZOrder(PixelExactDistance(height));
                          layer->AddGameObject(camera);
                          viewport = new Zemira::Viewport(0, 0, width, height);
                          viewport->SetCamera(camera);
                          made.AddViewport(viewport);
                          // The test's callback comes last so that it can use the layer, camera
                          // and viewport. The game pointer is assigned only when Start returns, so
                          // the callback must not rely on it.
                          if (fill)
                              fill(*this);
                      });
    game = &harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(width, height), 0));
    harness.RunFrames(3);
}

std::vector<uint8_t> DrawnLevel::ReadPixels() const
{
    return game->GetRenderer()->ReadPixels();
}

::Test::RGB DrawnLevel::At(const std::vector<uint8_t>& pixels, int32_t x, int32_t y) const
{
    // In a 160 by 120 window, (50, -10) becomes pixel (130, 50). The point must fall inside the
    // window, as no bounds are checked here.
    return ::Test::PixelAt(pixels, width, width / 2 + x, height / 2 + y);
}

bool DrawnLevel::Near(const std::vector<uint8_t>& pixels, int32_t x, int32_t y, const ::Test::RGB& color,
                      int32_t radius) const
{
    for (int32_t dy = -radius; dy <= radius; ++dy)
        for (int32_t dx = -radius; dx <= radius; ++dx)
        {
            const int32_t px = width / 2 + x + dx;
            const int32_t py = height / 2 + y + dy;
            // Near an edge the square reaches outside the window, and those positions have no
            // pixel to read.
            if (px < 0 || py < 0 || px >= width || py >= height)
                continue;
            const ::Test::RGB seen = ::Test::PixelAt(pixels, width, px, py);
            // One pixel must match in all three channels. Asking for black is met by the empty
            // background.
            if (Lit(seen.r, color.r) && Lit(seen.g, color.g) && Lit(seen.b, color.b))
                return true;
        }
    return false;
}
} // namespace DrawnTest
