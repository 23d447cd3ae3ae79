/*
 * Checks how a tile map is read from its text form: which sizes, tiles and cells a text gives, and
 * that a text that fails to read leaves the map unchanged. Texts are put together from a header, a
 * tile block and cell lines, or taken from one sample, then read from memory or through a file on
 * disk. The resulting map is turned back into a single string, so one comparison covers sizes,
 * frames and cells at once. The fixture gives each test its own file path and removes the file
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "CollisionScenario.h"
#include "collision/Collision_TileMap.h"

using namespace Collision2D;
using namespace CollisionTest;

namespace
{
// Four columns, three rows of 32; tile 0 has two frames (ids 300 and 5),
// tile 1 one; three used cells.
const std::string kSample = "C: 4\n"
                            "R: 3\n"
                            "Dim: 32\n"
                            "Tile count: 2\n"
                            "\n"
                            "Tile 0 (a door)\n"
                            "Num: 2\n"
                            "Durations: 0.5 2.5e-1\n"
                            "ImageNumber: 7 8abc\n"
                            "ID: 300 5\n"
                            "\n"
                            "Tile 1\n"
                            "Num: 1\n"
                            "Durations: 1\n"
                            "ImageNumber: 9\n"
                            "ID: 1\n"
                            "\n"
                            "Cell count: 3\n"
                            "(2,1,0)\n"
                            "(0,0,1)\n"
                            "(3,2,0)\n";

// Ends in a blank line, so a tile block or, with no tiles, the cell count can follow directly. The
// values go in unchecked, which lets the failure cases pass negative or oversized ones.
std::string Header(int32_t columns, int32_t rows, int32_t dimension, int32_t tiles)
{
    return "C: " + std::to_string(columns) + "\nR: " + std::to_string(rows) +
           "\nDim: " + std::to_string(dimension) + "\nTile count: " + std::to_string(tiles) + "\n\n";
}

// One frame of 1 s with image 2 and id 3, which Describe prints as tile[1s/2/3]. The closing blank
// line separates the block from what follows.
std::string OneFrameTile()
{
    return "Tile\nNum: 1\nDurations: 1\nImageNumber: 2\nID: 3\n\n";
}

// Sizes, every tile's frames and state, and every cell, as text.
std::string Describe(const TileMap& map)
{
    const TileMapContent& c = map.GetContent();
    std::string text = std::to_string(c.columns) + "x" + std::to_string(c.rows) + " of " +
                       std::to_string(c.dimension) + " (" + std::to_string(c.width) + " by " +
                       std::to_string(c.height) + ")";
    for (const Tile& tile : c.tiles)
    {
        text += " tile[";
        for (int32_t i = 0; i < tile.frameCount; ++i)
            text += (i ? " " : "") + FormatNumber(tile.durations[static_cast<size_t>(i)]) + "s/" +
                    std::to_string(tile.imageIds[static_cast<size_t>(i)]) + "/" +
                    std::to_string(tile.frameIds[static_cast<size_t>(i)]);
        // The current frame is not part of the text, so a test that depends on it has to check it
        // separately.
        text += tile.animated ? "]" : "] still";
    }
    // Columns run in the outer loop, so cells print by column and then row, whatever order the
    // text listed them in: the sample's (2,1), (0,0), (3,2) come out as (0,0), (2,1), (3,2).
    for (int32_t column = 0; column < c.columns; ++column)
        for (int32_t row = 0; row < c.rows; ++row)
        {
            const Cell& cell = c.GetCell(column, row);
            // A cell that is neither used nor linked is left out; one that is linked but not used
            // still prints, marked unused, so a stray link shows up in the comparison.
            if (cell.isUsed || cell.myTileIndex != -1)
                text += " (" + std::to_string(column) + "," + std::to_string(row) + ")=" +
                        std::to_string(cell.myTileIndex) + (cell.isUsed ? "" : " unused");
        }
    return text;
}

class TileMapTextTest : public ::testing::Test
{
protected:
    // One file per test and process: ctest runs tests side by side.
    std::string path = ::testing::TempDir() + "tile_map_" + std::to_string(getpid()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";

    // Has to return void for ASSERT_NE to compile. A failed assertion ends this helper, not the
    // test that called it.
    void WriteFile(const std::string& text)
    {
        // Binary mode keeps "\n" and "\r\n" on disk exactly as given, which the line-end checks
        // rely on.
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // Also runs after tests that wrote no file; the remove then fails and its result is ignored.
    void TearDown() override { std::remove(path.c_str()); }

    bool Read(TileMap& map, const std::string& text)
    {
        return map.ReadInformationText(text.data(), text.size());
    }
};
} // namespace

TEST_F(TileMapTextTest, SampleFileGivesSizesTilesAndUsedCells)
{
    WriteFile(kSample);
    TileMap map;
    ASSERT_TRUE(map.ReadInformation(path.c_str()));
    // Frame id 300 keeps its low 8 bits; an image number ends at its first
    // letter; every tile starts animated at frame 0.
    EXPECT_EQ(Describe(map), "4x3 of 32 (128 by 96) tile[0.5s/7/44 0.25s/8/5] tile[1s/9/1]"
                             " (0,0)=1 (2,1)=0 (3,2)=0");
    // 300 - 256 = 44.
    EXPECT_EQ(map.GetCell(2, 1)->GetId(), 44);
    EXPECT_TRUE(map.GetCellUsed(3, 2));
    EXPECT_FALSE(map.GetCellUsed(1, 1));
    EXPECT_EQ(map.GetTile(0)->currentFrame, 0);

    // Line ends of "\r\n" read the same, from a file or from the text.
    std::string crlf;
    for (char c : kSample)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    WriteFile(crlf);
    TileMap fromCrlf;
    ASSERT_TRUE(fromCrlf.ReadInformation(path.c_str()));
    EXPECT_EQ(Describe(fromCrlf), Describe(map));
    TileMap fromText;
    ASSERT_TRUE(Read(fromText, crlf));
    EXPECT_EQ(Describe(fromText), Describe(map));
}

TEST_F(TileMapTextTest, SmallFiles)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* expected;
    };
    // The longest value has 11 characters. In the case of cell lines naming no cell or tile, the
    // map is 2x2 with only tile 0, so column 2, row 2, tile 1 and the negative numbers each miss;
    // the read still succeeds and no cell is linked.
    const Case cases[] = {
        {"a map with no used cell", Header(4, 3, 32, 1) + OneFrameTile() + "Cell count: 0\n",
         "4x3 of 32 (128 by 96) tile[1s/2/3]"},
        {"one cell line", Header(4, 3, 32, 1) + OneFrameTile() + "Cell count: 1\n(2,1,0)\n",
         "4x3 of 32 (128 by 96) tile[1s/2/3] (2,1)=0"},
        {"no newline after the last cell line",
         Header(2, 2, 8, 1) + OneFrameTile() + "Cell count: 1\n(1,1,0)",
         "2x2 of 8 (16 by 16) tile[1s/2/3] (1,1)=0"},
        {"no newline after a count of 0", Header(2, 2, 8, 1) + OneFrameTile() + "Cell count: 0",
         "2x2 of 8 (16 by 16) tile[1s/2/3]"},
        {"the longest value", "C: 00000000002\nR: 1\nDim: 8\nTile count: 0\n\nCell count: 0\n",
         "2x1 of 8 (16 by 8)"},
        {"cell lines naming no cell or tile change nothing",
         Header(2, 2, 8, 1) + OneFrameTile() +
             "Cell count: 5\n(2,0,0)\n(0,2,0)\n(0,0,1)\n(-1,0,0)\n(0,0,-1)\n",
         "2x2 of 8 (16 by 16) tile[1s/2/3]"},
        {"a tile without frames",
         Header(1, 1, 8, 1) + "T\nNum: 0\nDurations: \nImageNumber: \nID: \n\nCell count: 0\n",
         "1x1 of 8 (8 by 8) tile[]"},
        {"a map without cells", Header(0, 0, 8, 0) + "Cell count: 0\n", "0x0 of 8 (0 by 0)"},
        {"values with blanks and signs", "C:  +2\nR: 1\nDim: 0016\nTile count: 0\n\nCell count: 0\n",
         "2x1 of 16 (32 by 16)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TileMap map;
        ASSERT_TRUE(Read(map, c.text));
        EXPECT_EQ(Describe(map), c.expected);
    }
}

// A file that fails leaves the map as it was; one that reads replaces the
// map's tiles and cells.
TEST_F(TileMapTextTest, FailedReadsKeepThePreviousMap)
{
    // A valid remainder, so in the cases ending with it only the header can cause the failure.
    const std::string tail = OneFrameTile() + "Cell count: 0\n";
    struct Case
    {
        const char* name;
        std::string text;
    };
    // 1025 x 1025 is 1,050,625 cells, and 100 columns of 100,000,000 make a width of
    // 10,000,000,000, beyond a 32-bit int. The values past their field have 12 characters, one
    // more than the longest that reads.
    std::vector<Case> cases = {
        {"negative columns", Header(-1, 3, 8, 1) + tail},
        {"negative rows", Header(3, -1, 8, 1) + tail},
        {"negative tile count", Header(3, 3, 8, -1) + tail},
        {"cell size 0", Header(3, 3, 0, 1) + tail},
        {"negative cell size", Header(3, 3, -8, 1) + tail},
        {"more cells than the cap", Header(1025, 1025, 8, 1) + tail},
        {"more tiles than the cap", Header(1, 1, 8, 65536) + tail},
        {"cells wider than an int", Header(100, 1, 100000000, 1) + tail},
        {"negative frame count", Header(1, 1, 8, 1) + "T\nNum: -1\nDurations: \n" + "Cell count: 0\n"},
        {"more frames than the cap", Header(1, 1, 8, 1) + "T\nNum: 4097\nDurations: 1\n"},
        {"negative cell count", Header(1, 1, 8, 1) + OneFrameTile() + "Cell count: -1\n"},
        {"a value past its field", "C: 000000000004\nR: 1\nDim: 8\nTile count: 0\n\nCell count: 0\n"},
        {"a cell value past its field",
         Header(1, 1, 8, 1) + OneFrameTile() + "Cell count: 1\n(0,000000000000,0)\n"},
        {"fewer cell lines than counted", Header(1, 1, 8, 1) + OneFrameTile() + "Cell count: 2\n(0,0,0)\n"},
        {"an empty file", ""},
    };
    // Every cut of the sample before its last cell line.
    const size_t lastLine = kSample.rfind('(');
    // The longest cut ends in "(3,2,0", just short of the closing parenthesis. One character more
    // would complete the line, and a last cell line without its newline is accepted.
    for (size_t length = 0; length <= lastLine + 6; ++length)
        cases.push_back({"cut short", kSample.substr(0, length)});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cuts share one name, so the length tells which of them failed.
        SCOPED_TRACE(c.text.size());
        TileMap map;
        // Starts from a map with content, so a read that changed something before failing would
        // show in the comparison.
        map.SetContent(DrawTileMap({"1.", ".2"}, 5));
        const std::string before = Describe(map);
        EXPECT_FALSE(Read(map, c.text));
        EXPECT_EQ(Describe(map), before);
    }

    TileMap map;
    map.SetContent(DrawTileMap({"1.", ".2"}, 5));
    // Nothing in this test writes to the path, so the open has to fail; the cell size of 5 shows
    // the drawn map is still there.
    EXPECT_FALSE(map.ReadInformation(path.c_str())); // no such file
    EXPECT_EQ(map.GetDimension(), 5);
    ASSERT_TRUE(Read(map, kSample));
    EXPECT_EQ(map.GetDimension(), 32);
    EXPECT_EQ(map.GetTileCount(), 2);
}
