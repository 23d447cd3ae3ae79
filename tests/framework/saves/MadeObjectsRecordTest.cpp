// The record a save carries after its last field of what became of the
// objects scripts made and of the objects the game keeps: pinned byte by
// byte, read back whole, and refused when cut short or not of its form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "framework/saves/Zemira_MadeObjectsRecord.h"
#include "tests/support/ByteFixture.h"

namespace
{
using Record = Zemira::MadeObjectsRecord;
using Fate = Record::Fate;

// Two runs (every fate among their objects) and two objects the game keeps,
// one without parts.
Record EveryPartRecord()
{
    Record record;
    record.runs.push_back({3, {{Fate::OfTheSave, 12}, {Fate::Ended, 0}, {Fate::KeptByTheGame, 1}}});
    record.runs.push_back({40, {{Fate::KeptByScripts, 0}, {Fate::OfTheSave, 7}}});
    record.kept.push_back({1, "first", "Zemira::Sprite", 0x01002590u, 6});
    record.kept.push_back({4, "lost", "Zemira::Camera", 0, 0});
    return record;
}

::Test::ByteFixture EveryPartBytes()
{
    return ::Test::ByteFixture()
        .Text("ZMADEOBJ")
        .U32(1)
        .U32(2)
        .U32(3)
        .U32(3)
        .U8(1)
        .U32(12)
        .U8(0)
        .U8(2)
        .U32(1)
        .U32(40)
        .U32(2)
        .U8(3)
        .U8(1)
        .U32(7)
        .U32(2)
        .U32(1)
        .Str("first")
        .Str("Zemira::Sprite")
        .U32(0x01002590u)
        .U32(6)
        .U32(4)
        .Str("lost")
        .Str("Zemira::Camera")
        .U32(0)
        .U32(0);
}

std::string AsText(const Core::MemoryFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

std::string AsText(const ::Test::ByteFixture& fixture)
{
    return std::string(fixture.data.begin(), fixture.data.end());
}

void ExpectEqual(const Record& read, const Record& expected)
{
    ASSERT_EQ(read.runs.size(), expected.runs.size());
    for (size_t i = 0; i < read.runs.size(); ++i)
    {
        EXPECT_EQ(read.runs[i].holderPlace, expected.runs[i].holderPlace);
        ASSERT_EQ(read.runs[i].made.size(), expected.runs[i].made.size());
        for (size_t k = 0; k < read.runs[i].made.size(); ++k)
        {
            EXPECT_EQ(read.runs[i].made[k].fate, expected.runs[i].made[k].fate) << i << " " << k;
            EXPECT_EQ(read.runs[i].made[k].place, expected.runs[i].made[k].place) << i << " " << k;
        }
    }
    ASSERT_EQ(read.kept.size(), expected.kept.size());
    for (size_t i = 0; i < read.kept.size(); ++i)
    {
        EXPECT_EQ(read.kept[i].place, expected.kept[i].place);
        EXPECT_EQ(read.kept[i].name, expected.kept[i].name);
        EXPECT_EQ(read.kept[i].className, expected.kept[i].className);
        EXPECT_EQ(read.kept[i].collisionHandle, expected.kept[i].collisionHandle);
        EXPECT_EQ(read.kept[i].bodyId, expected.kept[i].bodyId);
    }
}
} // namespace

// The record with every fate and kept objects with and without parts is
// written as the hand-written bytes say, and those bytes read back into it,
// ending where they end.
TEST(MadeObjectsRecordTest, TheRecordIsWrittenAndReadAsItsBytesSay)
{
    Core::MemoryFile written;
    EveryPartRecord().Write(written);
    const std::string expected = AsText(EveryPartBytes());
    EXPECT_EQ(AsText(written), expected);

    Core::MemoryFile file(reinterpret_cast<const uint8_t*>(expected.data()),
                          static_cast<uint32_t>(expected.size()));
    ASSERT_TRUE(Record::Follows(file));
    EXPECT_EQ(file.GetRemaining(), expected.size()) << "looking ahead read the bytes";
    Record read;
    read.Read(file);
    ASSERT_FALSE(file.HasFailed());
    EXPECT_EQ(file.GetRemaining(), 0u);
    ExpectEqual(read, EveryPartRecord());
}

// Bytes that do not begin the record are not taken for one; a record cut
// anywhere, or not of its form, fails the stream.
TEST(MadeObjectsRecordTest, ARecordCutShortOrNotOfItsFormIsRefused)
{
    const std::string whole = AsText(EveryPartBytes());
    for (const char* other : {"ZMADEOBK", "ZMADEOB", ""})
    {
        const std::string text(other);
        Core::MemoryFile file(reinterpret_cast<const uint8_t*>(text.data()),
                              static_cast<uint32_t>(text.size()));
        EXPECT_FALSE(Record::Follows(file)) << other;
    }
    for (size_t cut = 0; cut < whole.size(); ++cut)
    {
        Core::MemoryFile file(reinterpret_cast<const uint8_t*>(whole.data()), static_cast<uint32_t>(cut));
        Record read;
        read.Read(file);
        EXPECT_TRUE(file.HasFailed()) << "cut at " << cut;
    }
    auto run = [](uint32_t holder, const ::Test::ByteFixture& made, uint32_t count)
    { return ::Test::ByteFixture().U32(holder).U32(count).Then(made); };
    auto record = [](uint32_t version, const std::vector<::Test::ByteFixture>& runs,
                     const ::Test::ByteFixture& kept, uint32_t keptCount)
    {
        ::Test::ByteFixture bytes;
        bytes.Text("ZMADEOBJ").U32(version).U32(static_cast<uint32_t>(runs.size()));
        for (const ::Test::ByteFixture& next : runs)
            bytes.Then(next);
        return bytes.U32(keptCount).Then(kept);
    };
    const ::Test::ByteFixture keptOne =
        ::Test::ByteFixture().U32(2).Str("a").Str("Zemira::Sprite").U32(0).U32(0);
    const struct
    {
        const char* name;
        ::Test::ByteFixture bytes;
        bool whole;
    } cases[] = {
        {"as written", record(1, {run(5, ::Test::ByteFixture().U8(2).U32(2), 1)}, keptOne, 1), true},
        {"five runs that made nothing",
         record(1, {run(5, {}, 0), run(6, {}, 0), run(7, {}, 0), run(8, {}, 0), run(9, {}, 0)}, {}, 0), true},
        {"kept objects without a name or class, to the last byte",
         record(
             1, {},
             ::Test::ByteFixture().U32(1).Str("").Str("").U32(0).U32(0).U32(2).Str("").Str("").U32(0).U32(0),
             2),
         true},
        {"another version", record(2, {run(5, ::Test::ByteFixture().U8(2).U32(2), 1)}, keptOne, 1), false},
        {"a fate it does not know", record(1, {run(5, ::Test::ByteFixture().U8(4), 1)}, {}, 0), false},
        {"a holder at place 0", record(1, {run(0, ::Test::ByteFixture().U8(0), 1)}, {}, 0), false},
        {"holders out of order",
         record(1, {run(6, ::Test::ByteFixture().U8(0), 1), run(5, ::Test::ByteFixture().U8(0), 1)}, {}, 0),
         false},
        {"a holder twice",
         record(1, {run(5, ::Test::ByteFixture().U8(0), 1), run(5, ::Test::ByteFixture().U8(0), 1)}, {}, 0),
         false},
        {"an object of the save at place 0",
         record(1, {run(5, ::Test::ByteFixture().U8(1).U32(0), 1)}, {}, 0), false},
        {"an object of the save named twice",
         record(
             1,
             {run(5, ::Test::ByteFixture().U8(1).U32(9), 1), run(6, ::Test::ByteFixture().U8(1).U32(9), 1)},
             {}, 0),
         false},
        {"an object the game keeps named twice",
         record(1, {run(5, ::Test::ByteFixture().U8(2).U32(2).U8(2).U32(2), 2)}, keptOne, 1), false},
        {"an object the game keeps that it lists not",
         record(1, {run(5, ::Test::ByteFixture().U8(2).U32(3), 1)}, keptOne, 1), false},
        {"kept objects out of order",
         record(1, {},
                ::Test::ByteFixture().Then(keptOne).U32(1).Str("b").Str("Zemira::Sprite").U32(0).U32(0), 2),
         false},
        {"more runs than bytes", ::Test::ByteFixture().Text("ZMADEOBJ").U32(1).U32(0x10000000).U32(0), false},
        {"more objects than bytes", record(1, {::Test::ByteFixture().U32(5).U32(0x10000000).U8(0)}, {}, 0),
         false},
        {"more kept objects than bytes", record(1, {}, keptOne, 0x10000000), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Core::MemoryFile file(c.bytes.data.data(), static_cast<uint32_t>(c.bytes.data.size()));
        Record read;
        read.Read(file);
        EXPECT_EQ(!file.HasFailed(), c.whole);
    }
}
