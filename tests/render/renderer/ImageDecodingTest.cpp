// Images written by the tests in the forms common tools write, decoded to
// exactly the pixels written (JPEG within its own loss).
#include <gtest/gtest.h>

#include <SDL.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/core/Core_AllocationObserver.h"
#include "foundation/core/Core_Allocator.h"
#include "render/renderer/Renderer_ImageDecoding.h"
#include "render/renderer/Renderer_JpegInk.h"
#include "render/renderer/Renderer_Surface.h"
#include "tests/render/renderer/ImageFixtures.h"
#include "tests/render/renderer/ImageWriters.h"
#include "tests/support/HeapWatch.h"

namespace
{
using TestImages::PngLayout;

struct PngCase
{
    const char* name;
    int colorType;
    int bitDepth;
    bool transparentColor; // tRNS: a key colour, or palette alphas
    bool interlaced;
    int width;
    int height;
};

int Channels(int colorType)
{
    switch (colorType)
    {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// Samples that vary with position and channel. A 16-bit sample lies within
// 8 of a multiple of 257, so it stands for one 8-bit value, while samples
// of the same 8-bit value still differ in their low bits (a transparent
// colour must match all 16 bits).
uint16_t Sample(const PngCase& c, int x, int y, int channel)
{
    const int top = (1 << std::min(c.bitDepth, 8)) - 1;
    const int value = (x * 37 + y * 91 + channel * 53 + 11) % (top + 1);
    if (c.bitDepth != 16)
        return static_cast<uint16_t>(value);
    const int offset = (x * 3 + y * 5 + channel) % 17 - 8;
    return static_cast<uint16_t>(std::clamp(value * 257 + offset, 0, 65535));
}

uint8_t To8Bit(uint16_t sample, int bitDepth)
{
    if (bitDepth == 16)
        return static_cast<uint8_t>((sample + 128) / 257);
    return static_cast<uint8_t>(sample * 255 / ((1 << bitDepth) - 1));
}

// The file's layout and the RGBA pixels it stands for, worked out from the
// samples by the PNG rules (grey is repeated, a sample equal to the key
// colour is transparent, palette alphas come from tRNS).
void Build(const PngCase& c, PngLayout& layout, std::vector<uint8_t>& expected)
{
    layout.width = c.width;
    layout.height = c.height;
    layout.colorType = c.colorType;
    layout.bitDepth = c.bitDepth;
    layout.interlaced = c.interlaced;
    const int channels = Channels(c.colorType);
    const bool palette = c.colorType == PNG_COLOR_TYPE_PALETTE;
    const int entries = palette ? (1 << c.bitDepth) : 0;
    for (int i = 0; i < entries; ++i)
    {
        for (int k = 0; k < 3; ++k)
            layout.paletteRgb.push_back(static_cast<uint8_t>((i * 67 + k * 101 + 5) % 256));
        if (c.transparentColor)
            layout.paletteAlphas.push_back(static_cast<uint8_t>((i * 97) % 256));
    }
    if (c.transparentColor && !palette)
    {
        // The colour of pixel (1, 0), so some pixels match it.
        for (int k = 0; k < channels; ++k)
            layout.transparentColor.push_back(Sample(c, 1 % c.width, 0, k));
    }
    for (int y = 0; y < c.height; ++y)
    {
        for (int x = 0; x < c.width; ++x)
        {
            std::vector<uint16_t> pixel;
            for (int k = 0; k < channels; ++k)
                pixel.push_back(Sample(c, x, y, k));
            layout.samples.insert(layout.samples.end(), pixel.begin(), pixel.end());
            uint8_t rgba[4] = {0, 0, 0, 255};
            if (palette)
            {
                const int index = pixel[0];
                for (int k = 0; k < 3; ++k)
                    rgba[k] = layout.paletteRgb[static_cast<size_t>(index) * 3 + static_cast<size_t>(k)];
                if (c.transparentColor)
                    rgba[3] = layout.paletteAlphas[static_cast<size_t>(index)];
            }
            else
            {
                const bool grey = channels <= 2;
                for (int k = 0; k < 3; ++k)
                    rgba[k] = To8Bit(pixel[grey ? 0 : static_cast<size_t>(k)], c.bitDepth);
                if (channels == 2 || channels == 4)
                    rgba[3] = To8Bit(pixel.back(), c.bitDepth);
                if (!layout.transparentColor.empty() && pixel == layout.transparentColor)
                    rgba[3] = 0;
            }
            expected.insert(expected.end(), rgba, rgba + 4);
        }
    }
}

std::string Describe(const uint8_t* pixels, size_t i)
{
    std::ostringstream text;
    text << "(" << int(pixels[i]) << ", " << int(pixels[i + 1]) << ", " << int(pixels[i + 2]) << ", "
         << int(pixels[i + 3]) << ")";
    return text.str();
}
} // namespace

TEST(ImageDecodingTest, EveryPngColourTypeDepthAndTransparencyDecodesToTheWrittenPixels)
{
    const PngCase cases[] = {
        {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, false, false, 7, 3},
        {"grey 2-bit with key", PNG_COLOR_TYPE_GRAY, 2, true, false, 5, 3},
        {"grey 4-bit interlaced", PNG_COLOR_TYPE_GRAY, 4, false, true, 9, 7},
        {"grey 8-bit", PNG_COLOR_TYPE_GRAY, 8, false, false, 5, 3},
        {"grey 8-bit with key", PNG_COLOR_TYPE_GRAY, 8, true, false, 5, 3},
        {"grey 16-bit with key", PNG_COLOR_TYPE_GRAY, 16, true, false, 3, 5},
        {"grey 16-bit interlaced", PNG_COLOR_TYPE_GRAY, 16, false, true, 9, 7},
        {"grey+alpha 8-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, 5, 3},
        {"grey+alpha 16-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false, 5, 3},
        {"RGB 8-bit", PNG_COLOR_TYPE_RGB, 8, false, false, 5, 3},
        {"RGB 8-bit with key", PNG_COLOR_TYPE_RGB, 8, true, false, 5, 3},
        {"RGB 16-bit with key", PNG_COLOR_TYPE_RGB, 16, true, false, 5, 3},
        {"RGB 16-bit interlaced", PNG_COLOR_TYPE_RGB, 16, false, true, 9, 7},
        {"RGBA 8-bit", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 1, 1},
        {"RGBA 8-bit interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, true, 11, 9},
        {"RGBA 8-bit interlaced, one row", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, true, 5, 1},
        {"grey 8-bit interlaced, one column", PNG_COLOR_TYPE_GRAY, 8, false, true, 1, 5},
        {"RGB 8-bit interlaced with key, 2 x 2", PNG_COLOR_TYPE_RGB, 8, true, true, 2, 2},
        // Its rows repeat, so it is far beyond its data: its passes are kept
        // until half of it has come, then placed.
        {"grey 8-bit interlaced, 4096 x 128", PNG_COLOR_TYPE_GRAY, 8, false, true, 4096, 128},
        {"RGBA 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false, 5, 3},
        {"palette 1-bit", PNG_COLOR_TYPE_PALETTE, 1, false, false, 9, 2},
        {"palette 2-bit with alphas", PNG_COLOR_TYPE_PALETTE, 2, true, false, 5, 3},
        {"palette 4-bit interlaced with alphas", PNG_COLOR_TYPE_PALETTE, 4, true, true, 9, 7},
        {"palette 2-bit interlaced, one pixel", PNG_COLOR_TYPE_PALETTE, 2, false, true, 1, 1},
        {"palette 8-bit", PNG_COLOR_TYPE_PALETTE, 8, false, false, 5, 3},
        {"palette 8-bit with alphas", PNG_COLOR_TYPE_PALETTE, 8, true, false, 5, 3},
    };
    TestImages::TempFolder folder;
    for (const PngCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        PngLayout layout;
        std::vector<uint8_t> expected;
        Build(c, layout, expected);
        const std::string path = folder.Path("case.png");
        ASSERT_TRUE(TestImages::WritePngImage(path, layout));
        if (c.width * c.height * 4 > (1 << 20))
        {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            ASSERT_NE(file, nullptr);
            std::fseek(file, 0, SEEK_END);
            EXPECT_LT(std::ftell(file) * 256, c.width * c.height * 4)
                << "the case must be far beyond its data";
            std::fclose(file);
        }
        Renderer::DecodedImage image;
        ASSERT_TRUE(Renderer::DecodeImageFile(path.c_str(), image));
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        ASSERT_EQ(image.pixels.size(), expected.size());
        int wrong = 0;
        for (size_t i = 0; i < expected.size() && wrong < 3; i += 4)
        {
            if (!std::equal(expected.begin() + long(i), expected.begin() + long(i) + 4,
                            image.pixels.begin() + long(i)))
            {
                ADD_FAILURE() << "pixel " << i / 4 << ": " << Describe(image.pixels.data(), i) << ", written "
                              << Describe(expected.data(), i);
                ++wrong;
            }
        }
        if (!layout.transparentColor.empty())
        {
            bool keyed = false;
            for (size_t i = 3; i < expected.size(); i += 4)
                keyed = keyed || expected[i] == 0;
            EXPECT_TRUE(keyed) << "the case must hold pixels of the key colour";
        }
    }
}

namespace
{
struct Rgb
{
    uint8_t r, g, b;
};

// Inks stored inverted (255 is no ink) for a colour: black takes the
// darkest part, the three colour inks the rest.
void InvertedInks(const Rgb& c, uint8_t out[4])
{
    const int black = std::max({int(c.r), int(c.g), int(c.b)});
    const int channel[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<uint8_t>(black == 0 ? 255 : (channel[k] * 255 + black / 2) / black);
    out[3] = static_cast<uint8_t>(black);
}
} // namespace

// CMYK and YCCK JPEGs come out in their colours, not as raw inks: inks are
// stored inverted when the file carries the Adobe marker (as the common
// tools write them) and plainly without it.
TEST(ImageDecodingTest, CmykAndYcckJpegsShowTheirColours)
{
    // Two 8 x 8 blocks of one colour each, so the JPEG loss stays small.
    const Rgb colours[2] = {{200, 100, 30}, {20, 180, 240}};
    const int width = 16, height = 8;
    struct Case
    {
        const char* name;
        bool ycck;
        bool adobe;
    };
    TestImages::TempFolder folder;
    for (const Case& c :
         {Case{"CMYK", false, true}, Case{"YCCK", true, true}, Case{"CMYK, no marker", false, false}})
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> inks;
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                uint8_t ink[4];
                InvertedInks(colours[x / 8], ink);
                if (!c.adobe)
                {
                    for (uint8_t& value : ink)
                        value = static_cast<uint8_t>(255 - value);
                }
                inks.insert(inks.end(), ink, ink + 4);
            }
        }
        const std::string path = folder.Path("inks.jpg");
        ASSERT_TRUE(TestImages::WriteInkJpeg(path, width, height, inks, c.ycck, c.adobe));
        Renderer::DecodedImage image;
        ASSERT_TRUE(Renderer::DecodeImageFile(path.c_str(), image));
        ASSERT_EQ(image.width, width);
        ASSERT_EQ(image.height, height);
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const uint8_t* p = image.At(x, y);
                const Rgb& want = colours[x / 8];
                ASSERT_NEAR(p[0], want.r, 4) << x << "," << y;
                ASSERT_NEAR(p[1], want.g, 4) << x << "," << y;
                ASSERT_NEAR(p[2], want.b, 4) << x << "," << y;
                ASSERT_EQ(p[3], 255) << x << "," << y;
            }
        }
    }
}

// The header reader finds the component count and the Adobe marker, and
// gives up on anything that is not a JPEG header rather than guessing.
TEST(ImageDecodingTest, JpegInkHeaderReading)
{
    // SOI, APP14 "Adobe" (transform 0), SOF0 with four components, SOS.
    const std::vector<uint8_t> adobe = {0xFF, 0xD8, 0xFF, 0xEE, 0x00, 0x0E, 'A',  'd',  'o',  'b',  'e',
                                        0,    100,  0,    0,    0,    0,    0,    0xFF, 0xC0, 0x00, 0x08,
                                        8,    0,    1,    0,    1,    4,    0xFF, 0xDA, 0x00, 0x02};
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool four;
        bool inverted;
    };
    std::vector<uint8_t> noMarker = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x08, 8, 0, 1, 0, 1, 4, 0xFF, 0xDA, 0, 2};
    std::vector<uint8_t> three = noMarker;
    three[11] = 3;
    std::vector<uint8_t> cut(adobe.begin(), adobe.begin() + 24); // the frame header runs off the end
    std::vector<uint8_t> longSegment = adobe;
    longSegment[5] = 0xFF; // the Adobe segment claims more bytes than there are
    const Case cases[] = {{"Adobe CMYK", adobe, true, true},
                          {"CMYK without marker", noMarker, true, false},
                          {"three components", three, false, false},
                          {"cut short", cut, false, false},
                          {"segment past the end", longSegment, false, false},
                          {"not a JPEG", {'B', 'M', 0, 0, 0, 0}, false, false}};
    for (const Case& c : cases)
    {
        const Renderer::JpegInk ink = Renderer::ReadJpegInk(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(ink.fourComponents, c.four) << c.name;
        EXPECT_EQ(ink.inverted, c.inverted) << c.name;
    }
    const Renderer::JpegInk sized = Renderer::ReadJpegInk(adobe.data(), adobe.size());
    EXPECT_EQ(sized.width, 1u);
    EXPECT_EQ(sized.height, 1u);
}

// The JPEG decoder allocates for the frame its header claims before it reads
// a pixel: a frame past the pixel limit, or none at all, is refused first.
TEST(ImageDecodingTest, JpegFramesPastTheLimitOrMissingAreRefusedBeforeDecoding)
{
    // SOI, SOF0 65000 x 65000 with three components, SOS.
    const std::vector<uint8_t> huge = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 8,    0xFD, 0xE8, 0xFD, 0xE8, 3, 1,
                                       0x11, 0,    2,    0x11, 0,    3,    0x11, 0,    0xFF, 0xDA, 0,    2};
    const std::vector<uint8_t> frameless = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02};
    for (const auto& bytes : {huge, frameless})
    {
        Renderer::DecodedImage image;
        EXPECT_FALSE(Renderer::DecodeImageBytes(bytes.data(), bytes.size(), image, nullptr));
        EXPECT_TRUE(image.pixels.empty());
    }
}

