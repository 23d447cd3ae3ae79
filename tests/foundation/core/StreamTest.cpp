#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "foundation/core/Core_ClassRegistry.h"
#include "foundation/core/Core_DiskFile.h"
#include "foundation/core/Core_MemoryFile.h"
#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "tests/support/ByteFixture.h"

namespace
{
using Core::File;
using Core::MemoryFile;
using Core::Object;
using Core::Pointer;
using Core::String;

// Fields: value, next (a counted reference), label, in that order, so a
// reference sits between two plain fields.
class Node : public Object
{
public:
    static int live;
    Node() { ++live; }
    ~Node() override { --live; }
    const char* GetClassName() const override { return "Test::Node"; }
    void Save(File& file) override
    {
        file.WriteInt32(value);
        file.WriteObject(next.Get());
        Core::WriteCoreString(file, label);
    }
    void Load(File& file) override
    {
        value = file.ReadInt32();
        Core::ReadPointer(file, next);
        Core::ReadCoreString(file, label);
    }

    int32_t value = 0;
    Pointer<Node> next;
    String label;
};
int Node::live = 0;

// A node that, once the whole load it was read in is read, notes whether
// the stream counts it, and the node it links to, among that load's objects.
class Witness : public Node
{
public:
    const char* GetClassName() const override { return "Test::Witness"; }
    void Load(File& file) override
    {
        Node::Load(file);
        file.CheckWhenLoadEnds(this,
                               [this, &file]
                               {
                                   ofTheLoad = file.IsOfTheEndingLoad(this);
                                   nextOfTheLoad = file.IsOfTheEndingLoad(next.Get());
                                   return true;
                               });
    }

    bool ofTheLoad = false;
    bool nextOfTheLoad = false;
};

class Leaf : public Object
{
public:
    const char* GetClassName() const override { return "Test::Leaf"; }
    void Save(File& file) override { file.WriteFloat(weight); }
    void Load(File& file) override { weight = file.ReadFloat(); }
    float weight = 0;
};

// Expected and hostile streams, built field by field.
using Bytes = Test::ByteFixture;

std::vector<uint8_t> Contents(const MemoryFile& file)
{
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

class Stream : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Core::ClassRegistry::Register("Test::Node",
                                      []() -> Object* { return new (__FILE__, __LINE__) Node(); });
        Core::ClassRegistry::Register("Test::Witness",
                                      []() -> Object* { return new (__FILE__, __LINE__) Witness(); });
        Core::ClassRegistry::Register("Test::Leaf",
                                      []() -> Object* { return new (__FILE__, __LINE__) Leaf(); });
    }
    void SetUp() override { ASSERT_EQ(Node::live, 0); }
    void TearDown() override { EXPECT_EQ(Node::live, 0) << "objects leaked or freed twice"; }

    static Pointer<Node> MakeNode(int32_t value, const char* label)
    {
        Pointer<Node> node(new (__FILE__, __LINE__) Node());
        node->value = value;
        node->label = label;
        return node;
    }
};

TEST_F(Stream, NullReferenceIsOneZeroByte)
{
    MemoryFile file;
    file.WriteObject(nullptr);
    EXPECT_EQ(Contents(file), std::vector<uint8_t>{0});
    EXPECT_EQ(file.ReadObject(), nullptr);
    EXPECT_FALSE(file.HasFailed());
    EXPECT_EQ(file.GetRemaining(), 0u);
}

TEST_F(Stream, SharedObjectIsWrittenOnceAndReadOnce)
{
    Pointer<Node> a = MakeNode(7, "a");
    MemoryFile file;
    file.WriteObject(a.Get());
    file.WriteObject(a.Get());
    Bytes expected;
    expected.Ref("Test::Node", 1).U32(7).Null().Str("a");
    expected.Ref("Test::Node", 1);
    EXPECT_EQ(Contents(file), expected.data);
    a = nullptr;

    // A stream's ids are shared by writing and reading: read with a new one.
    MemoryFile reader(file.GetData(), file.GetSize());
    Pointer<Node> first(reader.ReadObjectAs<Node>());
    Node* second = nullptr;
    Core::ReadRawPointer(reader, second);
    ASSERT_TRUE(first);
    EXPECT_EQ(second, first.Get());
    EXPECT_EQ(first->value, 7);
    EXPECT_EQ(first->label, "a");
    EXPECT_EQ(Node::live, 1);
    EXPECT_EQ(first->GetReferenceCount(), 1); // handed out at count 0
    EXPECT_FALSE(reader.HasFailed());
}

