// The byte layout of every saved record, pinned by hand-written fixtures.
//
// Each fixture is written field by field from the record's field list. The
// writer must produce it from a sample whose fields are set one by one, and
// the reader must take it back: reading the fixture and writing what was read
// gives the fixture again, with no byte left over. A field order swapped in
// the writer and the reader alike passes every round trip, but not this.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/formats/LayoutFixture.h"

using Layout::Case;

namespace
{
std::vector<uint8_t> Contents(const Core::MemoryFile& file)
{
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

// Hex dump of where two byte strings first differ, for the failure message.
std::string FirstDifference(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected)
{
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    char text[160];
    std::snprintf(text, sizeof text, "sizes %zu and %zu, first difference at byte %zu (%s vs %s)",
                  actual.size(), expected.size(), at,
                  at < actual.size() ? std::to_string(actual[at]).c_str() : "end",
                  at < expected.size() ? std::to_string(expected[at]).c_str() : "end");
    return text;
}

class SavedRecordLayout : public ::testing::TestWithParam<Case>
{
};
} // namespace

TEST_P(SavedRecordLayout, WriterProducesTheFixtureAndReaderTakesItBack)
{
    const Case& c = GetParam();
    const std::vector<uint8_t> fixture = c.fixture().data;

    Core::MemoryFile written;
    c.write(written);
    const std::vector<uint8_t> bytes = Contents(written);
    EXPECT_EQ(bytes, fixture) << "writer: " << FirstDifference(bytes, fixture);

    Core::MemoryFile in(fixture.data(), static_cast<uint32_t>(fixture.size()));
    Core::MemoryFile again;
    ASSERT_TRUE(c.readBack(in, again)) << "the reader refused the fixture";
    EXPECT_FALSE(in.HasFailed());
    EXPECT_EQ(in.GetRemaining(), 0u) << "the reader left bytes unread";
    const std::vector<uint8_t> rewritten = Contents(again);
    EXPECT_EQ(rewritten, fixture) << "read back: " << FirstDifference(rewritten, fixture);
}

INSTANTIATE_TEST_SUITE_P(Records, SavedRecordLayout, ::testing::ValuesIn(Layout::AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });
