// The record a save carries after its last field of what became of the
// objects scripts made and of the objects the game keeps: pinned byte by
// byte, read back whole, and refused when cut short or not of its form.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "framework/saves/Zemira_MadeObjectsRecord.h"
#include "tests/support/ByteFixture.h"
#include "tests/support/HeapWatch.h"

namespace
{
using Record = Zemira::MadeObjectsRecord;
using Fate = Record::Fate;

Record::Made MadeAs(Fate fate, uint32_t place, const char* name = "", const char* className = "",
                    Math::Point2D position = {})
{
    Record::Made made;
    made.fate = fate;
    made.place = place;
    made.name = name;
    made.className = className;
    made.position = position;
    return made;
}

// Two runs (every fate among their objects, one gone before its run ended)
// and two objects the game keeps, one without parts.
Record EveryPartRecord()
{
    Record record;
    record.runs.push_back(
        {3,
         {MadeAs(Fate::OfTheSave, 12, "door", "Zemira::Sprite", {12.5f, -3.0f}), MadeAs(Fate::Ended, 0),
          MadeAs(Fate::KeptByTheGame, 1, "key", "Zemira::Sprite", {-20.0f, 30.0f})}});
    record.runs.push_back({40,
                           {MadeAs(Fate::KeptByScripts, 0, "prototype", "Zemira::Sprite", {1.5f, 2.25f}),
                            MadeAs(Fate::OfTheSave, 7, "eye", "Zemira::Camera", {-0.5f, 100.0f})}});
    record.kept.push_back({1, "first", "Zemira::Sprite", 0x01002590u, 6});
    record.kept.push_back({4, "lost", "Zemira::Camera", 0, 0});
    return record;
}

// zlib's CRC-32 of the bytes.
uint32_t Crc32(const ::Test::ByteFixture& bytes)
{
    return static_cast<uint32_t>(crc32(0L, bytes.data.data(), static_cast<uInt>(bytes.data.size())));
}

// A record of the present form around its body: the beginning, the version,
// the body's byte count, the body and the CRC-32 of all of them.
::Test::ByteFixture Sealed(const ::Test::ByteFixture& body, uint32_t version = 3)
{
    ::Test::ByteFixture bytes;
    bytes.Text("ZMADEOBJ").U32(version).U32(static_cast<uint32_t>(body.data.size())).Then(body);
    return bytes.U32(Crc32(bytes));
}

// The objects the game keeps, as every version carries them: one with
// parts, one without.
::Test::ByteFixture KeptBytes()
{
    return ::Test::ByteFixture()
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

::Test::ByteFixture EveryPartBytes()
{
    return ::Test::ByteFixture()
        .Text("ZMADEOBJ")
        .U32(3)
        .U32(273)
        .U32(2)
        .U32(3)
        .U32(3)
        .Str("door")
        .Str("Zemira::Sprite")
        .F32(12.5f)
        .F32(-3.0f)
        .U8(1)
        .U32(12)
        .Str("")
        .Str("")
        .F32(0.0f)
        .F32(0.0f)
        .U8(0)
        .Str("key")
        .Str("Zemira::Sprite")
        .F32(-20.0f)
        .F32(30.0f)
        .U8(2)
        .U32(1)
        .U32(40)
        .U32(2)
        .Str("prototype")
        .Str("Zemira::Sprite")
        .F32(1.5f)
        .F32(2.25f)
        .U8(3)
        .Str("eye")
        .Str("Zemira::Camera")
        .F32(-0.5f)
        .F32(100.0f)
        .U8(1)
        .U32(7)
        .Then(KeptBytes())
        // The CRC-32 of every byte above.
        .U32(0xef620823u);
}

// The same record as saves written before the objects' places were carried
// (version 2) hold it: no byte count, no places, no checksum.
::Test::ByteFixture VersionTwoBytes()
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
        .Then(KeptBytes());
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
        .Then(KeptBytes());
}

std::string AsText(const Core::MemoryFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

std::string AsText(const ::Test::ByteFixture& fixture)
{
    return std::string(fixture.data.begin(), fixture.data.end());
}

// Whether the bytes read as a record that ends where they end.
bool ReadsWhole(const ::Test::ByteFixture& bytes)
{
    Core::MemoryFile file(bytes.data.data(), static_cast<uint32_t>(bytes.data.size()));
    Record read;
    read.Read(file);
    return !file.HasFailed() && file.GetRemaining() == 0;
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
            EXPECT_EQ(read.runs[i].made[k].position, expected.runs[i].made[k].position) << i << " " << k;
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
// ending where they end; so do the bytes of versions 2 and 1, whose objects
// carry no places, and of version 1 no names or classes either.
TEST(MadeObjectsRecordTest, TheRecordIsWrittenAndReadAsItsBytesSay)
{
    Core::MemoryFile written;
    EveryPartRecord().Write(written);
    EXPECT_EQ(AsText(written), AsText(EveryPartBytes()));
    ::Test::ByteFixture beforeTheChecksum = EveryPartBytes();
    beforeTheChecksum.data.resize(beforeTheChecksum.data.size() - 4);
    EXPECT_EQ(Crc32(beforeTheChecksum), 0xef620823u);

    Record versionTwo = EveryPartRecord();
    versionTwo.version = 2;
    for (Record::Run& run : versionTwo.runs)
        for (Record::Made& made : run.made)
            made.position = {};
    Record versionOne = versionTwo;
    versionOne.version = 1;
    for (Record::Run& run : versionOne.runs)
        for (Record::Made& made : run.made)
            made.name = made.className = "";
    const struct
    {
        const char* name;
        std::string bytes;
        Record record;
    } forms[] = {{"version 3", AsText(EveryPartBytes()), EveryPartRecord()},
                 {"version 2", AsText(VersionTwoBytes()), versionTwo},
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
    for (const std::string& whole :
         {AsText(EveryPartBytes()), AsText(VersionTwoBytes()), AsText(VersionOneBytes())})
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
        {"version 4", record(4, {run(5, made("Zemira::Sprite").U8(2).U32(2), 1)}, keptOne, 1), false},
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
        EXPECT_EQ(ReadsWhole(c.bytes), c.whole) << c.name;
}

// A record of the present form is read only where its checksum is of its
// bytes and its body is all its byte count says: a byte damaged anywhere in
// it is refused (the name of an object the game keeps as well as the
// beginning or the count), and so is a body that ends before its count or
// goes on after it, checksum and all right. What its body says is checked
// as in the earlier forms.
TEST(MadeObjectsRecordTest, ARecordOfThePresentFormIsReadWhereItsChecksumVouchesForIt)
{
    const std::string whole = AsText(EveryPartBytes());
    for (size_t at = 0; at < whole.size(); ++at)
    {
        for (const uint8_t flip : {0x01, 0x5A, 0x80})
        {
            std::string damaged = whole;
            damaged[at] = static_cast<char>(damaged[at] ^ flip);
            Core::MemoryFile file(reinterpret_cast<const uint8_t*>(damaged.data()),
                                  static_cast<uint32_t>(damaged.size()));
            Record read;
            read.Read(file);
            EXPECT_TRUE(file.HasFailed()) << "damaged at " << at << " by " << int(flip);
        }
    }

    // A body: one run of `count` objects (each named "a", of that class,
    // kept by the game at place 2), then the game's kept object.
    auto body = [](uint32_t count, const char* className = "Zemira::Sprite")
    {
        ::Test::ByteFixture bytes;
        bytes.U32(1).U32(5).U32(count);
        for (uint32_t i = 0; i < count; ++i)
            bytes.Str("a").Str(className).F32(1.0f).F32(2.0f).U8(2).U32(2);
        return bytes.U32(1).U32(2).Str("a").Str("Zemira::Sprite").U32(0).U32(0);
    };
    auto withoutItsLast = [](::Test::ByteFixture bytes)
    {
        bytes.data.pop_back();
        return bytes;
    };
    ::Test::ByteFixture checksumOff = Sealed(body(1));
    checksumOff.data.back() ^= 1;
    const struct
    {
        const char* name;
        ::Test::ByteFixture bytes;
        bool whole;
    } cases[] = {
        {"as written", Sealed(body(1)), true},
        {"a checksum that is not of its bytes", checksumOff, false},
        {"a body that ends before its count", Sealed(withoutItsLast(body(1))), false},
        {"a body that goes on after it", Sealed(body(1).U8(0)), false},
        {"a count past the bytes", ::Test::ByteFixture().Text("ZMADEOBJ").U32(3).U32(1000).Then(body(1)),
         false},
        {"a count of all a u32 holds",
         ::Test::ByteFixture().Text("ZMADEOBJ").U32(3).U32(0xFFFFFFFFu).Then(body(1)), false},
        {"sealed as version 2", Sealed(body(1), 2), false},
        {"sealed as version 4", Sealed(body(1), 4), false},
        {"a kept object of another class than its run made", Sealed(body(1, "Zemira::Camera")), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadsWhole(c.bytes), c.whole) << c.name;
}

// A run's count of objects that its bytes cannot hold, at the fewest bytes
// an object takes in each form (17 of the present form: a name and a class
// of no byte, a place and the fate; 9 of version 2; 1 of version 1), is
// refused before a list is made for them: a damaged count makes no list
// larger than the bytes left could fill.
TEST(MadeObjectsRecordTest, ACountOfObjectsPastWhatTheBytesHoldIsRefusedAtTheCount)
{
    // `count` objects, ended and nameless, of which the bytes hold `held`.
    auto objects = [](uint32_t version, uint32_t held)
    {
        ::Test::ByteFixture bytes;
        for (uint32_t i = 0; i < held; ++i)
        {
            if (version >= 2)
                bytes.Str("").Str("");
            if (version >= 3)
                bytes.F32(0.0f).F32(0.0f);
            bytes.U8(0);
        }
        return bytes;
    };
    const struct
    {
        uint32_t version;
        // The fewest bytes an object takes.
        uint32_t least;
    } forms[] = {{3, 17}, {2, 9}, {1, 1}};
    for (const auto& form : forms)
    {
        SCOPED_TRACE("version " + std::to_string(form.version));
        for (const bool past : {false, true})
        {
            // 40 objects' bytes, and the kept count after them: a count of
            // as many objects as those bytes hold, or of one more than they
            // hold at the fewest bytes an object of the form takes.
            const uint32_t held = 40;
            const uint32_t count = past ? (held * form.least + 4) / form.least + 1 : held;
            ::Test::ByteFixture run =
                ::Test::ByteFixture().U32(1).U32(5).U32(count).Then(objects(form.version, held)).U32(0);
            const ::Test::ByteFixture bytes =
                form.version >= 3 ? Sealed(run)
                                  : ::Test::ByteFixture().Text("ZMADEOBJ").U32(form.version).Then(run);
            Core::MemoryFile file(bytes.data.data(), static_cast<uint32_t>(bytes.data.size()));
            Record read;
            read.Read(file);
            EXPECT_EQ(file.HasFailed(), past) << count << " objects";
            ASSERT_EQ(read.runs.size(), 1u);
            EXPECT_EQ(read.runs[0].made.size(), past ? 0u : held) << "a list made for " << count;
        }
    }
}

namespace
{
// The bytes with the u32 at `at` changed as `change` says.
template <class Change>
::Test::ByteFixture WithU32At(::Test::ByteFixture bytes, size_t at, const Change& change)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= uint32_t(bytes.data[at + i]) << (8 * i);
    value = change(value);
    for (size_t i = 0; i < 4; ++i)
        bytes.data[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

// Where a record's version and, of the present form, its body's byte count
// stand; of version 2, its count of runs and its first run's count of
// objects.
constexpr size_t kVersionAt = 8, kBodySizeAt = 12, kRunCountAt = 12, kFirstMadeCountAt = 20;
} // namespace

// A version the record never had (0, or past the present one) is refused
// whatever form its body has: that of version 1; that of version 2, names
// and classes and all, which version 0 would be read as carrying; or the
// present form's, sealed as that version.
TEST(MadeObjectsRecordTest, AVersionTheRecordNeverHadIsRefusedWhateverFormItsBodyHas)
{
    ::Test::ByteFixture body = EveryPartBytes();
    body.data = std::vector<uint8_t>(body.data.begin() + 16, body.data.end() - 4);
    for (const uint32_t version : {0u, 4u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE("version " + std::to_string(version));
        auto claiming = [version](uint32_t) { return version; };
        EXPECT_FALSE(ReadsWhole(WithU32At(VersionOneBytes(), kVersionAt, claiming))) << "the first form";
        EXPECT_FALSE(ReadsWhole(WithU32At(VersionTwoBytes(), kVersionAt, claiming))) << "the second form";
        EXPECT_FALSE(ReadsWhole(Sealed(body, version))) << "the present form";
    }
    // (Each reads whole as its own version.)
    EXPECT_TRUE(ReadsWhole(VersionOneBytes()));
    EXPECT_TRUE(ReadsWhole(VersionTwoBytes()));
    EXPECT_TRUE(ReadsWhole(Sealed(body)));
}

// A record whose count (of its body's bytes, of runs, of a run's objects, of
// the objects the game keeps) is damaged to claim far more than the bytes
// left hold is refused having allocated next to nothing: not a block the
// size the count claims (a count of all a u32 holds would ask for 4 GB).
TEST(MadeObjectsRecordTest, ARecordRefusedForACountPastItsBytesAllocatesNextToNothing)
{
    if (!::Test::HeapWatch::SeesNew())
        GTEST_SKIP() << "the lists' blocks go to a sanitizer's runtime unseen in this build";
    const size_t keptCountAt = VersionTwoBytes().data.size() - KeptBytes().data.size();
    // A damaged bit of the count's top byte: some 128 million more.
    auto bitOfTheTopByte = [](uint32_t count) { return count ^ (1u << 27); };
    // Of a count of records tens of bytes each: some 4 or 2 million more
    // (a list of them would take 100 MB or more).
    auto fourMillion = [](uint32_t count) { return count ^ (1u << 22); };
    auto twoMillion = [](uint32_t count) { return count ^ (1u << 21); };
    const struct
    {
        const char* name;
        ::Test::ByteFixture bytes;
    } cases[] = {
        {"the body's byte count", WithU32At(EveryPartBytes(), kBodySizeAt, bitOfTheTopByte)},
        {"the count of runs", WithU32At(VersionTwoBytes(), kRunCountAt, fourMillion)},
        {"a run's count of objects", WithU32At(VersionTwoBytes(), kFirstMadeCountAt, twoMillion)},
        {"the count of kept objects", WithU32At(VersionTwoBytes(), keptCountAt, twoMillion)},
    };
    // What a refused read may allocate in all.
    constexpr size_t kBound = 64 * 1024;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Core::MemoryFile file(c.bytes.data.data(), static_cast<uint32_t>(c.bytes.data.size()));
        size_t total = 0;
        size_t largest = 0;
        {
            Record read;
            ::Test::HeapWatch heap;
            read.Read(file);
            total = heap.Total();
            largest = heap.Largest();
        }
        EXPECT_TRUE(file.HasFailed());
        EXPECT_LE(total, kBound) << "the largest block: " << largest << " bytes";
    }
}