TEST_F(Stream, CycleIsWrittenWithABackReferenceAndRebuilt)
{
    Pointer<Node> a = MakeNode(1, "A");
    Pointer<Node> b = MakeNode(2, "B");
    a->next = b;
    b->next = a;
    MemoryFile file;
    file.WriteObject(a.Get());
    b->next = nullptr; // break the cycle so both can go
    a = nullptr;
    b = nullptr;

    Bytes expected;
    expected.Ref("Test::Node", 1).U32(1);                               // A's fields up to the reference
    expected.Ref("Test::Node", 2).U32(2).Ref("Test::Node", 1).Str("B"); // B, pointing back at A
    expected.Str("A");                                                  // the rest of A
    EXPECT_EQ(Contents(file), expected.data);

    MemoryFile reader(file.GetData(), file.GetSize());
    Pointer<Node> readA(reader.ReadObjectAs<Node>());
    ASSERT_TRUE(readA);
    ASSERT_TRUE(readA->next);
    EXPECT_EQ(readA->next->next.Get(), readA.Get());
    EXPECT_EQ(readA->label, "A");
    EXPECT_EQ(readA->next->label, "B");
    EXPECT_EQ(Node::live, 2);
    readA->next->next = nullptr;
}

TEST_F(Stream, TypedValuesAreLittleEndianAtTheirWidth)
{
    MemoryFile file;
    file.WriteInt32(-2);
    file.WriteFloat(1.5f);
    file.WriteDouble(-0.25);
    file.WriteBool(true);
    Bytes expected;
    expected.U32(0xFFFFFFFEu).U32(0x3FC00000u).U32(0).U32(0xBFD00000u).U8(1);
    EXPECT_EQ(Contents(file), expected.data);
    EXPECT_EQ(file.ReadInt32(), -2);
    EXPECT_EQ(file.ReadFloat(), 1.5f);
    EXPECT_EQ(file.ReadDouble(), -0.25);
    EXPECT_TRUE(file.ReadBool());
    EXPECT_FALSE(file.HasFailed());
}

TEST_F(Stream, ShortReadZeroFillsAndStaysFailed)
{
    const uint8_t bytes[] = {1, 2};
    MemoryFile file(bytes, sizeof(bytes));
    uint8_t out[4] = {9, 9, 9, 9};
    file.Read(out, 4);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{1, 2, 0, 0}));
    EXPECT_TRUE(file.HasFailed());
    file.Write(bytes, 2); // more data does not clear the failure
    EXPECT_TRUE(file.HasFailed());
    EXPECT_FALSE(file.CanRead(1));
}

TEST_F(Stream, CanReadGuardsCountTimesSizeWithoutOverflow)
{
    MemoryFile file;
    file.WriteUInt32(0);
    EXPECT_TRUE(file.CanRead(1, 4));
    EXPECT_TRUE(file.CanRead(4, 1));
    EXPECT_FALSE(file.CanRead(uint64_t(1) << 62, 8)); // would wrap to 0 in 64 bits
    EXPECT_TRUE(file.HasFailed());
}

// Exactly the whole records left after the read position can be read: one
// more fails the stream, a partial record at the end counts for nothing.
TEST_F(Stream, CanReadAllowsTheWholeRecordsLeftAndNotOneMore)
{
    struct Case
    {
        uint32_t written, alreadyRead;
        uint64_t count, recordSize;
        bool allowed;
    };
    const Case cases[] = {
        {12, 0, 3, 4, true},  {12, 0, 4, 4, false},  {13, 0, 3, 4, true},   {15, 0, 4, 4, false},
        {16, 4, 3, 4, true},  {16, 4, 4, 4, false},  {12, 0, 12, 1, true},  {12, 0, 13, 1, false},
        {16, 16, 0, 4, true}, {16, 16, 1, 4, false}, {16, 16, 1, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.count << " x " << c.recordSize << " of "
                                          << c.written - c.alreadyRead << " bytes left");
        MemoryFile file;
        for (uint32_t i = 0; i < c.written; ++i)
            file.WriteByte(static_cast<uint8_t>(i));
        for (uint32_t i = 0; i < c.alreadyRead; ++i)
            file.ReadByte();
        ASSERT_FALSE(file.HasFailed());
        EXPECT_EQ(file.CanRead(c.count, c.recordSize), c.allowed);
        EXPECT_EQ(file.HasFailed(), !c.allowed);
    }
}