// BMP headers are checked before the decoder trusts them with its
// allocations: a damaged one is refused (the placeholder is shown), a sound
// one decodes.
TEST(ImageDecodingTest, BmpHeadersThatDoNotFitTheFileAreRefused)
{
    TestImages::TempFolder folder;
    const std::string path = folder.Path("sound.bmp");
    ASSERT_TRUE(TestImages::WriteBmp(path, 3, 2, std::vector<TestImages::Pixel>(6, {10, 20, 30, 255})));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::vector<uint8_t> sound(4096);
    sound.resize(std::fread(sound.data(), 1, sound.size(), file));
    std::fclose(file);
    ASSERT_GE(sound.size(), 54u);
    ASSERT_EQ(sound[14], 40); // the common info header

    auto patched = [&](size_t offset, uint32_t value)
    {
        std::vector<uint8_t> bytes = sound;
        for (int i = 0; i < 4; ++i)
            bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
        return bytes;
    };
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool decodes;
    };
    std::vector<uint8_t> deep = sound;
    deep[28] = 7; // no such bit depth
    const Case cases[] = {
        {"sound", sound, true},
        {"pixel data past the end", patched(10, 0x04000036), false},
        {"pixel data inside the headers", patched(10, 20), false},
        {"unknown info header", patched(14, 99), false},
        {"huge picture", patched(18, 1u << 20), false},
        {"no width", patched(18, 0), false},
        {"palette of more than 256 colours", patched(46, 1u << 20), false},
        {"bit depth 7", deep, false},
    };
    for (const Case& c : cases)
    {
        Renderer::DecodedImage image;
        const char* problem = nullptr;
        EXPECT_EQ(Renderer::DecodeImageBytes(c.bytes.data(), c.bytes.size(), image, &problem), c.decodes)
            << c.name;
        if (c.decodes)
        {
            EXPECT_EQ(image.width, 3);
            EXPECT_EQ(image.At(1, 1)[2], 30);
        }
    }
}

