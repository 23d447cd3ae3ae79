/*
 * Builds small icon files in memory, byte by byte, and checks how PAL picks an entry from them,
 * decodes it and puts it on a window. MakeIcon writes the directory from a list of Entry values,
 * with Put16 and Put32 for the multi-byte fields, and MakePng supplies real picture data where
 * decoding matters. The first two tests stop at the directory, so filler bytes do as data; the
 * last one goes through a file on disk and the fake backend.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/pal/PAL_FakeBackend.h"
#include "foundation/pal/PAL_Icon.h"
#include "foundation/pal/PAL_Window.h"

namespace
{
// Low byte first, as the icon format stores its numbers; bits above the sixteenth are dropped.
void Put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

struct Entry
{
    uint8_t width, height;
    std::vector<uint8_t> data;
};

// An icon file with the given entries, data laid out after the directory.
std::vector<uint8_t> MakeIcon(const std::vector<Entry>& entries)
{
    std::vector<uint8_t> file;
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, uint32_t(entries.size()));
    // Data starts after the 6-byte header and 16 bytes per entry: with three entries the first
    // block is at 54.
    uint32_t offset = 6 + 16 * uint32_t(entries.size());
    for (const Entry& e : entries)
    {
        file.push_back(e.width);
        file.push_back(e.height);
        file.push_back(0);
        file.push_back(0);
        Put16(file, 1);
        Put16(file, 32);
        Put32(file, uint32_t(e.data.size()));
        Put32(file, offset);
        offset += uint32_t(e.data.size());
    }
    for (const Entry& e : entries)
        file.insert(file.end(), e.data.begin(), e.data.end());
    return file;
}

std::vector<uint8_t> MakePng(int w, int h)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 30, 40, 255));
    std::vector<uint8_t> bytes(1 << 16);
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), int(bytes.size()));
    // The 0 leaves the stream open, since its position is read next to learn how many bytes were
    // written.
    IMG_SavePNG_RW(s, rw, 0);
    bytes.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return bytes;
}

TEST(Icon, PicksTheLargestEntryAndCountsZeroAs256)
{
    std::vector<uint8_t> icon = MakeIcon({{16, 16, std::vector<uint8_t>(10, 1)},
                                          {0, 0, std::vector<uint8_t>(20, 2)},
                                          {48, 48, std::vector<uint8_t>(30, 3)}});
    size_t offset = 0, length = 0;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(PAL::FindLargestIconEntry(icon.data(), icon.size(), offset, length, w, h));
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
    EXPECT_EQ(length, 20u);
    // The second block starts at 54 + 10 = 64 and is filled with 2, so this byte shows that the
    // offset belongs to the chosen entry. Reading the size 0 as a plain zero would have made the
    // 48 entry win.
    EXPECT_EQ(icon[offset], 2);
}

TEST(Icon, RejectsMalformedDirectories)
{
    std::vector<uint8_t> good = MakeIcon({{32, 32, std::vector<uint8_t>(8, 1)}});
    size_t offset = 0, length = 0;
    int32_t w = 0, h = 0;
    // Truncated inside the directory, data beyond the end, not an icon, empty.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 12);
    std::vector<uint8_t> shortData(good.begin(), good.end() - 1);
    std::vector<uint8_t> wrongType = good;
    wrongType[2] = 2; // a cursor file
    std::vector<uint8_t> huge = good;
    // An entry's last four bytes hold its offset, so these two writes turn 22 into 0x7F0000FF.
    huge[6 + 12] = 0xFF; // offset far outside
    huge[6 + 15] = 0x7F;
    for (const std::vector<uint8_t>* bad : {&truncated, &shortData, &wrongType, &huge})
        EXPECT_FALSE(PAL::FindLargestIconEntry(bad->data(), bad->size(), offset, length, w, h));
    EXPECT_FALSE(PAL::FindLargestIconEntry(good.data(), 0, offset, length, w, h));
    EXPECT_TRUE(PAL::FindLargestIconEntry(good.data(), good.size(), offset, length, w, h));
}

TEST(Icon, DecodesAPngEntryAndSetsItOnTheWindow)
{
    std::string path = "/tmp/pal_icon_test_" + std::to_string(getpid()) + ".ico";
    std::vector<uint8_t> icon = MakeIcon({{16, 16, MakePng(16, 16)}, {32, 32, MakePng(32, 32)}});
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(icon.data(), 1, icon.size(), f);
    std::fclose(f);

    PAL::IconImage image;
    ASSERT_TRUE(PAL::LoadIconImage(path.c_str(), image));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
    ASSERT_EQ(image.rgba.size(), 32u * 32u * 4u);
    EXPECT_EQ(image.rgba[0], 200);
    EXPECT_EQ(image.rgba[3], 255);

    // Declared before the window, so the window is both created and destroyed while the fake is in
    // place.
    PAL::FakeBackendScope fake;
    PAL::Window window(100, 100);
    window.SetIcon(path.c_str());
    EXPECT_EQ(fake->Find(window.GetHandle())->iconWidth, 32);
    std::remove(path.c_str());
}
} // namespace