// Every hostile stream fails the load cleanly: null result, failed stream,
// and no object of the load left behind.
TEST_F(Stream, HostileStreamsFailTheWholeLoad)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"presence only", Bytes().U8(1)});
    cases.push_back({"truncated class name", Bytes().U8(1).U32(10).U8('T')});
    cases.push_back({"missing id", Bytes().U8(1).Str("Test::Node")});
    cases.push_back({"truncated fields", Bytes().Ref("Test::Node", 1).U8(7)});
    cases.push_back({"huge name length", Bytes().U8(1).U32(0xFFFFFFFFu).Str("x")});
    {
        Bytes longName;
        longName.U8(1).Str(std::string(257, 'N')).U32(1);
        cases.push_back({"name above the cap", longName});
        // Far more than a name's room on the stack.
        Bytes hugeName;
        hugeName.U8(1).Str(std::string(4096, 'N')).U32(1);
        cases.push_back({"name far above the cap", hugeName});
    }
    cases.push_back({"empty name", Bytes().U8(1).U32(0).U32(1)});
    cases.push_back({"unknown class", Bytes().Ref("Test::Nope", 1)});
    cases.push_back(
        {"zero byte inside the name", Bytes().U8(1).Str(std::string("Test::Node\0x", 12)).U32(1)});
    cases.push_back({"id names an object of another class",
                     Bytes().Ref("Test::Node", 1).U32(1).Ref("Test::Leaf", 1).Str("")});
    cases.push_back({"reference of the wrong type",
                     Bytes().Ref("Test::Node", 1).U32(1).Ref("Test::Leaf", 2).U32(0).Str("")});
    cases.push_back({"failure deep inside a chain", Bytes()
                                                        .Ref("Test::Node", 1)
                                                        .U32(1)
                                                        .Ref("Test::Node", 2)
                                                        .U32(2)
                                                        .Ref("Test::Node", 3)
                                                        .U32(3)
                                                        .Ref("Test::Nope", 4)});
    cases.push_back(
        {"truncated after a complete child",
         Bytes().Ref("Test::Node", 1).U32(1).Ref("Test::Node", 2).U32(2).Null().Str("child").U32(9)});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MemoryFile file(c.bytes.data.data(), static_cast<uint32_t>(c.bytes.data.size()));
        EXPECT_EQ(file.ReadObject(), nullptr);
        EXPECT_TRUE(file.HasFailed());
        EXPECT_EQ(Node::live, 0);
        // A failed stream reads nothing more.
        EXPECT_EQ(file.ReadObject(), nullptr);
    }
}

// Objects a holder carries, as the framework's handed-over objects are: each
// holder's list, and whether its record carries theirs later.
class Carriers : public Core::CarriedObjects
{
public:
    bool FindCarrier(const Object& object, const Object*& holder, uint32_t& position,
                     bool& recordLater) const override
    {
        for (const auto& [owner, list] : lists)
        {
            const auto found = std::find(list.begin(), list.end(), &object);
            if (found == list.end())
                continue;
            holder = owner;
            position = static_cast<uint32_t>(found - list.begin());
            recordLater = later;
            return true;
        }
        return false;
    }
    Object* FindCarried(const Object& holder, uint32_t position) const override
    {
        const auto found = lists.find(&holder);
        return found != lists.end() && position < found->second.size() ? found->second[position] : nullptr;
    }

    std::map<const Object*, std::vector<Object*>> lists;
    bool later = true;
};

class CarriedStream : public Stream
{
protected:
    void SetUp() override
    {
        Stream::SetUp();
        previous = File::SetCarriedObjects(&carriers);
    }
    void TearDown() override
    {
        File::SetCarriedObjects(previous);
        carriers.lists.clear();
        Stream::TearDown();
    }

    Carriers carriers;
    const Core::CarriedObjects* previous = nullptr;
};