namespace
{
// The blocks asked for while it lives (the largest, and all together): those
// the heap watch sees (the engine's: the decoded pictures, libpng's blocks;
// in the sanitised build the whole C heap, libjpeg's blocks too), and where
// it does not see the C heap, SDL's (where SDL2_image puts its surfaces).
class AllocationWatch
{
public:
    AllocationWatch()
    {
        if (::Test::HeapWatch::SeesTheCHeap())
            return;
        SDL_GetMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
        SDL_SetMemoryFunctions(&Malloc, &Calloc, &Realloc, sdlFree);
    }
    ~AllocationWatch()
    {
        if (!::Test::HeapWatch::SeesTheCHeap())
            SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree);
    }
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    size_t Largest() const { return heap.Largest(); }
    size_t Total() const { return heap.Total(); }

private:
    static void* Malloc(size_t size)
    {
        ::Test::HeapWatch::Note(size);
        return sdlMalloc(size);
    }
    static void* Calloc(size_t count, size_t size)
    {
        ::Test::HeapWatch::Note(count * size);
        return sdlCalloc(count, size);
    }
    static void* Realloc(void* block, size_t size)
    {
        ::Test::HeapWatch::Note(size);
        return sdlRealloc(block, size);
    }

    ::Test::HeapWatch heap;
    static inline SDL_malloc_func sdlMalloc = nullptr;
    static inline SDL_calloc_func sdlCalloc = nullptr;
    static inline SDL_realloc_func sdlRealloc = nullptr;
    static inline SDL_free_func sdlFree = nullptr;
};

