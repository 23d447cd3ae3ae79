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

Record::Made MadeAs(Fate fate, uint32_t place, const char* name = "", const char* className = "")
{
    Record::Made made;
    made.fate = fate;
    made.place = place;
    made.name = name;
    made.className = className;
    return made;
}

// Two runs (every fate among their objects, one gone before its run ended)
// and two objects the game keeps, one without parts.
Record EveryPartRecord()
{
    Record record;
    record.runs.push_back({3,
                           {MadeAs(Fate::OfTheSave, 12, "door", "Zemira::Sprite"), MadeAs(Fate::Ended, 0),
                            MadeAs(Fate::KeptByTheGame, 1, "key", "Zemira::Sprite")}});
    record.runs.push_back({40,
                           {MadeAs(Fate::KeptByScripts, 0, "prototype", "Zemira::Sprite"),
                            MadeAs(Fate::OfTheSave, 7, "eye", "Zemira::Camera")}});
    record.kept.push_back({1, "first", "Zemira::Sprite", 0x01002590u, 6});
    record.kept.push_back({4, "lost", "Zemira::Camera", 0, 0});
    return record;
}

::Test::ByteFixture EveryPartBytes()
{
    return ::Test::ByteFixture()
        .Text("ZMADEOBJ")
        .U32(2)
        .U32(2)
        .U32(3)
        .U32(3)
        .Str("door")
        .Str("Zemira::Sprite")
        .U8(1)
        .U32(12)
        .Str("")
        .Str("")
        .U8(0)
        .Str("key")
        .Str("Zemira::Sprite")
        .U8(2)
        .U32(1)
        .U32(40)
        .U32(2)
        .Str("prototype")
        .Str("Zemira::Sprite")
        .U8(3)
        .Str("eye")
        .Str("Zemira::Camera")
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

// The same record as saves written before the objects' names and classes
// were carried (version 1) hold it.
::Test::ByteFixture VersionOneBytes()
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
            EXPECT_EQ(read.runs[i].made[k].name, expected.runs[i].made[k].name) << i << " " << k;
            EXPECT_EQ(read.runs[i].made[k].className, expected.runs[i].made[k].className) << i << " " << k;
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
// ending where they end; so do the bytes of version 1, whose objects carry
// no names or classes.
TEST(MadeObjectsRecordTest, TheRecordIsWrittenAndReadAsItsBytesSay)
{
    Core::MemoryFile written;
    EveryPartRecord().Write(written);
    EXPECT_EQ(AsText(written), AsText(EveryPartBytes()));

    Record versionOne = EveryPartRecord();
    versionOne.version = 1;
    for (Record::Run& run : versionOne.runs)
        for (Record::Made& made : run.made)
            made.name = made.className = "";
    const struct
    {
        const char* name;
        std::string bytes;
        Record record;
    } forms[] = {{"version 2", AsText(EveryPartBytes()), EveryPartRecord()},
                 {"version 1", AsText(VersionOneBytes()), versionOne}};
    for (const auto& form : forms)
    {
        SCOPED_TRACE(form.name);
        Core::MemoryFile file(reinterpret_cast<const uint8_t*>(form.bytes.data()),
                              static_cast<uint32_t>(form.bytes.size()));
        ASSERT_TRUE(Record::Follows(file));
        EXPECT_EQ(file.GetRemaining(), form.bytes.size()) << "looking ahead read the bytes";
        Record read;
        read.Read(file);
        ASSERT_FALSE(file.HasFailed());
        EXPECT_EQ(file.GetRemaining(), 0u);
        EXPECT_EQ(read.version, form.record.version);
        ExpectEqual(read, form.record);
    }
}

// Bytes that do not begin the record are not taken for one; a record cut
// anywhere, or not of its form, fails the stream.
TEST(MadeObjectsRecordTest, ARecordCutShortOrNotOfItsFormIsRefused)
{
    for (const char* other : {"ZMADEOBK", "ZMADEOB", ""})
    {
        const std::string text(other);
        Core::MemoryFile file(reinterpret_cast<const uint8_t*>(text.data()),
                              static_cast<uint32_t>(text.size()));
        EXPECT_FALSE(Record::Follows(file)) << other;
    }
    for (const std::string& whole : {AsText(EveryPartBytes()), AsText(VersionOneBytes())})
    {
        for (size_t cut = 0; cut < whole.size(); ++cut)
        {
            Core::MemoryFile file(reinterpret_cast<const uint8_t*>(whole.data()), static_cast<uint32_t>(cut));
            Record read;
            read.Read(file);
            EXPECT_TRUE(file.HasFailed()) << "cut at " << cut << " of " << whole.size();
        }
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
    // An object a run made, of version 2: named "a", of that class.
    auto made = [](const char* className) { return ::Test::ByteFixture().Str("a").Str(className); };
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
        {"version 2 as written", record(2, {run(5, made("Zemira::Sprite").U8(2).U32(2), 1)}, keptOne, 1),
         true},
        {"version 2, every fate",
         record(2,
                {run(5,
                     made("Zemira::Sprite")
                         .U8(0)
                         .Then(made("Zemira::Sprite").U8(1).U32(9))
                         .Then(made("Zemira::Sprite").U8(2).U32(2))
                         .Then(made("").U8(3)),
                     4)},
                keptOne, 1),
         true},
        {"version 2, a kept object of another class than its run made",
         record(2, {run(5, made("Zemira::Camera").U8(2).U32(2), 1)}, keptOne, 1), false},
        {"version 2, a fate it does not know", record(2, {run(5, made("Zemira::Sprite").U8(4), 1)}, {}, 0),
         false},
        {"version 2 read as version 1",
         record(1, {run(5, made("Zemira::Sprite").U8(2).U32(2), 1)}, keptOne, 1), false},
        {"version 1 read as version 2",
         record(2, {run(5, ::Test::ByteFixture().U8(2).U32(2), 1)}, keptOne, 1), false},
        {"version 3", record(3, {run(5, made("Zemira::Sprite").U8(2).U32(2), 1)}, keptOne, 1), false},
        {"version 0", record(0, {run(5, ::Test::ByteFixture().U8(2).U32(2), 1)}, keptOne, 1), false},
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