// Written: a node its holder carries, met before the holder's record carries
// it, is named by the holder's place and its own place in the holder's list;
// its record follows ("carried here") only when the holder's record does not
// carry it later. Met again, it is a back reference.
TEST_F(CarriedStream, ANodeItsHolderCarriesIsNamedByItsHolder)
{
    for (const bool later : {true, false})
    {
        SCOPED_TRACE(later ? "carried later" : "carried here");
        carriers.later = later;
        Pointer<Node> holder = MakeNode(7, "holder");
        Pointer<Node> other = MakeNode(1, "other");
        Pointer<Node> carried = MakeNode(8, "carried");
        carriers.lists[holder.Get()] = {other.Get(), carried.Get()};
        holder->next = carried;
        carried->next = holder;
        Bytes named;
        if (later)
            named.CarriedLater("Test::Node", 1, 1);
        else
            named.CarriedHere("Test::Node", 1, 1, 2).I32(8).Ref("Test::Node", 1).Str("carried");
        const Bytes expected = Bytes().Ref("Test::Node", 1).I32(7).Then(named).Str("holder");
        MemoryFile file;
        file.WriteObject(holder.Get());
        EXPECT_EQ(Contents(file), expected.data);
        // Once written with its record, it has its place.
        file.WriteObject(carried.Get());
        const Bytes again = later ? Bytes().CarriedLater("Test::Node", 1, 1) : Bytes().Ref("Test::Node", 2);
        EXPECT_EQ(Contents(file), Bytes().Then(expected).Then(again).data);
        holder->next = nullptr;
        carried->next = nullptr;
        carriers.lists.clear();
    }
}