// The JPEG with its frame header's height and width set to the given ones.
std::vector<uint8_t> WithFrameSize(std::vector<uint8_t> jpeg, uint16_t width, uint16_t height)
{
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
    {
        if (jpeg[i] == 0xFF && jpeg[i + 1] >= 0xC0 && jpeg[i + 1] <= 0xC2)
        {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

// The rows of a picture of width x height at the given depth, every row
// padded to four bytes but the last, which ends at its last pixel.
std::vector<uint8_t> BmpRows(int width, int height, int bits, size_t missing)
{
    const size_t paddedRow = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    const size_t lastRow = (static_cast<size_t>(width) * bits + 7) / 8;
    std::vector<uint8_t> rows(paddedRow * static_cast<size_t>(height - 1) + lastRow - missing);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<uint8_t>(i * 7);
    return rows;
}

// Scanlines of rows of rowBytes bytes each (their filter byte 0, then
// noise), which deflate cannot make smaller.
std::vector<uint8_t> NoisyScanlines(size_t rowBytes, size_t rows)
{
    std::vector<uint8_t> lines;
    uint32_t state = 2463534242u;
    for (size_t r = 0; r < rows; ++r)
    {
        lines.push_back(0);
        for (size_t i = 1; i < rowBytes; ++i)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            lines.push_back(static_cast<uint8_t>(state));
        }
    }
    return lines;
}

// The PNG with a chunk put right after its header chunk.
std::vector<uint8_t> WithChunkAfterHeader(std::vector<uint8_t> png, const char type[4],
                                          const std::vector<uint8_t>& data)
{
    const std::vector<uint8_t> chunk = TestImages::PngChunkBytes(type, data);
    png.insert(png.begin() + 33, chunk.begin(), chunk.end()); // signature and IHDR
    return png;
}

struct ImageFileCase
{
    const char* name;
    const char* fileName; // its ending picks the decoder for a file
    std::vector<uint8_t> bytes;
};
} // namespace

// A file whose header claims a picture its bytes could not hold (rows
// missing, an RLE stream that ends early or covers more than 255 pixels in
// two bytes, compressed data too short for it) is refused as any damaged
// image is, before the picture is allocated.
TEST(ImageDecodingTest, FilesTooShortForThePictureTheyClaimAreRefusedBeforeItIsAllocated)
{
    const std::vector<uint8_t> smallJpeg =
        TestImages::UniformJpegBytes(16, 16, {90}, TestImages::JpegCoding::Huffman);
    const ImageFileCase cases[] = {
        {"BMP of 24 bits, 67,108,867 x 2, rows missing", "wide.bmp",
         TestImages::BmpBytes(67108867, 2, 24, 0, std::vector<uint8_t>(25))},
        {"BMP of 24 bits, 3 x 67,108,864, rows missing", "tall.bmp",
         TestImages::BmpBytes(3, 67108864, 24, 0, std::vector<uint8_t>(24))},
        {"BMP of 24 bits, 3 x 67,108,864 top row first, rows missing", "top-first.bmp",
         TestImages::BmpBytes(3, -67108864, 24, 0, std::vector<uint8_t>(24))},
        {"BMP of 32 bits, 1024 x 1024, one byte short", "short.bmp",
         TestImages::BmpBytes(1024, 1024, 32, 0, BmpRows(1024, 1024, 32, 1))},
        {"BMP in RLE8, 16384 x 16384, its stream without an end", "rle.bmp",
         TestImages::BmpBytes(16384, 16384, 8, 1, {255, 1, 0, 0, 255, 2, 0, 0})},
        {"BMP in RLE8, 2048 x 2048: a run of 4 pixels, then the end of the bitmap", "sparse.bmp",
         TestImages::BmpBytes(2048, 2048, 8, 1, {4, 255, 0, 1})},
        {"BMP in RLE4, 16384 x 16384: a move by 255 rows and columns, then the end", "moves.bmp",
         TestImages::BmpBytes(16384, 16384, 4, 2, {0, 2, 255, 255, 0, 1})},
        {"PNG, RGBA 8-bit, 16384 x 16384, one short IDAT", "short.png",
         TestImages::PngBytes(16384, 16384, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, std::vector<uint8_t>(100))},
        {"PNG, grey 16-bit interlaced, 16384 x 16384, one short IDAT", "interlaced.png",
         TestImages::PngBytes(16384, 16384, PNG_COLOR_TYPE_GRAY, 16, true, std::vector<uint8_t>(1000))},
        // Only the IDAT chunks carry the picture: 20 KB of another would
        // carry it at deflate's densest.
        {"PNG, RGBA 8-bit, 2048 x 2048, one short IDAT after a private chunk of 20 KB", "private.png",
         WithChunkAfterHeader(
             TestImages::PngBytes(2048, 2048, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, std::vector<uint8_t>(100)),
             "prVt", std::vector<uint8_t>(20000, 7))},
        // Each row's filter byte doubles its scanline: 1,400 bytes could
        // inflate to its pixels alone, not with the filter bytes.
        {"PNG, grey 8-bit, 1 x 1,000,000, 1,400 bytes of IDAT", "tall.png",
         TestImages::PngBytes(1, 1000000, PNG_COLOR_TYPE_GRAY, 8, false, NoisyScanlines(1390, 1))},
        // The JPEG decoder would fill such a frame with grey and show it.
        {"JPEG, 16384 x 16384, the scan of a 16 x 16 picture", "short.jpg",
         WithFrameSize(smallJpeg, 16384, 16384)},
        {"JPEG, progressive, 16384 x 16384, the scans of a 16 x 16 picture", "progressive.jpg",
         WithFrameSize(TestImages::UniformJpegBytes(16, 16, {90}, TestImages::JpegCoding::ProgressiveHuffman),
                       16384, 16384)},
        // The densest scan of 2048 x 2048 falls 11 % short of a frame 12 %
        // taller: luma blocks of 16 x 8 pixels, two colour blocks each.
        {"JPEG, colour halved across, 2048 x 2300, the densest scan of 2048 x 2048", "halved.jpg",
         WithFrameSize(
             TestImages::UniformJpegBytes(2048, 2048, {200, 100, 30}, TestImages::JpegCoding::Huffman, 2, 1),
             2048, 2300)},
        // 7 rows (or columns) are a block: 8,125 blocks of at least 2 bits.
        {"JPEG, 65000 x 7, the scan of a 16 x 16 picture", "wide.jpg", WithFrameSize(smallJpeg, 65000, 7)},
        {"JPEG, 7 x 65000, the scan of a 16 x 16 picture", "narrow.jpg", WithFrameSize(smallJpeg, 7, 65000)},
    };
    TestImages::TempFolder folder;
    for (const ImageFileCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Renderer::DecodedImage image;
        image.width = 5;
        const char* problem = nullptr;
        {
            AllocationWatch seen;
            EXPECT_FALSE(Renderer::DecodeImageBytes(c.bytes.data(), c.bytes.size(), image, &problem));
            EXPECT_LT(seen.Largest(), size_t(1) << 20) << "bytes asked for at once";
        }
        // No reason is given: the file is simply not a decodable image, and
        // the image is left as it was.
        EXPECT_EQ(problem, nullptr);
        EXPECT_EQ(image.width, 5);
        EXPECT_TRUE(image.pixels.empty());
        // Named as an image, it shows the placeholder, as a damaged file does.
        const std::string path = folder.Path(c.fileName);
        ASSERT_TRUE(TestImages::WriteBytes(path, c.bytes));
        Renderer::Surface surface(Core::String(path.c_str()));
        ASSERT_EQ(surface.GetWidth(), Renderer::Surface::kPlaceholderSize);
        ASSERT_EQ(surface.GetHeight(), Renderer::Surface::kPlaceholderSize);
        EXPECT_EQ(surface.GetPixels()[(3 * Renderer::Surface::kPlaceholderSize + 5) * 4], 3 ^ 5);
    }
}

// Files that hold their pictures at their format's densest coding decode: a
// PNG at zlib's densest, an RLE BMP of runs of 255 pixels, uncompressed rows
// without the last row's padding, a JPEG of one colour in each coding.
TEST(ImageDecodingTest, PicturesAtTheirFormatsDensestCodingDecode)
{
    const uint8_t paletteEntry[3] = {40, 80, 120};
    const std::vector<uint8_t> densestPng =
        TestImages::UniformPngBytes(2064, 2065, PNG_COLOR_TYPE_GRAY, 8, false, 8192, paletteEntry);
    // Within 2 % of deflate's densest (1032 bytes to a byte), headers counted.
    EXPECT_GT(2065u * 2065u / densestPng.size(), 1010u);
    const std::vector<uint8_t> greyJpeg =
        TestImages::UniformJpegBytes(2048, 2048, {77}, TestImages::JpegCoding::Huffman);
    const std::vector<uint8_t> progressiveJpeg =
        TestImages::UniformJpegBytes(2048, 2048, {77}, TestImages::JpegCoding::ProgressiveHuffman);
    // Two bits a block, and one: the densest each coding allows.
    EXPECT_LT(greyJpeg.size() * 8, 256u * 256u * 21 / 10);
    EXPECT_LT(progressiveJpeg.size() * 8, 256u * 256u * 11 / 10);
    const auto png = [&](int side, int colorType, int bitDepth, bool interlaced)
    { return TestImages::UniformPngBytes(side, side, colorType, bitDepth, interlaced, 8192, paletteEntry); };
    struct Probe
    {
        int x, y;
        uint8_t rgba[4]; // within 3 for JPEGs
    };
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        Renderer::ImageLevelSize size;
        Probe probe;
    };
    const Case cases[] = {
        {"PNG, grey 8-bit", densestPng, {2064, 2065}, {0, 0, {0, 0, 0, 255}}},
        {"PNG, grey 8-bit, IDAT in chunks of 1000 bytes",
         TestImages::UniformPngBytes(2064, 2065, PNG_COLOR_TYPE_GRAY, 8, false, 1000, paletteEntry),
         {2064, 2065},
         {9, 9, {0, 0, 0, 255}}},
        {"PNG, grey 1-bit interlaced",
         png(2048, PNG_COLOR_TYPE_GRAY, 1, true),
         {2048, 2048},
         {5, 3, {0, 0, 0, 255}}},
        {"PNG, RGBA 16-bit interlaced",
         png(1024, PNG_COLOR_TYPE_RGB_ALPHA, 16, true),
         {1024, 1024},
         {1, 1, {0, 0, 0, 0}}},
        {"PNG, palette 4-bit interlaced: its first pass's pixel",
         png(2048, PNG_COLOR_TYPE_PALETTE, 4, true),
         {2048, 2048},
         {8, 8, {40, 80, 120, 255}}},
        // Its last pass is the one of odd columns.
        {"PNG, palette 8-bit interlaced, 300,000 x 1",
         TestImages::UniformPngBytes(300000, 1, PNG_COLOR_TYPE_PALETTE, 8, true, 8192, paletteEntry),
         {300000, 1},
         {299998, 0, {40, 80, 120, 255}}},
        {"PNG, palette 4-bit",
         png(2048, PNG_COLOR_TYPE_PALETTE, 4, false),
         {2048, 2048},
         {7, 0, {40, 80, 120, 255}}},
        {"BMP in RLE8, 510 x 3: two runs of 255 pixels a row, an end of line, then the end of the bitmap",
         TestImages::BmpBytes(510, 3, 8, 1,
                              {255, 255, 255, 255, 0, 0, 255, 255, 255, 255, 0, 0, 255, 255, 255, 255, 0, 1}),
         {510, 3},
         {509, 2, {255, 255, 255, 255}}},
        {"BMP in RLE8, 255 x 2: a run of 255 pixels, then the end of the bitmap (255 pixels to 2 bytes)",
         TestImages::BmpBytes(255, 2, 8, 1, {255, 255, 0, 1}),
         {255, 2},
         {254, 1, {255, 255, 255, 255}}},
        {"BMP in RLE4: 5 pixels stored (3 bytes, padded to 4), a move, a run, the end",
         TestImages::BmpBytes(16, 4, 4, 2, {0, 5, 0x12, 0x34, 0x50, 0, 0, 2, 2, 1, 4, 0xF0, 0, 1}),
         {16, 4},
         {4, 3, {85, 85, 85, 255}}},
        {"BMP of 1 bit, the last row unpadded",
         TestImages::BmpBytes(7, 5, 1, 0, BmpRows(7, 5, 1, 0)),
         {7, 5},
         {0, 0, {0, 0, 0, 255}}},
        {"BMP of 4 bits top row first, the last row unpadded",
         TestImages::BmpBytes(9, -5, 4, 0, BmpRows(9, 5, 4, 0)),
         {9, 5},
         {1, 0, {0, 0, 0, 255}}},
        {"BMP of 32 bits",
         TestImages::BmpBytes(7, 5, 32, 0, BmpRows(7, 5, 32, 0)),
         {7, 5},
         {0, 4, {14, 7, 0, 21}}},
        {"JPEG, grey, Huffman", greyJpeg, {2048, 2048}, {0, 0, {77, 77, 77, 255}}},
        {"JPEG, grey, progressive Huffman", progressiveJpeg, {2048, 2048}, {0, 0, {77, 77, 77, 255}}},
        {"JPEG, YCbCr with the colour halved, Huffman",
         TestImages::UniformJpegBytes(2048, 2048, {200, 100, 30}, TestImages::JpegCoding::Huffman),
         {2048, 2048},
         {0, 0, {200, 100, 30, 255}}},
        {"JPEG, YCbCr with the colour halved across, Huffman",
         TestImages::UniformJpegBytes(2048, 2048, {200, 100, 30}, TestImages::JpegCoding::Huffman, 2, 1),
         {2048, 2048},
         {0, 0, {200, 100, 30, 255}}},
        // Each restart pads its interval to a byte, and its marker codes nothing.
        {"JPEG, grey, Huffman, a restart after every row of blocks",
         TestImages::UniformJpegBytes(2048, 2048, {77}, TestImages::JpegCoding::Huffman, 2, 2, 1),
         {2048, 2048},
         {0, 0, {77, 77, 77, 255}}},
        {"JPEG, grey, arithmetic coding",
         TestImages::UniformJpegBytes(2048, 2048, {77}, TestImages::JpegCoding::Arithmetic),
         {2048, 2048},
         {0, 0, {77, 77, 77, 255}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Renderer::DecodedImage image;
        if (!Renderer::DecodeImageBytes(c.bytes.data(), c.bytes.size(), image, nullptr))
        {
            ADD_FAILURE() << "refused";
            continue;
        }
        ASSERT_EQ(image.width, c.size.width);
        ASSERT_EQ(image.height, c.size.height);
        ASSERT_EQ(image.pixels.size(), size_t(c.size.width) * size_t(c.size.height) * 4);
        const int tolerance = c.bytes[0] == 0xFF ? 3 : 0;
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(image.At(c.probe.x, c.probe.y)[k], c.probe.rgba[k], tolerance) << "channel " << k;
    }
}

namespace
{
// A PNG of side x side (1-bit grey, or a 1-bit palette of two entries) whose
// compressed rows end after a few noisy rows, enough of them for its IDAT to
// pass the density bound: the rest of the picture never comes.
std::vector<uint8_t> PngWhoseRowsStop(int side, int colorType, bool interlaced)
{
    const size_t scanlineBytes = static_cast<size_t>(side) * (static_cast<size_t>(side) / 8 + 1);
    // Interlaced, the rows that come are those of the first pass, an eighth
    // of the picture across.
    const size_t rowBytes = 1 + static_cast<size_t>(side) / (interlaced ? 64 : 8);
    std::vector<uint8_t> png = TestImages::PngBytes(
        side, side, colorType, 1, interlaced, NoisyScanlines(rowBytes, scanlineBytes / 1032 / rowBytes + 2));
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png = WithChunkAfterHeader(png, "PLTE", {0, 0, 0, 255, 255, 255});
    return png;
}

std::vector<uint8_t> Deflated(const std::vector<uint8_t>& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 9);
    out.resize(size);
    return out;
}

// The data of a text chunk: zTXt (compressed), iTXt (compressed) or tEXt,
// keyword "Comment", holding the text.
std::vector<uint8_t> TextChunkData(const char type[4], const std::vector<uint8_t>& text)
{
    std::vector<uint8_t> data = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
    std::vector<uint8_t> body = text;
    if (std::string(type, 4) == "zTXt")
    {
        data.push_back(0); // deflate
        body = Deflated(text);
    }
    else if (std::string(type, 4) == "iTXt")
    {
        data.insert(data.end(), {1, 0, 0, 0}); // compressed, deflate, no language or translation
        body = Deflated(text);
    }
    data.insert(data.end(), body.begin(), body.end());
    return data;
}

// A PNG of one grey pixel (128) with text chunks of the type before its
// IDAT, each holding textBytes bytes of text.
std::vector<uint8_t> OnePixelPngWithText(const char type[4], int chunks, size_t textBytes)
{
    std::vector<uint8_t> png = TestImages::PngBytes(1, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0, 128});
    const std::vector<uint8_t> data = TextChunkData(type, std::vector<uint8_t>(textBytes, 'a'));
    for (int i = 0; i < chunks; ++i)
        png = WithChunkAfterHeader(png, type, data);
    return png;
}

// The offsets of a JPEG's scan headers (its SOS markers), found by walking
// its segments and the coded data of its scans.
std::vector<size_t> ScanHeaders(const std::vector<uint8_t>& jpeg)
{
    std::vector<size_t> scans;
    size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xD9)
    {
        const size_t length = (size_t(jpeg[at + 2]) << 8) | jpeg[at + 3];
        const bool scan = jpeg[at + 1] == 0xDA;
        if (scan)
            scans.push_back(at);
        at += 2 + length;
        // Past a scan's coded data, to the marker that ends it.
        while (scan && at + 1 < jpeg.size() &&
               !(jpeg[at] == 0xFF && jpeg[at + 1] != 0 && (jpeg[at + 1] < 0xD0 || jpeg[at + 1] > 0xD7)))
            ++at;
    }
    return scans;
}

