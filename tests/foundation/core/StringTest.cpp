/*
 * Checks how strings are stored in a memory file and how string operations behave at the edges of
 * their ranges. The stored-form tests write or hand-build bytes, read them back with
 * ReadCoreString, and judge the result by the file's failure flag and the target string. The range
 * tests expect an erase or substring that does not fit to be refused whole, not cut down to what
 * is there.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "foundation/core/Core_String.h"

namespace
{
using Core::MemoryFile;
using Core::String;

std::vector<uint8_t> WrittenBytes(const MemoryFile& file)
{
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

TEST(StringFileForm, LengthThenCharactersWithoutTerminator)
{
    MemoryFile file;
    Core::WriteCoreString(file, String("abc"));
    Core::WriteCoreString(file, String());
    // The length is four bytes, low byte first, so "abc" takes seven bytes and an empty string
    // takes just its four zero bytes.
    EXPECT_EQ(WrittenBytes(file), (std::vector<uint8_t>{3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0}));

    String first, second("Object");
    Core::ReadCoreString(file, first);
    Core::ReadCoreString(file, second);
    EXPECT_EQ(first, "abc");
    EXPECT_EQ(second, "Object"); // length 0 leaves the target as it was
    EXPECT_FALSE(file.HasFailed());
    EXPECT_EQ(file.GetRemaining(), 0u);
}

TEST(StringFileForm, ZeroByteInsideCutsTheTextButConsumesAllBytes)
{
    // The length 5 covers a, b, the zero, c and d. The 0x7F after them is a marker: reading it
    // next proves the position moved past all five characters.
    const uint8_t bytes[] = {5, 0, 0, 0, 'a', 'b', 0, 'c', 'd', 0x7F};
    MemoryFile file(bytes, sizeof(bytes));
    String text;
    Core::ReadCoreString(file, text);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(file.ReadByte(), 0x7F);
    EXPECT_FALSE(file.HasFailed());
}

TEST(StringFileForm, HostileLengthsFailWithoutAllocating)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"length beyond the stream", {4, 0, 0, 0, 'a', 'b'}},
        {"length 0xFFFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}},
        {"truncated length", {3, 0}},
    };
    // Above the cap, even though the stream holds every byte.
    Case overCap{"length above the cap", {0x01, 0x00, 0x10, 0x00}};
    // The hand-written length is 0x00100001, or 1,048,577, and must stay one above
    // kMaxStoredStringLength if that constant changes. The resize keeps these four bytes and
    // appends the characters.
    overCap.bytes.resize(4 + Core::kMaxStoredStringLength + 1, 'x');
    cases.push_back(overCap);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MemoryFile file(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        String text("kept");
        Core::ReadCoreString(file, text);
        EXPECT_TRUE(file.HasFailed());
        EXPECT_EQ(text, "kept");
    }
}

TEST(StringFileForm, LongestAcceptedLengthReads)
{
    MemoryFile file;
    String big(Core::kMaxStoredStringLength, 'x');
    Core::WriteCoreString(file, big);
    String back;
    Core::ReadCoreString(file, back);
    EXPECT_FALSE(file.HasFailed());
    EXPECT_EQ(back.size(), big.size());
}

TEST(String, EraseKeepsTheStringWhenTheRangeDoesNotFit)
{
    struct Case
    {
        uint32_t index;
        int32_t count;
        const char* expected;
    };
    // Index 2 with count 3 ends exactly at length 5 and is erased, while count 4 would end at 6
    // and changes nothing. The last two rows guard the range check against overflow: 0xFFFFFFFF +
    // 2 wraps to 1 in 32 bits.
    const Case cases[] = {
        {2, 3, "ab"},    {2, 4, "abcde"},           {0, 5, ""},
        {0, 0, "abcde"}, {1, -1, "abcde"},          {5, 1, "abcde"},
        {4, 1, "abcd"},  {0xFFFFFFFFu, 2, "abcde"}, {1, 0x7FFFFFFF, "abcde"},
    };
    for (const Case& c : cases)
    {
        String text("abcde");
        text.Erase(c.index, c.count);
        EXPECT_EQ(text, c.expected) << c.index << " " << c.count;
    }
    String empty;
    empty.Erase(0, 1);
    EXPECT_TRUE(empty.empty());
}

TEST(String, SubStringsAreEmptyWhenTheRangeDoesNotFit)
{
    const String text("abcde");
    EXPECT_EQ(text.SubString(0, 5), "abcde");
    EXPECT_EQ(text.SubString(0, 6), "");
    EXPECT_EQ(text.SubString(1, 3), "bcd");
    EXPECT_EQ(text.SubString(4, 1), "e");
    EXPECT_EQ(text.SubString(5, 0), "");
    // In 32 bits 2 + 0xFFFFFFFF wraps to 1, which a plain check of the sum would accept.
    EXPECT_EQ(text.SubString(2, 0xFFFFFFFFu), "");
    EXPECT_EQ(text.SubStringFrom(0), "abcde");
    EXPECT_EQ(text.SubStringFrom(4), "e");
    EXPECT_EQ(text.SubStringFrom(5), "");
    EXPECT_EQ(String().SubStringFrom(0), "");
    EXPECT_EQ(String().SubString(0, 0), "");
}

TEST(String, ConversionsAndFileNames)
{
    // Written as a subtraction because 2147483648 does not fit an int before the minus sign is
    // applied.
    EXPECT_EQ(Core::IntToString(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(Core::IntToString(0), "0");
    EXPECT_EQ(String("A\xE9").ToWideString(), std::u16string(u"A\u00E9"));

    EXPECT_EQ(Core::GetFileName(String("\\Resources\\Animations\\PLAYER.png")), "PLAYER.png");
    EXPECT_EQ(Core::GetFileName(String("dir/sub/file.txt")), "file.txt");
    // Both slash kinds separate, and the last one of either kind decides.
    EXPECT_EQ(Core::GetFileName(String("mixed/dir\\name")), "name");
    EXPECT_EQ(Core::GetFileName(String("\\Resources\\")), "");
    EXPECT_EQ(Core::GetFileName(String("plain")), "plain");
}
} // namespace