// Read: a reference to a node its holder carries gives that node (a record
// here is read into it); one its holder does not carry (yet) is refused at
// the load's end, as is one of another class, one naming a place no object
// has, and a record here under a place taken already. Nothing of a refused
// load stays.
TEST_F(CarriedStream, AReferenceByItsHolderGivesTheNodeTheHolderCarries)
{
    const Bytes holderRecord = Bytes().Ref("Test::Node", 1).I32(1).Null().Str("holder");
    struct Case
    {
        const char* name;
        Bytes reference;
        bool listed;
        bool accepted;
    };
    const Case cases[] = {
        {"carried later", Bytes().CarriedLater("Test::Node", 1, 0), true, true},
        {"carried here", Bytes().CarriedHere("Test::Node", 1, 0, 2).I32(5).Null().Str("read"), true, true},
        {"not carried yet", Bytes().CarriedLater("Test::Node", 1, 0), false, false},
        {"carried here, not carried yet",
         Bytes().CarriedHere("Test::Node", 1, 0, 2).I32(5).Null().Str("read"), false, false},
        {"of another class", Bytes().CarriedLater("Test::Leaf", 1, 0), true, false},
        {"a place no object has", Bytes().CarriedLater("Test::Node", 9, 0), true, false},
        {"another place of the list", Bytes().CarriedLater("Test::Node", 1, 3), true, false},
        {"a record under a place taken", Bytes().CarriedHere("Test::Node", 1, 0, 1).I32(5).Null().Str("read"),
         true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Bytes stream = Bytes().Then(holderRecord).Then(c.reference);
        MemoryFile file(stream.data.data(), static_cast<uint32_t>(stream.data.size()));
        Pointer<Node> holder(static_cast<Node*>(file.ReadObject()));
        ASSERT_NE(holder, nullptr);
        Pointer<Node> carried = MakeNode(4, "made by the holder");
        if (c.listed)
            carriers.lists[holder.Get()] = {carried.Get()};
        const int live = Node::live;
        Object* read = file.ReadObject();
        EXPECT_EQ(read != nullptr, c.accepted);
        EXPECT_EQ(file.HasFailed(), !c.accepted);
        EXPECT_EQ(Node::live, live) << "the load made an object of its own";
        if (c.accepted)
        {
            EXPECT_EQ(read, carried.Get());
            EXPECT_EQ(carried->label, c.reference.data[0] == 3 ? "read" : "made by the holder");
        }
        carriers.lists.clear();
    }
}

TEST_F(Stream, NestingIsCappedAt256)
{
    auto chain = [](int length)
    {
        Bytes bytes;
        for (int i = 1; i <= length; ++i)
            bytes.Ref("Test::Node", static_cast<uint32_t>(i)).U32(static_cast<uint32_t>(i));
        bytes.Null();
        for (int i = 1; i <= length; ++i)
            bytes.Str("");
        return bytes;
    };
    Bytes ok = chain(256);
    MemoryFile okFile(ok.data.data(), static_cast<uint32_t>(ok.data.size()));
    Pointer<Node> root(okFile.ReadObjectAs<Node>());
    EXPECT_TRUE(root);
    EXPECT_FALSE(okFile.HasFailed());
    EXPECT_EQ(Node::live, 256);
    root = nullptr;

    Bytes tooDeep = chain(257);
    MemoryFile deepFile(tooDeep.data.data(), static_cast<uint32_t>(tooDeep.data.size()));
    EXPECT_EQ(deepFile.ReadObject(), nullptr);
    EXPECT_TRUE(deepFile.HasFailed());
}

TEST_F(Stream, TopLevelReferenceOfTheWrongTypeIsReleased)
{
    Bytes bytes;
    bytes.Ref("Test::Node", 1).U32(5).Null().Str("n");
    MemoryFile file(bytes.data.data(), static_cast<uint32_t>(bytes.data.size()));
    EXPECT_EQ(file.ReadObjectAs<Leaf>(), nullptr);
    EXPECT_TRUE(file.HasFailed());
}

TEST_F(Stream, FailedLoadLeavesObjectsOfEarlierLoadsAlone)
{
    Bytes bytes;
    bytes.Ref("Test::Node", 1).U32(1).Null().Str("kept");
    // The second load refers back to the first object, then runs out.
    bytes.Ref("Test::Node", 2).U32(2).Ref("Test::Node", 1);
    MemoryFile file(bytes.data.data(), static_cast<uint32_t>(bytes.data.size()));

    Pointer<Node> kept(file.ReadObjectAs<Node>());
    ASSERT_TRUE(kept);
    EXPECT_EQ(file.ReadObject(), nullptr);
    EXPECT_TRUE(file.HasFailed());
    EXPECT_EQ(Node::live, 1);
    EXPECT_EQ(kept->GetReferenceCount(), 1);
    EXPECT_EQ(kept->label, "kept");
}

// As a load ends, the objects it made are its own, and an object of an
// earlier read of the stream that one of them links to is not; once it has
// ended, no object is.
TEST_F(Stream, TheEndingLoadCountsItsOwnObjectsAndNoOther)
{
    Bytes bytes;
    bytes.Ref("Test::Node", 1).I32(1).Null().Str("earlier");
    bytes.Ref("Test::Witness", 2).I32(2).Ref("Test::Node", 1).Str("names the earlier node");
    bytes.Ref("Test::Witness", 3)
        .I32(3)
        .Ref("Test::Node", 4)
        .I32(4)
        .Null()
        .Str("own")
        .Str("names its own node");
    MemoryFile file(bytes.data.data(), static_cast<uint32_t>(bytes.data.size()));
    const Pointer<Node> earlier(file.ReadObjectAs<Node>());
    const Pointer<Witness> namesTheEarlier(file.ReadObjectAs<Witness>());
    const Pointer<Witness> namesItsOwn(file.ReadObjectAs<Witness>());
    ASSERT_FALSE(file.HasFailed());
    ASSERT_NE(namesTheEarlier, nullptr);
    ASSERT_NE(namesItsOwn, nullptr);
    EXPECT_EQ(namesTheEarlier->next, earlier);
    EXPECT_TRUE(namesTheEarlier->ofTheLoad);
    EXPECT_FALSE(namesTheEarlier->nextOfTheLoad);
    EXPECT_TRUE(namesItsOwn->ofTheLoad);
    EXPECT_TRUE(namesItsOwn->nextOfTheLoad);
    EXPECT_FALSE(file.IsOfTheEndingLoad(namesItsOwn.Get()));
}

// A failed load forgets the ids of what it made and freed: an object made
// afterwards (the pool hands out the freed address again) is written in full
// with a new id, not as a back reference to the forgotten one.
TEST_F(Stream, AnObjectWrittenAfterAFailedLoadIsWrittenInFull)
{
    Bytes bytes;
    bytes.Ref("Test::Node", 7).U32(1).Null(); // the label is missing
    MemoryFile file(bytes.data.data(), static_cast<uint32_t>(bytes.data.size()));
    EXPECT_EQ(file.ReadObject(), nullptr);
    ASSERT_TRUE(file.HasFailed());
    ASSERT_EQ(Node::live, 0);

    const uint32_t readEnd = file.GetSize();
    Pointer<Node> fresh = MakeNode(5, "new");
    file.WriteObject(fresh.Get());
    Bytes expected;
    expected.Ref("Test::Node", 1).U32(5).Null().Str("new");
    const std::vector<uint8_t> written(file.GetData() + readEnd, file.GetData() + file.GetSize());
    EXPECT_EQ(written, expected.data);
}

class DiskStream : public Stream
{
protected:
    // One file per test: ctest runs the tests of this program side by side.
    std::string path = ::testing::TempDir() + "core_stream_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bin";
    void TearDown() override
    {
        std::remove(path.c_str());
        Stream::TearDown();
    }
};

TEST_F(DiskStream, ReopeningRestartsIdsAndClearsTheFailure)
{
    Pointer<Node> a = MakeNode(3, "disk");
    Core::DiskFile file(path.c_str(), Core::DiskFile::kWrite);
    ASSERT_FALSE(file.HasFailed());
    file.WriteObject(a.Get());
    file.WriteObject(a.Get());
    file.Open(path.c_str(), Core::DiskFile::kWrite);
    file.WriteObject(a.Get());
    file.Close();

    Bytes expected;
    expected.Ref("Test::Node", 1).U32(3).Null().Str("disk");
    Core::DiskFile reader(path.c_str(), Core::DiskFile::kRead);
    ASSERT_FALSE(reader.HasFailed());
    EXPECT_EQ(reader.GetRemaining(), expected.data.size());
    std::vector<uint8_t> read(expected.data.size());
    reader.Read(read.data(), static_cast<uint32_t>(read.size()));
    EXPECT_EQ(read, expected.data);
    EXPECT_FALSE(reader.HasFailed());
    EXPECT_EQ(reader.ReadByte(), 0); // past the end
    EXPECT_TRUE(reader.HasFailed());

    reader.Open(path.c_str(), Core::DiskFile::kRead);
    EXPECT_FALSE(reader.HasFailed());
    Pointer<Node> back(reader.ReadObjectAs<Node>());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->label, "disk");
}