// The JPEG with its last scan (header and coded data) repeated `copies`
// more times before its end marker.
std::vector<uint8_t> WithLastScanRepeated(std::vector<uint8_t> jpeg, int copies)
{
    const size_t last = ScanHeaders(jpeg).back();
    const std::vector<uint8_t> scan(jpeg.begin() + long(last), jpeg.end() - 2);
    for (int i = 0; i < copies; ++i)
        jpeg.insert(jpeg.end() - 2, scan.begin(), scan.end());
    return jpeg;
}

// The JPEG with a scan of its first scan's header before its end marker,
// its coded data `bytes` bytes that stand for no picture.
std::vector<uint8_t> WithScanOfNoise(std::vector<uint8_t> jpeg, size_t bytes)
{
    const size_t first = ScanHeaders(jpeg).front();
    const size_t length = (size_t(jpeg[first + 2]) << 8) | jpeg[first + 3];
    std::vector<uint8_t> scan(jpeg.begin() + long(first), jpeg.begin() + long(first + 2 + length));
    scan.insert(scan.end(), bytes, 0x55);
    jpeg.insert(jpeg.end() - 2, scan.begin(), scan.end());
    return jpeg;
}

// The JPEG (of three components) with its scan replaced by one of its first
// component alone, its coded data `bytes` bytes.
std::vector<uint8_t> WithScanOfLumaAlone(const std::vector<uint8_t>& jpeg, size_t bytes)
{
    const size_t scan = ScanHeaders(jpeg).front();
    std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + long(scan));
    // One component (its id and tables as the scan gave them), all of its
    // coefficients, no successive approximation.
    out.insert(out.end(), {0xFF, 0xDA, 0, 8, 1, jpeg[scan + 5], jpeg[scan + 6], 0, 63, 0});
    out.insert(out.end(), bytes, 0x55);
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// The JPEG with comment segments of `bytes` bytes in all after its start
// marker: they carry no pixels.
std::vector<uint8_t> WithCommentPadding(std::vector<uint8_t> jpeg, size_t bytes)
{
    std::vector<uint8_t> padding;
    while (padding.size() < bytes)
    {
        const size_t text = std::min<size_t>(bytes - padding.size(), 60000);
        padding.insert(padding.end(), {0xFF, 0xFE, uint8_t((text + 2) >> 8), uint8_t(text + 2)});
        padding.insert(padding.end(), text, 'c');
    }
    jpeg.insert(jpeg.begin() + 2, padding.begin(), padding.end());
    return jpeg;
}

