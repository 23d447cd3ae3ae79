/*
 * Tests how a Surface gets its pixels: blank from a size, decoded from an image file, or read from
 * a raw file. The ending of the name picks the reader: .png, .bmp and .jpg in any case are
 * decoded, other names go to the raw reader. A failed load still gives a surface, filled with a
 * fixed 256 x 256 pattern, so the tests check the size or the whole pattern before they look at
 * single pixels. Tests that need files first write them to a temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "foundation/core/Core_Pointer.h"
#include "render/renderer/Renderer_ImageDecoding.h"
#include "render/renderer/Renderer_Surface.h"
#include "tests/render/renderer/ImageFixtures.h"

using Renderer::Surface;
using TestImages::Pixel;

namespace
{
// Pixel (x, y) of a surface, y counted from the surface's first row.
Pixel SurfacePixel(const Surface& surface, int x, int y)
{
    // Steps by width * 4 and not by GetPitch(), because a raw file can bring a pitch that does not
    // match its pixels. At width 2, pixel (1, 1) starts at byte (1 * 2 + 1) * 4 = 12. There is no
    // range check, so x and y must lie inside the surface.
    const uint8_t* p = surface.GetPixels() + (static_cast<size_t>(y) * surface.GetWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Checks channel by channel, so a failure tells which channel is off and, through the text, at
// which pixel.
void ExpectPixel(const Pixel& actual, const Pixel& expected, const char* what)
{
    EXPECT_EQ(actual.r, expected.r) << what;
    EXPECT_EQ(actual.g, expected.g) << what;
    EXPECT_EQ(actual.b, expected.b) << what;
    EXPECT_EQ(actual.a, expected.a) << what;
}

// Recognises the pattern that stands for a failed load. Size, pitch (256 * 4 = 1024) and format
// are compared first, which also keeps the loops below inside the pixel buffer.
bool IsPlaceholder(const Surface& surface)
{
    if (surface.GetWidth() != 256 || surface.GetHeight() != 256 || surface.GetPitch() != 1024 ||
        surface.GetFormat() != 0)
        return false;
    for (int row = 0; row < 256; ++row)
        for (int column = 0; column < 256; ++column)
        {
            const Pixel p = SurfacePixel(surface, column, row);
            // The XOR of two numbers below 256 is itself below 256, so the cast loses nothing.
            const uint8_t grey = static_cast<uint8_t>(row ^ column);
            if (p.r != grey || p.g != grey || p.b != grey || p.a != 255)
                return false;
        }
    return true;
}

// Loads through the file constructor and hands the surface to a counting pointer. Nothing is
// reported on failure; the caller has to recognise the placeholder from the surface.
Core::Pointer<Surface> Load(const std::string& path)
{
    return new (__FILE__, __LINE__) Surface(Core::String(path));
}

// Pure, opaque colours, so swapped channels or a flipped row order change the result visibly.
const Pixel kRedPixel{255, 0, 0, 255};
const Pixel kGreenPixel{0, 255, 0, 255};
const Pixel kBluePixel{0, 0, 255, 255};
const Pixel kWhitePixel{255, 255, 255, 255};
} // namespace

TEST(SurfaceTest, NewSurfaceIsTransparentBlackWithPitchFourTimesWidth)
{
    Surface surface(3, 2, 0);
    EXPECT_EQ(surface.GetWidth(), 3);
    EXPECT_EQ(surface.GetHeight(), 2);
    // 3 pixels of 4 bytes make a pitch of 12, and 2 such rows make 24 bytes.
    EXPECT_EQ(surface.GetPitch(), 12);
    ASSERT_EQ(surface.GetByteCount(), 24u);
    for (size_t i = 0; i < surface.GetByteCount(); ++i)
        EXPECT_EQ(surface.GetPixels()[i], 0);
}

TEST(SurfaceTest, ImageNamesAreRecognisedByEndingInAnyCase)
{
    // The false cases mark the limits of the rule: the dot is required, only the last ending
    // counts, and .jpeg is not taken for .jpg. A name that is nothing but ".png" does count.
    const struct
    {
        const char* name;
        bool image;
    } cases[] = {{"a.png", true}, {"a.PNG", true},      {"a.Png", true},   {"a.bmp", true},  {"a.BMP", true},
                 {"a.jpg", true}, {"dir\\b.JpG", true}, {"a.jpeg", false}, {"a.tga", false}, {"png", false},
                 {"", false},     {"a.png.raw", false}, {".png", true},    {"a.pn", false}};
    for (const auto& c : cases)
        EXPECT_EQ(Renderer::IsImageFileName(Core::String(c.name)), c.image) << c.name;
}

TEST(SurfaceTest, PngIsStoredBottomRowFirstWithExactPixels)
{
    TestImages::TempFolder folder;
    // Top row red, green; bottom row blue, white.
    ASSERT_TRUE(TestImages::WritePng(folder.Path("four.png"), 2, 2,
                                     {kRedPixel, kGreenPixel, kBluePixel, kWhitePixel}));
    Core::Pointer<Surface> surface = Load(folder.Path("four.png"));
    // The placeholder is 256 wide, so a failed load stops the test here, before single pixels are
    // compared.
    ASSERT_EQ(surface->GetWidth(), 2);
    ASSERT_EQ(surface->GetHeight(), 2);
    EXPECT_EQ(surface->GetPitch(), 8);
    EXPECT_EQ(surface->GetFormat(), 0);
    ExpectPixel(SurfacePixel(*surface, 0, 0), kBluePixel, "first row is the image's bottom row");
    ExpectPixel(SurfacePixel(*surface, 1, 0), kWhitePixel, "bottom right");
    ExpectPixel(SurfacePixel(*surface, 0, 1), kRedPixel, "top left");
    ExpectPixel(SurfacePixel(*surface, 1, 1), kGreenPixel, "top right");
}

TEST(SurfaceTest, UpperCaseEndingAndBackslashSeparatorsOpenTheNamedFile)
{
    TestImages::TempFolder folder;
    ASSERT_TRUE(TestImages::WritePng(folder.Path("Mixed.PnG"), 1, 1, {kGreenPixel}));
    std::string engineName = folder.Path("Mixed.PnG");
    // Where the backslash is an ordinary name character, as on Linux, the file is found only if
    // the loader turns it into a slash. On a case-sensitive file system the mixed case must also
    // reach the open call unchanged.
    for (char& c : engineName)
        if (c == '/')
            c = '\\';
    Core::Pointer<Surface> surface = Load(engineName);
    ASSERT_EQ(surface->GetWidth(), 1);
    ExpectPixel(SurfacePixel(*surface, 0, 0), kGreenPixel, "decoded");
}

// The pixel checks include alpha, so decoding has to give 255 there as well as the right colours
// and row order.
TEST(SurfaceTest, BmpDecodesOpaqueBottomRowFirst)
{
    TestImages::TempFolder folder;
    ASSERT_TRUE(
        TestImages::WriteBmp(folder.Path("b.bmp"), 2, 2, {kRedPixel, kGreenPixel, kBluePixel, kWhitePixel}));
    Core::Pointer<Surface> surface = Load(folder.Path("b.bmp"));
    ASSERT_EQ(surface->GetWidth(), 2);
    ASSERT_EQ(surface->GetHeight(), 2);
    ExpectPixel(SurfacePixel(*surface, 0, 0), kBluePixel, "bottom left");
    ExpectPixel(SurfacePixel(*surface, 1, 1), kGreenPixel, "top right");
}

TEST(SurfaceTest, JpgDecodesBottomRowFirst)
{
    TestImages::TempFolder folder;
    // 16 x 16: the upper half red, the lower half blue (lossy, so compare loosely).
    std::vector<Pixel> pixels(256);
    // The first 128 of 256 pixels are the upper 8 of the 16 rows.
    for (int i = 0; i < 256; ++i)
        pixels[i] = i < 128 ? kRedPixel : kBluePixel;
    ASSERT_TRUE(TestImages::WriteJpg(folder.Path("c.jpg"), 16, 16, pixels));
    Core::Pointer<Surface> surface = Load(folder.Path("c.jpg"));
    ASSERT_EQ(surface->GetWidth(), 16);
    ASSERT_EQ(surface->GetHeight(), 16);
    // Surface row 1 is image row 14, which is blue, and surface row 14 is image row 1, which is
    // red. Both lie well away from the colour border, where JPEG compression blurs most.
    const Pixel first = SurfacePixel(*surface, 8, 1);
    const Pixel last = SurfacePixel(*surface, 8, 14);
    EXPECT_GT(first.b, 200);
    EXPECT_LT(first.r, 60);
    EXPECT_GT(last.r, 200);
    EXPECT_LT(last.b, 60);
    // JPEG stores no alpha, so the loader has to supply 255.
    EXPECT_EQ(first.a, 255);
}

TEST(SurfaceTest, TransparentPixelTakesTheColourOfItsVisibleNeighbours)
{
    TestImages::TempFolder folder;
    // The right pixel is black with alpha 0, and its one neighbour is opaque red. The fill
    // therefore gives it (255, 0, 0) and leaves alpha at 0.
    ASSERT_TRUE(TestImages::WritePng(folder.Path("edge.png"), 2, 1, {kRedPixel, {0, 0, 0, 0}}));
    Core::Pointer<Surface> surface = Load(folder.Path("edge.png"));
    ExpectPixel(SurfacePixel(*surface, 0, 0), kRedPixel, "opaque pixel unchanged");
    ExpectPixel(SurfacePixel(*surface, 1, 0), {255, 0, 0, 0}, "transparent pixel filled, alpha stays 0");

    // Nothing visible anywhere: every pixel keeps its own values.
    ASSERT_TRUE(TestImages::WritePng(folder.Path("clear.png"), 2, 1, {{5, 6, 7, 0}, {8, 9, 10, 0}}));
    // With no visible neighbour there is no average to take, so the colours from the file must
    // stay.
    surface = Load(folder.Path("clear.png"));
    ExpectPixel(SurfacePixel(*surface, 0, 0), {5, 6, 7, 0}, "left");
    ExpectPixel(SurfacePixel(*surface, 1, 0), {8, 9, 10, 0}, "right");
}

TEST(SurfaceTest, FillAveragesOnlyVisibleNeighboursAndTruncates)
{
    // 3 x 3, centre transparent; two visible neighbours, the rest transparent
    // with colours that must not count.
    Renderer::DecodedImage image;
    image.width = 3;
    image.height = 3;
    // 3 * 3 * 4 = 36 bytes of zero. The loop below sets only the colours, so each pixel stays
    // transparent.
    image.pixels.assign(36, 0);
    for (int i = 0; i < 9; ++i)
    {
        uint8_t* p = &image.pixels[i * 4];
        p[0] = 200;
        p[1] = 200;
        p[2] = 200;
    }
    // An alpha of 1 is enough to count as visible; only the pixels left at 0 are skipped.
    const uint8_t a[4] = {10, 20, 30, 255}, b[4] = {11, 21, 31, 1};
    std::copy(a, a + 4, image.At(0, 0));
    std::copy(b, b + 4, image.At(2, 1));
    uint8_t out[4];
    Renderer::FillTransparentPixel(image, 1, 1, out);
    // Red is (10 + 11) / 2 = 10.5, cut to 10; green 20.5 becomes 20 and blue 30.5 becomes 30. Had
    // the six transparent neighbours counted, red would be (21 + 6 * 200) / 8, cut to 152.
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], 20);
    EXPECT_EQ(out[2], 30);
    EXPECT_EQ(out[3], 0);

    // A corner pixel only looks at neighbours inside the image.
    Renderer::FillTransparentPixel(image, 2, 2, out);
    // Inside the image, (2, 2) touches (1, 1), (2, 1) and (1, 2). Only (2, 1) is visible, so the
    // average is its own 11.
    EXPECT_EQ(out[0], 11);
    EXPECT_EQ(out[3], 0);
}

TEST(SurfaceTest, UnreadableFilesGiveThePlaceholderPattern)
{
    TestImages::TempFolder folder;
    // Begins like a PNG but breaks off within the signature, so the decoder has to reject it.
    ASSERT_TRUE(TestImages::WriteBytes(folder.Path("broken.png"), {0x89, 'P', 'N', 'G', 1, 2, 3}));
    // A PNG signature would be a huge width for the raw reader: it must not get there.
    ASSERT_TRUE(TestImages::WriteBytes(
        folder.Path("text.jpg"), {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'}));
    // Mixes names without a file, an empty name and two files that exist but do not decode.
    // missing.raw takes the raw path and the image endings take the decoder, so failures of both
    // readers end in the same pattern.
    const std::string names[] = {"\\Resources\\Animations\\PLAYERFRONT.png", "", folder.Path("missing.raw"),
                                 folder.Path("broken.png"), folder.Path("text.jpg")};
    for (const std::string& name : names)
    {
        Core::Pointer<Surface> surface = Load(name);
        EXPECT_TRUE(IsPlaceholder(*surface)) << name;
    }
    Core::Pointer<Surface> surface = Load(names[0]);
    // In binary 3 is 011 and 5 is 101; their XOR is 110, which is 6.
    ExpectPixel(SurfacePixel(*surface, 5, 3), {6, 6, 6, 255}, "row 3, column 5");
}

TEST(SurfaceTest, RawSurfaceFilesReadBackExactly)
{
    TestImages::TempFolder folder;
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    // Other endings (including .jpeg and .tga) go to the raw reader.
    for (const char* name : {"s.raw", "s.jpeg", "s.tga", "noext"})
    {
        // The header numbers are format 7, width 2, height 1 and pitch 99. The pitch deliberately
        // disagrees with the 8 bytes that two pixels need.
        ASSERT_TRUE(
            TestImages::WriteBytes(folder.Path(name), TestImages::RawSurfaceBytes(7, 2, 1, 99, pixels)));
        Core::Pointer<Surface> surface = Load(folder.Path(name));
        ASSERT_EQ(surface->GetWidth(), 2) << name;
        ASSERT_EQ(surface->GetHeight(), 1) << name;
        EXPECT_EQ(surface->GetFormat(), 7) << "format is stored as read";
        EXPECT_EQ(surface->GetPitch(), 99) << "pitch is stored as read";
        // 2 * 1 * 4 = 8: the byte count follows from the size, and the stored pitch of 99 has no
        // part in it.
        ASSERT_EQ(surface->GetByteCount(), 8u);
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), surface->GetPixels())) << name;
    }
}

TEST(SurfaceTest, ShortRawPixelDataLeavesTheRestTransparentBlack)
{
    TestImages::TempFolder folder;
    // The header announces two pixels, 8 bytes, and the file has one. The load still succeeds with
    // the announced size, and the gap stays zero as in a new surface.
    ASSERT_TRUE(TestImages::WriteBytes(folder.Path("short.raw"),
                                       TestImages::RawSurfaceBytes(0, 2, 1, 8, {9, 8, 7, 6})));
    Core::Pointer<Surface> surface = Load(folder.Path("short.raw"));
    ASSERT_EQ(surface->GetWidth(), 2);
    ExpectPixel(SurfacePixel(*surface, 0, 0), {9, 8, 7, 6}, "present");
    ExpectPixel(SurfacePixel(*surface, 1, 0), {0, 0, 0, 0}, "missing");
}

TEST(SurfaceTest, RawHeadersThatDoNotFitTheFileGiveThePlaceholder)
{
    TestImages::TempFolder folder;
    // The 11-byte file ends inside the third 32-bit number. Width 16385 comes with its full 16385
    // * 4 = 65540 bytes, so only the side limit can reject it. 16384 x 16384 is within that limit
    // but needs 1 GiB, against 4 bytes present. In 32 bits, 0x7fffffff * 0x7fffffff * 4 wraps
    // round to 4, so a size check done in that width would be fooled.
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty file", {}},
        {"header cut short", {0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0}},
        {"zero width", TestImages::RawSurfaceBytes(0, 0, 1, 0, {1, 2, 3, 4})},
        {"negative height", TestImages::RawSurfaceBytes(0, 1, -1, 4, {1, 2, 3, 4})},
        {"side above the limit", TestImages::RawSurfaceBytes(0, 16385, 1, 4, std::vector<uint8_t>(65540))},
        {"pixels far beyond the file", TestImages::RawSurfaceBytes(0, 16384, 16384, 4, {1, 2, 3, 4})},
        {"sizes that overflow 32 bits", TestImages::RawSurfaceBytes(0, 0x7fffffff, 0x7fffffff, 4, {})},
    };
    for (const auto& c : cases)
    {
        // The same name is written again for each case, so a load sees just the bytes of its own
        // case.
        ASSERT_TRUE(TestImages::WriteBytes(folder.Path("bad.raw"), c.bytes));
        Core::Pointer<Surface> surface = Load(folder.Path("bad.raw"));
        EXPECT_TRUE(IsPlaceholder(*surface)) << c.what;
    }
}