TEST_F(DiskStream, ModesOtherThanReadAndWriteOpenNothing)
{
    {
        Core::DiskFile create(path.c_str(), Core::DiskFile::kWrite);
        create.WriteInt32(1);
    }
    for (int mode : {2, -1})
    {
        Core::DiskFile file(path.c_str(), mode);
        EXPECT_TRUE(file.HasFailed()) << mode;
        EXPECT_EQ(file.ReadInt32(), 0);
    }
    EXPECT_TRUE(Core::DiskFile((path + ".missing").c_str(), Core::DiskFile::kRead).HasFailed());
    EXPECT_TRUE(Core::DiskFile(::testing::TempDir().c_str(), Core::DiskFile::kRead).HasFailed());
    Core::DiskFile empty;
    EXPECT_TRUE(empty.HasFailed());
}

// Looking ahead copies the next bytes and reads none of them, on a disk file
// and in memory alike; more than remain copies nothing, and the stream stays
// good. A file opened for writing looks ahead at nothing.
TEST_F(DiskStream, LookingAheadReadsNothing)
{
    {
        Core::DiskFile file(path.c_str(), Core::DiskFile::kWrite);
        file.WriteUInt32(0x11223344u);
        file.WriteUInt32(0x55667788u);
        uint8_t none[1] = {};
        EXPECT_FALSE(file.Peek(none, 1));
    }
    const std::vector<uint8_t> bytes = {0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55};
    Core::DiskFile disk(path.c_str(), Core::DiskFile::kRead);
    Core::MemoryFile memory(bytes.data(), static_cast<uint32_t>(bytes.size()));
    for (Core::File* file : std::initializer_list<Core::File*>{&disk, &memory})
    {
        SCOPED_TRACE(file == &disk ? "disk" : "memory");
        EXPECT_EQ(file->ReadUInt32(), 0x11223344u);
        uint8_t next[5] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
        EXPECT_FALSE(file->Peek(next, 5));
        EXPECT_EQ(next[0], 0xAA);
        ASSERT_TRUE(file->Peek(next, 4));
        EXPECT_EQ(std::vector<uint8_t>(next, next + 4), std::vector<uint8_t>(bytes.begin() + 4, bytes.end()));
        EXPECT_EQ(file->GetRemaining(), 4u);
        EXPECT_EQ(file->ReadUInt32(), 0x55667788u);
        EXPECT_FALSE(file->HasFailed());
        EXPECT_TRUE(file->Peek(next, 0));
        EXPECT_FALSE(file->Peek(next, 1));
        EXPECT_FALSE(file->HasFailed());
    }
}

TEST_F(DiskStream, BackslashPathsOpenTheNativePath)
{
    std::string windowsForm = path;
    for (char& c : windowsForm)
        if (c == '/')
            c = '\\';
    {
        Core::DiskFile file(windowsForm.c_str(), Core::DiskFile::kWrite);
        ASSERT_FALSE(file.HasFailed());
        file.WriteUInt32(0xCAFEF00Du);
    }
    Core::DiskFile file(path.c_str(), Core::DiskFile::kRead);
    EXPECT_EQ(file.ReadUInt32(), 0xCAFEF00Du);
}
} // namespace