struct CostCase
{
    const char* name;
    std::vector<uint8_t> bytes;
    bool decodes;
    // The most the decoder may ask for at once: less than the first block of
    // a picture's rows (1 MiB at least) for files refused before their rows
    // are read.
    size_t mostAtOnce;
};
} // namespace

// What the decoder spends follows what the file carries: a picture whose
// rows stop coming costs the rows that came; chunks and segments that carry
// no pixels (text, comments, IDAT past the picture's data) count for
// nothing and are neither kept nor inflated; a JPEG's every scan must carry
// its own blocks; a JPEG of more scans than any encoder writes is refused.
TEST(ImageDecodingTest, WhatTheDecoderSpendsFollowsWhatTheFileCarries)
{
    constexpr size_t kRefusedUnread = size_t(1) << 20;
    // A picture far beyond its compressed data takes at most 256 bytes to a
    // byte of it before its rows come: 8.5 MB for 33 KB.
    constexpr size_t kRowsThatCame = size_t(16) << 20;
    const std::vector<uint8_t> tinyJpeg =
        TestImages::UniformJpegBytes(8, 8, {90}, TestImages::JpegCoding::Huffman);
    const std::vector<uint8_t> tinyProgressive =
        TestImages::UniformJpegBytes(8, 8, {90}, TestImages::JpegCoding::ProgressiveHuffman);
    const std::vector<uint8_t> progressive64 =
        TestImages::UniformJpegBytes(64, 64, {77}, TestImages::JpegCoding::ProgressiveHuffman);
    ASSERT_EQ(ScanHeaders(progressive64).size(), 2u);
    const std::vector<uint8_t> idatAfterEnd =
        TestImages::PngBytes(16384, 16384, PNG_COLOR_TYPE_GRAY, 1, false, NoisyScanlines(2049, 2));
    std::vector<uint8_t> pastTheEnd = idatAfterEnd;
    const std::vector<uint8_t> filler = TestImages::PngChunkBytes("IDAT", std::vector<uint8_t>(34000, 0x55));
    pastTheEnd.insert(pastTheEnd.end(), filler.begin(), filler.end());
    const CostCase cases[] = {
        {"PNG, grey 1-bit, 16384 x 16384, its rows stopping",
         PngWhoseRowsStop(16384, PNG_COLOR_TYPE_GRAY, false), false, kRowsThatCame},
        {"PNG, palette 1-bit, 16384 x 16384, its rows stopping",
         PngWhoseRowsStop(16384, PNG_COLOR_TYPE_PALETTE, false), false, kRowsThatCame},
        {"PNG, grey 1-bit interlaced, 16384 x 16384, its rows stopping",
         PngWhoseRowsStop(16384, PNG_COLOR_TYPE_GRAY, true), false, kRowsThatCame},
        {"PNG, grey 1-bit, 5120 x 5120, its rows stopping",
         PngWhoseRowsStop(5120, PNG_COLOR_TYPE_GRAY, false), false, kRowsThatCame},
        {"PNG, grey 1-bit, 16384 x 16384, 34 KB of IDAT after its end", pastTheEnd, false, kRefusedUnread},
        {"PNG of one pixel with 3 zTXt chunks of 7.9 MB of text", OnePixelPngWithText("zTXt", 3, 7900000),
         true, kRefusedUnread},
        {"PNG of one pixel with 3 compressed iTXt chunks of 7.9 MB of text",
         OnePixelPngWithText("iTXt", 3, 7900000), true, kRefusedUnread},
        {"PNG of one pixel with a tEXt chunk of 1.1 MB", OnePixelPngWithText("tEXt", 1, 1100000), true,
         kRefusedUnread},
        {"JPEG, 4096 x 4096, the scan of an 8 x 8 picture and 80 KB of comments",
         WithCommentPadding(WithFrameSize(tinyJpeg, 4096, 4096), 80000), false, kRefusedUnread},
        {"JPEG, progressive, 4096 x 4096, the scans of an 8 x 8 picture and 80 KB of comments",
         WithCommentPadding(WithFrameSize(tinyProgressive, 4096, 4096), 80000), false, kRefusedUnread},
        {"JPEG, 4096 x 4096, the scan of an 8 x 8 picture, then a scan of 80 KB",
         WithScanOfNoise(WithFrameSize(tinyJpeg, 4096, 4096), 80000), false, kRefusedUnread},
        // Each scan carries its own blocks; the frame's colour is never coded.
        {"JPEG, YCbCr 4096 x 4096, a scan of its luma alone, of 70 KB",
         WithScanOfLumaAlone(WithFrameSize(TestImages::UniformJpegBytes(16, 16, {200, 100, 30},
                                                                        TestImages::JpegCoding::Huffman),
                                           4096, 4096),
                             70000),
         false, kRefusedUnread},
        // Its scan passes its own floor; the comments count for nothing
        // toward the frame's.
        {"JPEG, YCbCr 4096 x 4096, a scan of its luma alone, of 70 KB, and 80 KB of comments",
         WithCommentPadding(
             WithScanOfLumaAlone(WithFrameSize(TestImages::UniformJpegBytes(16, 16, {200, 100, 30},
                                                                            TestImages::JpegCoding::Huffman),
                                               4096, 4096),
                                 70000),
             80000),
         false, kRefusedUnread},
        {"JPEG, progressive, 2048 x 2048, then 300 scans that code nothing",
         WithLastScanRepeated(
             TestImages::UniformJpegBytes(2048, 2048, {77}, TestImages::JpegCoding::ProgressiveHuffman), 300),
         false, kRefusedUnread},
        {"JPEG, progressive, 64 x 64, the most scans", WithLastScanRepeated(progressive64, 254), true,
         kRefusedUnread},
        {"JPEG, progressive, 64 x 64, a scan more than the most", WithLastScanRepeated(progressive64, 255),
         false, kRefusedUnread},
    };
    for (const CostCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Renderer::DecodedImage image;
        bool decoded;
        {
            AllocationWatch seen;
            decoded = Renderer::DecodeImageBytes(c.bytes.data(), c.bytes.size(), image, nullptr);
            EXPECT_LT(seen.Largest(), c.mostAtOnce) << "bytes asked for at once";
        }
        EXPECT_EQ(decoded, c.decodes);
        if (!decoded || !c.decodes)
            continue;
        if (c.bytes[0] == 0x89)
            EXPECT_EQ(image.At(0, 0)[0], 128);
        else
            EXPECT_NEAR(image.At(63, 63)[0], 77, 3);
    }
}

