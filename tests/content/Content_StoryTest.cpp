// The story texts: plain printable ASCII lines, no empty line before the end (it
// would end the conversation early), and screens that fit the text's place.
#include <gtest/gtest.h>

#include "tests/content/ContentTree.h"

using namespace ContentTest;

namespace
{
struct Story
{
    const char* file;
    size_t maxColumns; // characters between line breaks
};

const Story Stories[] = {{"intro.varnok", 70},  {"act2.varnok", 70}, {"act3.varnok", 70},
                         {"act4.varnok", 70},   {"act5.varnok", 70}, {"report.varnok", 30},
                         {"report2.varnok", 70}};

std::vector<std::string> SplitOn(const std::string& text, char sep)
{
    std::vector<std::string> parts(1);
    for (char c : text)
        if (c == sep)
            parts.emplace_back();
        else
            parts.back() += c;
    return parts;
}
} // namespace

TEST(ContentStory, FilesArePrintableLinesThatFitTheScreen)
{
    for (const Story& s : Stories)
    {
        SCOPED_TRACE(s.file);
        std::vector<uint8_t> bytes = ReadBytes(SourcePath(std::string("game/Scripts/") + s.file));
        ASSERT_FALSE(bytes.empty());
        for (uint8_t b : bytes)
            ASSERT_TRUE(b == '\n' || (b >= 32 && b <= 126)) << "byte " << int(b);
        ASSERT_EQ(bytes.back(), '\n') << "the last line ends with a line feed";
        std::string text(bytes.begin(), bytes.end() - 1);
        std::vector<std::string> lines = SplitOn(text, '\n');
        EXPECT_GE(lines.size(), 3u);
        for (const std::string& line : lines)
        {
            // An empty line ends the file for the reader: nothing after it would play.
            EXPECT_FALSE(line.empty()) << "empty line before the end";
            std::vector<std::string> screenLines = SplitOn(line, '@');
            EXPECT_LE(screenLines.size(), 8u) << line;
            for (const std::string& l : screenLines)
                EXPECT_LE(l.size(), s.maxColumns) << l;
            EXPECT_NE(line.front(), ' ');
            EXPECT_NE(line.back(), ' ');
        }
        // The build copies the text beside the game unchanged.
        EXPECT_TRUE(ReadBytes(TreePath(std::string("Scripts/") + s.file)) == bytes);
    }
}