// A picture its data plainly carries is allocated once, at its own size:
// its rows, or its passes' rows, are read into it as they come.
TEST(ImageDecodingTest, APictureItsDataCarriesCostsItsOwnSize)
{
    const int width = 1024, height = 768;
    const size_t pictureBytes = size_t(width) * height * 4;
    for (const bool interlaced : {false, true})
    {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        const std::vector<uint8_t> png = TestImages::PhotoLikePngBytes(width, height, interlaced);
        Renderer::DecodedImage image;
        AllocationWatch seen;
        ASSERT_TRUE(Renderer::DecodeImageBytes(png.data(), png.size(), image, nullptr));
        EXPECT_EQ(seen.Largest(), pictureBytes);
        EXPECT_LT(seen.Total(), pictureBytes + pictureBytes / 8) << "bytes asked for in all";
    }
}

// A picture far beyond its data grows as its rows come, at least doubling:
// all its blocks together come to less than three times its size. One its
// first block holds is allocated once. libpng's own blocks are noted too;
// a JPEG's colours are converted straight into the picture, with no copy
// of it on the way (its pixels three bytes each, each row padded to four).
TEST(ImageDecodingTest, APictureBeyondItsDataGrowsByDoubling)
{
    const uint8_t paletteEntry[3] = {40, 80, 120};
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int side;
        size_t mostInAll;
        uint8_t rgb[3]; // within 3 for a JPEG
    };
    const auto pictureBytes = [](int side) { return size_t(side) * size_t(side) * 4; };
    const Case cases[] = {
        {"PNG, grey 8-bit, flat",
         TestImages::UniformPngBytes(2064, 2064, PNG_COLOR_TYPE_GRAY, 8, false, 8192, paletteEntry),
         2064,
         3 * pictureBytes(2064),
         {0, 0, 0}},
        {"PNG, palette 4-bit interlaced, flat",
         TestImages::UniformPngBytes(2048, 2048, PNG_COLOR_TYPE_PALETTE, 4, true, 8192, paletteEntry),
         2048,
         3 * pictureBytes(2048),
         {40, 80, 120}},
        {"PNG, grey 8-bit, flat, within the first block",
         TestImages::UniformPngBytes(500, 500, PNG_COLOR_TYPE_GRAY, 8, false, 8192, paletteEntry),
         500,
         pictureBytes(500) + pictureBytes(500) / 8,
         {0, 0, 0}},
        {"JPEG, YCbCr, 2050 x 2050",
         TestImages::UniformJpegBytes(2050, 2050, {200, 100, 30}, TestImages::JpegCoding::Huffman),
         2050,
         pictureBytes(2050) * 7 / 4 + pictureBytes(2050) / 16,
         {200, 100, 30}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Renderer::DecodedImage image;
        AllocationWatch seen;
        ASSERT_TRUE(Renderer::DecodeImageBytes(c.bytes.data(), c.bytes.size(), image, nullptr));
        EXPECT_EQ(seen.Largest(), pictureBytes(c.side));
        EXPECT_LT(seen.Total(), c.mostInAll) << "bytes asked for in all";
        if (c.bytes[0] == 0x89)
        {
            EXPECT_GT(seen.Total(), pictureBytes(c.side)) << "libpng's blocks";
        }
        const int tolerance = c.bytes[0] == 0xFF ? 3 : 0;
        // The last column of the first row, and of one whose rows before it
        // are padded by a number of bytes that is no whole number of pixels.
        for (const int y : {0, c.side - 2})
        {
            const uint8_t* pixel = image.At(c.side - 1, y);
            const uint8_t expected[4] = {c.rgb[0], c.rgb[1], c.rgb[2], 255};
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(pixel[k], expected[k], tolerance) << "row " << y << ", channel " << k;
        }
    }
}

namespace
{
void RefuseLargeBlocks(size_t size)
{
    if (size >= (size_t(1) << 20))
        throw Core::BadAllocation();
}
} // namespace

// A picture's block refused while its rows are read: the error reaches the
// caller, and the decoder leaves nothing of its own behind.
TEST(ImageDecodingTest, APictureWhoseBlockIsRefusedLeavesNothingBehind)
{
    const uint8_t paletteEntry[3] = {40, 80, 120};
    for (const bool interlaced : {false, true})
    {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        const std::vector<uint8_t> png =
            TestImages::UniformPngBytes(2048, 2048, PNG_COLOR_TYPE_GRAY, 8, interlaced, 8192, paletteEntry);
        Renderer::DecodedImage image;
        image.width = 1;
        image.height = 1;
        image.pixels = {1, 2, 3, 4};
        Core::SetAllocationObserver(&RefuseLargeBlocks);
        EXPECT_THROW(Renderer::DecodeImageBytes(png.data(), png.size(), image, nullptr), Core::BadAllocation);
        Core::SetAllocationObserver(nullptr);
        EXPECT_EQ(image.width, 1);
        EXPECT_TRUE(image.pixels == Renderer::PixelBytes({1, 2, 3, 4}));
    }
}
